/*
 * Supplies the shared service defaults and a stand-alone variant that has no target behind it.
 * Opening a file becomes a PLAY command on the frame, and the last-file path and time are stored
 * and handed back as a pair. The stand-alone variant registers its own data info for the parsers
 * when built and withdraws it when destroyed, so it must outlive parsing that relies on it.
 */
#include "debugger/app/AppServices.h"

#include "debugger/app/CMainFrame.h"
#include "debugger/core/DParserLookup.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"

AppServices::AppServices() : m_startupFolder(platform::CurrentFolder()), m_programFolder(platform::ProgramFolder())
{
}

void AppServices::OpenFile(CMainFrame& frame, const std::string& path)
{
    std::string directory;
    std::string extension;
    GrSplitPath(path, directory, extension);
    std::string folded;
    // Folds only ASCII a to z, whatever the locale, so ".dbr" and ".Dbr" both become ".DBR"; other
    // bytes pass unchanged.
    for (const char c : extension)
        folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // The added quotes keep a path with spaces together as one argument.
    if (folded == ".DBR")
        frame.InterpretCommand(StrId::Play, ("\"" + path + "\"").c_str());
    else
        frame.ErrorBox(GrError::UnknownFileFormat, nullptr);
}

std::string AppServices::BoilerPlate()
{
    return "Debrix " + std::to_string(DEBRIX_VERSION_MAJOR) + "." + std::to_string(DEBRIX_VERSION_MINOR) + "." +
           std::to_string(DEBRIX_VERSION_PATCH) + "\r\n";
}

void AppServices::LastFileLoaded(std::string& path, int64_t& time)
{
    path = m_lastFileLoaded;
    time = m_lastFileLoadedTime;
}

void AppServices::SetLastFileLoaded(const std::string& path, int64_t time)
{
    m_lastFileLoaded = path;
    m_lastFileLoadedTime = time;
}

BasicAppServices::BasicAppServices() : m_dataInfo(false, "SP", false)
{
    // Parsers read the entry radix and the leading-digit rule from the current data info.
    SetCurrentDataInfo(&m_dataInfo);
}

BasicAppServices::~BasicAppServices()
{
    // Another data info may have been registered since construction; it is then left in place.
    if (CurrentDataInfo() == &m_dataInfo)
        SetCurrentDataInfo(nullptr);
}

int BasicAppServices::GetTargetStatus(DTargetInfo& out)
{
    // The dummy target reports what the model already holds.
    out = m_targetInfo;
    return 0;
}

int BasicAppServices::Assemble(const std::string&, const MappedAddress&)
{
    return GrError::NotSupported;
}

int BasicAppServices::DefineIntegerType(const std::string&, int)
{
    return GrError::NotSupported;
}

int BasicAppServices::SetTemporaryBreakpoint(const MappedAddress&)
{
    return GrError::NotSupported;
}
