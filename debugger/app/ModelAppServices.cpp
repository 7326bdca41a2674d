#include "debugger/app/ModelAppServices.h"

#include "debugger/app/CMainFrame.h"
#include "debugger/app/TypeCommands.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"

ModelAppServices::ModelAppServices()
    : m_startupFolder(platform::CurrentFolder()), m_programFolder(platform::ProgramFolder())
{
}

DTargetInfo& ModelAppServices::TargetInfo()
{
    return DModel::TargetInfo();
}

DDataInfo& ModelAppServices::DataInfo()
{
    return DModel::DataInfo();
}

int ModelAppServices::GetTargetStatus(DTargetInfo& out)
{
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    return DModel::TargetComm().GetTargetStatus(out);
}

int ModelAppServices::Assemble(const std::string& line, const MappedAddress& address)
{
    DAssembler* assembler = CurrentAssembler();
    if (assembler == nullptr)
        return GrError::NotSupported;
    return assembler->Assemble(line.c_str(), address);
}

int ModelAppServices::DefineIntegerType(const std::string& name, int byteCount)
{
    if (!DModel::GoodModel())
        return GrError::NotSupported;
    return ::DefineIntegerType(DModel::TypeTable(), name.c_str(), byteCount);
}

int ModelAppServices::SetTemporaryBreakpoint(const MappedAddress& address)
{
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::CannotInitComms;
    std::string messageArgument;
    return DModel::BreakTable().SetTemporary(address, messageArgument);
}

int ModelAppServices::RecordBreakpoints(CMainFrame& frame)
{
    if (!DModel::GoodModel())
        return 0;
    return DModel::BreakTable().RecordCommands(frame);
}

void ModelAppServices::OpenFile(CMainFrame& frame, const std::string& path)
{
    std::string directory;
    std::string extension;
    GrSplitPath(path, directory, extension);
    std::string folded;
    for (const char c : extension)
        folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (folded == ".DBR")
        frame.InterpretCommand(StrId::Play, ("\"" + path + "\"").c_str());
    else
        frame.ErrorBox(GrError::UnknownFileFormat, nullptr);
}

std::string ModelAppServices::BoilerPlate()
{
    return "Debrix " + std::to_string(DEBRIX_VERSION_MAJOR) + "." + std::to_string(DEBRIX_VERSION_MINOR) + "." +
           std::to_string(DEBRIX_VERSION_PATCH) + "\r\n";
}

void ModelAppServices::LastFileLoaded(std::string& path, int64_t& time)
{
    path = m_lastFileLoaded;
    time = m_lastFileLoadedTime;
}

void ModelAppServices::SetLastFileLoaded(const std::string& path, int64_t time)
{
    m_lastFileLoaded = path;
    m_lastFileLoadedTime = time;
}

int ModelAppServices::RecordSymbols(CMainFrame& frame)
{
    DSourceManager& sources = DModel::SourceManager();
    DSymbolTable* symbols = CurrentSymbolTable();
    // A symbol table that reads its scopes from the source manager writes the line information first
    // itself; otherwise it is written here, before the symbols that name its files and functions.
    if (!symbols || &symbols->Scopes() != &sources) {
        if (int rc = sources.RecordCommands(frame); rc < 0)
            return rc;
    }
    return symbols ? symbols->RecordCommands(frame) : 0;
}
