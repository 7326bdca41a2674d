/*
 * Takes the debugger from launch to a main frame with its target opened, and back down again.
 * Start runs its stages in a fixed order and leaves a trace word beginning with "end:" at every
 * early exit. m_instanceTaken and m_modelBuilt record how far it got, so Shutdown can follow a
 * Start that returned false and undo just the stages that were reached. A failure to open the
 * target does not end start-up; it is kept in m_openResult.
 */
#include "debugger/app/frame/DStartupSequence.h"

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DModel.h"
#include "grlib/GrParser.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"
#include "platform/VersionStamp.h"

DStartupSequence::DStartupSequence(CDebrixApp& app, DStartupHost& host, std::string title)
    : m_app(app), m_host(host), m_title(std::move(title))
{
}

bool DStartupSequence::VerifyMatchingVersions(const std::string& path, std::string& message)
{
    message.clear();
    int major = 0;
    int minor = 0;
    int patch = 0;
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path serves
    // as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (platform::ReadVersionStamp(path, major, minor, patch) != platform::kVersionStampFound) {
        message = GrFormat(GrLoadString(StrId::NoVersionInformation), {name});
        return false;
    }
    const platform::VersionNumber own = platform::SuiteVersion();
    if (platform::IsCompatibleVersion({major, minor, patch}, own))
        return true;
    message = GrFormat(GrLoadString(StrId::VersionMismatch),
                       {name, major, minor, patch, 0, std::string("libdebrix_engine.so"), own.major, own.minor,
                        own.patch, 0});
    return false;
}

bool DStartupSequence::Start(const std::string& programPath, const std::vector<std::string>& arguments)
{
    Note("version");
    std::string message;
    if (!VerifyMatchingVersions(programPath, message)) {
        m_host.ShowMessage(message);
        Note("end: version");
        return false;
    }
    m_commandLine = DStartupCommandLine::Parse(arguments);
    Note("instance");
    if (!m_host.FirstInstance(m_commandLine)) {
        Note("end: second instance");
        return false;
    }
    // Set only once the lock is held. A second instance never sets it, so its Shutdown does not
    // release a lock that belongs to the first.
    m_instanceTaken = true;
    // The key must be chosen before the reads below, or they would use another settings set.
    // "-settings=lab" selects "Debrix\lab".
    if (GrProfileStore* profile = GrProfileStore::Current())
        profile->SetRegistryKey(m_commandLine.settingsName.empty() ? "Debrix" : "Debrix\\" + m_commandLine.settingsName);
    Note("settings");
    m_app.RegistryData(false);
    m_host.LoadSettings();
    m_app.FileDialogs().LoadAll();
    Note("model");
    if (m_app.BuildTargetModel() != 0) {
        Note("end: model");
        return false;
    }
    // Set before the interface is chosen, so a cancelled Welcome or a missing frame still lets
    // Shutdown store the settings and close the app.
    m_modelBuilt = true;
    if (MakeTargetComm() != 0) {
        Note("end: welcome cancelled");
        return false;
    }
    Note("frame");
    m_frame = m_host.MakeMainFrame();
    if (!m_frame) {
        Note("end: no frame");
        return false;
    }
    m_app.AttachFrame(*m_frame);
    m_host.RepaintMainFrame();
    // The start-up program runs before the interface opens: waited for, or left running and kept.
    if (!m_app.Options().runAtStartup.empty()) {
        Note("startup program");
        m_app.RunStartupProgram(*m_frame);
    }
    Note("open");
    m_app.SetShowCommunications(m_commandLine.show);
    // A nonzero result is shown and start-up goes on: the start-up command file still plays and
    // Start returns true, but the command line's file is not opened.
    m_openResult = m_app.OpenAndSynchronise(*m_frame, false);
    if (m_openResult != 0) {
        m_frame->ErrorBox(m_openResult, nullptr);
        Note("open failed");
    } else {
        m_frame->RefreshSourceView();
    }
    // A missing start-up command file is no error.
    Note("startup file");
    m_frame->Play(GrQuoted(m_title + ".DBR").c_str(), true);
    if (m_openResult == 0 && !m_commandLine.file.empty()) {
        Note("file " + m_commandLine.file);
        m_app.OpenFile(*m_frame, m_commandLine.file);
    }
    Note("ready");
    return true;
}

int DStartupSequence::MakeTargetComm()
{
    bool everChosen = false;
    DCommChoice choice = ReadDCommChoice(everChosen);
    if (!everChosen) {
        Note("welcome");
        if (!m_host.RunWelcome())
            return kWelcomeCancelled;
        Note("interface dialog");
        if (m_host.RunInterfaceDialog(choice)) {
            Note("interface chosen");
            WriteDCommChoice(choice);
        }
        // Cancel writes nothing: the default interface serves and the next start asks again.
    }
    Note("interface");
    const DCommMessageSink show = [this](const std::string& text) {
        Note("message");
        m_host.ShowMessage(text);
    };
    // The chosen interface is tried first, with its messages shown through the host. If it cannot
    // be created, the default one is tried and its result becomes the result of this method.
    return m_app.CreateChosenInterface(show) == 0 ? 0 : m_app.CreateDefaultInterface();
}

void DStartupSequence::Shutdown()
{
    if (m_modelBuilt && DModel::GoodModel()) {
        Note("store settings");
        // Settings are written and flushed while the model and interface still exist;
        // m_app.Shutdown comes after them.
        m_app.RegistryData(true);
        m_host.StoreSettings();
        m_app.FileDialogs().SaveAtExit();
        m_app.DialogMemory().StoreAtExit();
        GrRegistryManager::Flush();
        if (GrProfileStore* profile = GrProfileStore::Current())
            profile->Sync();
        Note("close interface");
        m_app.Shutdown();
    }
    // Cleared so that a repeated call does not store the settings or close the app a second time.
    m_modelBuilt = false;
    // A start-up program still running is ended now when its action says so, or left to run.
    if (m_frame && m_app.StartupProgram()) {
        Note("end startup program");
        m_app.TerminateExtension(m_frame->Ui());
    }
    if (m_instanceTaken) {
        Note("release instance");
        m_host.ReleaseInstance();
        m_instanceTaken = false;
    }
}
