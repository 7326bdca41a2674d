// The start-up and shut-down sequences over a scripted host: each scenario is compared by the
// steps it took.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DStartupSequence.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/DynamicLibrary.h"

namespace {

// The dummy target that refuses to open.
class ClosedComm : public DFakeComm {
public:
    using DFakeComm::DFakeComm;
    // Returns an error without trying anything, which sends the sequence down its "open failed"
    // path.
    int Open(FrameUi&) override { return GrError::CannotInitComms; }
};

// Lets a scenario choose whether the default interface opens. The flag is read when the interface
// is made, so it must be set before Start.
class ScriptedApp : public CLibraryApp {
public:
    bool openFails = false;
    std::unique_ptr<DComm> MakeDefaultDComm() override
    {
        if (openFails)
            return std::make_unique<ClosedComm>(kProcessor8051);
        return CLibraryApp::MakeDefaultDComm();
    }
};

// Answers the sequence's questions from its public fields and records what it is told, so no
// window is needed. A test fills in the fields before Start and reads the lists afterwards.
class ScriptedHost : public DStartupHost {
public:
    ScriptedHost(CDebrixApp& app, RecordingFrameUi& ui, FakeClock& clock) : m_app(app), m_ui(ui), m_clock(clock) {}

    bool secondInstance = false;
    bool welcomeOk = true;
    // Empty: the interface dialog is cancelled; else its OK with this choice.
    std::vector<DCommChoice> interfaceAnswer;
    bool frameFails = false;
    std::vector<std::string> messages;
    std::vector<std::string> events;
    std::unique_ptr<CMainFrame> frame;

    bool FirstInstance(const DStartupCommandLine&) override { return !secondInstance; }
    // Goes into the same list as the storing of settings, so the order of the two can be compared.
    void ReleaseInstance() override { events.push_back("released"); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool RunWelcome() override { return welcomeOk; }
    bool RunInterfaceDialog(DCommChoice& choice) override
    {
        // Returning false leaves the caller's choice untouched, as a cancelled dialog would.
        if (interfaceAnswer.empty())
            return false;
        choice = interfaceAnswer.front();
        return true;
    }
    CMainFrame* MakeMainFrame() override
    {
        if (frameFails)
            return nullptr;
        // The host keeps ownership and hands out a bare pointer, so the frame must live until the
        // sequence is done with it.
        frame = std::make_unique<CMainFrame>(m_ui, m_app, m_clock);
        return frame.get();
    }
    void StoreSettings() override
    {
        // The lock must still be held while the settings are written.
        events.push_back("stored");
    }

private:
    CDebrixApp& m_app;
    RecordingFrameUi& m_ui;
    FakeClock& m_clock;
};

// Finds the library that holds the engine by the address of one of its functions. Passed as the
// program path, it gives the sequence a binary whose version matches.
std::string EngineLibraryPath() { return platform::BinaryPathOf(reinterpret_cast<const void*>(&ReadDCommChoice)); }

// One row of the table below. The rows are filled by position, so a new field belongs at the end,
// where rows that do not need it can leave it out.
struct Scenario {
    const char* name;
    // Profile: "" a first start; otherwise the interface chosen before (":default" for the default).
    std::string chosen;
    bool welcomeOk = true;
    std::vector<DCommChoice> interfaceAnswer;
    bool openFails = false;
    bool secondInstance = false;
    std::string programPath;  // empty: the engine library (this suite's version)
    std::vector<std::string> arguments;
    bool started;
    // Compared in full and in order with what Start recorded, so a new or moved step changes the
    // rows it affects.
    std::vector<std::string> trace;
    int messages = 0;
    // The choice written to the profile after start-up; "" when none was ever written.
    std::string written;
    // The start-up program, a shell script written to the profile before start (empty: none),
    // and its action.
    std::string startupScript;
    StartupAction action = StartupAction::WaitForIt;
    // The steps of shut-down; empty: those of a start-up without a program.
    std::vector<std::string> shutdownTrace;
};

class DStartupSequenceTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        // The profile has to be current before a test writes an interface choice or options into
        // it.
        GrProfileStore::SetCurrent(&profile);
        SetDCommFolder(DEBRIX_TEST_DCOMM_DIR);
        folder = std::filesystem::temp_directory_path() / ("startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Named after the "Tester" passed to the sequence, which is how it is found as the
        // start-up file.
        WriteTextFile((folder / "Tester.DBR").string(), "ECHO start-up file\n");
        WriteTextFile((folder / "given.dbr").string(), "ECHO command-line file\n");
        app.SetStartupFolder(folder.string() + "/");
    }
    void TearDown() override
    {
        // The sequence is dropped before the frame it worked with, and the profile and folder go
        // after both.
        sequence.reset();
        host.frame.reset();
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> DataLines()
    {
        std::vector<std::string> lines;
        // A start-up that ended early made no frame, which counts as no output.
        if (!host.frame)
            return lines;
        for (int i = 0; i < host.frame->DataText().GetLineCount(); ++i)
            if (!host.frame->DataText().GetLine(i).empty())
                lines.push_back(host.frame->DataText().GetLine(i));
        return lines;
    }

    // The order of these members matters: the host keeps references to the app, the ui and the
    // clock, so it is declared after them and destroyed before them.
    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    ScriptedApp app;
    ScriptedHost host{app, ui, clock};
    std::unique_ptr<DStartupSequence> sequence;
    std::filesystem::path folder;
};

// A start-up program that was kept adds "end startup program" between the last two steps; rows
// with one list their own steps.
const std::vector<std::string> kPlainShutdown = {"store settings", "close interface", "release instance"};

TEST_P(DStartupSequenceTest, StepsAsScripted)
{
    const Scenario& s = GetParam();
    // An empty entry writes nothing, and the sequence then treats the run as a first start with a
    // welcome. ":default" writes a choice with an empty library name, which counts as chosen.
    if (!s.chosen.empty())
        WriteDCommChoice(s.chosen == ":default" ? DCommChoice{} : DCommChoice{s.chosen, 0});
    host.welcomeOk = s.welcomeOk;
    host.interfaceAnswer = s.interfaceAnswer;
    host.secondInstance = s.secondInstance;
    app.openFails = s.openFails;
    const std::string script = (folder / "startup.sh").string();
    if (!s.startupScript.empty()) {
        WriteTextFile(script, "#!/bin/sh\n" + s.startupScript + "\n");
        // The script must be executable, as it is started as a program of its own.
        chmod(script.c_str(), 0755);
        profile.WriteString("Extensions", "Run At Startup", script);
        profile.WriteInteger("Extensions", "Run At Startup action", static_cast<int>(s.action));
    }
    // Copied because the parameter is constant: the table can only say "given.dbr", while the real
    // path contains the process id and is known here.
    std::vector<std::string> arguments = s.arguments;
    for (std::string& argument : arguments)
        if (argument == "given.dbr")
            argument = (folder / "given.dbr").string();
    sequence = std::make_unique<DStartupSequence>(app, host, "Tester");
    EXPECT_EQ(sequence->Start(s.programPath.empty() ? EngineLibraryPath() : s.programPath, arguments), s.started);
    std::vector<std::string> trace = sequence->Trace();
    // The step for a command-line file ends in its path, which differs from run to run, so it is
    // cut to "file". The step "startup file" does not begin that way and is left alone.
    for (std::string& step : trace)
        if (step.rfind("file ", 0) == 0)
            step = "file";
    EXPECT_EQ(trace, s.trace);
    EXPECT_EQ(static_cast<int>(host.messages.size()), s.messages);
    bool everChosen = false;
    // Tells three outcomes apart: never chosen gives "", chosen with an empty library name gives
    // ":default", and otherwise the name itself.
    const DCommChoice stored = ReadDCommChoice(everChosen);
    EXPECT_EQ(everChosen ? (stored.dllName.empty() ? ":default" : stored.dllName) : "", s.written);
    // A program waited for has ended before start-up went on; one kept is still running.
    if (!s.startupScript.empty() && s.action == StartupAction::WaitForIt) {
        // The script writes this file next to itself, so finding it complete right after Start
        // shows that the program was waited for.
        EXPECT_EQ(ReadTextFile((folder / "ran").string()), "ran\n");
        EXPECT_EQ(app.StartupProgram(), nullptr);
    }
    // Noted before Shutdown, so the process can still be looked up once the app may have let go of
    // it; 0 means no program was kept.
    const pid_t kept = app.StartupProgram() ? app.StartupProgram()->Pid() : 0;
    if (!s.startupScript.empty() && s.action != StartupAction::WaitForIt) {
        ASSERT_GT(kept, 0);
        EXPECT_TRUE(app.StartupProgram()->IsRunning());
    }

    // Shutdown adds to the same trace, so this size marks where its own steps begin.
    const size_t startSteps = sequence->Trace().size();
    sequence->Shutdown();
    // When Start returned false, the events and shut-down steps are not compared.
    if (s.started) {
        // The lock goes only after the settings were stored.
        EXPECT_EQ(host.events, (std::vector<std::string>{"stored", "released"}));
        EXPECT_FALSE(DModel::GoodModel());
        const std::vector<std::string> shutdown(sequence->Trace().begin() + static_cast<long>(startSteps),
                                                sequence->Trace().end());
        EXPECT_EQ(shutdown, s.shutdownTrace.empty() ? kPlainShutdown : s.shutdownTrace);
    }
    if (kept > 0) {
        // Signal 0 sends nothing and only asks whether the process exists. One that had ended but
        // was not reaped would still be found, so a failure here proves both.
        if (s.action == StartupAction::CloseAtExit) {
            EXPECT_NE(kill(kept, 0), 0);  // ended and reaped
        } else {
            EXPECT_EQ(kill(kept, 0), 0);  // outlives the debugger
            // The program was meant to survive Shutdown, so the test ends and reaps it itself;
            // otherwise the sleep would go on after the test.
            kill(kept, SIGKILL);
            waitpid(kept, nullptr, 0);
        }
    }
}

// The steps common to the rows that get past the version and instance checks. Rows that end
// earlier spell out their trace.
const std::vector<std::string> kUpToInterface = {"version", "instance", "settings", "model"};
// For runs with a start-up program: it comes after the frame is made and before the interface is
// opened.
const std::vector<std::string> kReadyFromFrame = {"interface", "frame", "startup program", "open", "startup file",
                                                  "ready"};

// The head is taken by value, so the shared constant is not changed when the tail is appended.
std::vector<std::string> Steps(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The first field becomes the test's name and may hold only letters, digits and underscores. In
// the row where the plug-in's version does not fit, the default is used for this run but the
// profile keeps "DComTestOther.so". When the interface does not open, the command-line file is
// skipped while the start-up file still plays.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, DStartupSequenceTest,
    ::testing::Values(
        Scenario{"EmptyProfileWelcomeCancelledEndsWithNoFrame", "", false, {}, false, false, "", {}, false,
                 Steps(kUpToInterface, {"welcome", "end: welcome cancelled"}), 0, ""},
        Scenario{"InterfaceDialogCancelledUsesTheDefaultAndWritesNothing", "", true, {}, false, false, "", {}, true,
                 Steps(kUpToInterface, {"welcome", "interface dialog", "interface", "frame", "open", "startup file",
                                        "ready"}),
                 0, ""},
        Scenario{"InterfaceDialogOkWritesTheChoice", "", true, {DCommChoice{"DComTestGood.so", 0}}, false, false, "",
                 {}, true,
                 Steps(kUpToInterface, {"welcome", "interface dialog", "interface chosen", "interface", "frame",
                                        "open", "startup file", "ready"}),
                 0, "DComTestGood.so"},
        Scenario{"PluginOfAnotherMinorVersionFallsBackWithItsMessage", "DComTestOther.so", true, {}, false, false, "",
                 {}, true,
                 Steps(kUpToInterface, {"interface", "message", "frame", "open", "startup file", "ready"}), 1,
                 "DComTestOther.so"},
        Scenario{"InterfaceThatFailsToOpenSkipsTheCommandLineFile", ":default", true, {}, true, false, "",
                 {"given.dbr"}, true,
                 Steps(kUpToInterface, {"interface", "frame", "open", "open failed", "startup file", "ready"}), 0,
                 ":default"},
        Scenario{"StartupFilePlaysBeforeTheCommandLineFile", ":default", true, {}, false, false, "",
                 {"-SHOW", "given.dbr"}, true,
                 Steps(kUpToInterface, {"interface", "frame", "open", "startup file", "file", "ready"}), 0,
                 ":default"},
        Scenario{"SecondInstanceEndsAfterHandingOver", ":default", true, {}, false, true, "", {"given.dbr"}, false,
                 {"version", "instance", "end: second instance"}, 0, ":default"},
        Scenario{"FrontEndOfAnotherMinorVersionEndsAfterItsMessage", ":default", true, {}, false, false,
                 std::string(DEBRIX_TEST_DCOMM_DIR) + "/DComTestOther.so", {}, false, {"version", "end: version"},
                 1, ":default"},
        Scenario{"StartupProgramIsWaitedForBeforeTheInterfaceOpens", ":default", true, {}, false, false, "", {}, true,
                 Steps(kUpToInterface, kReadyFromFrame), 0, ":default",
                 "echo ran > \"$(dirname \"$0\")/ran\"", StartupAction::WaitForIt},
        Scenario{"StartupProgramClosedAtExitIsEndedAfterTheInterfaceCloses", ":default", true, {}, false, false, "",
                 {}, true, Steps(kUpToInterface, kReadyFromFrame), 0, ":default", "exec sleep 30",
                 StartupAction::CloseAtExit,
                 {"store settings", "close interface", "end startup program", "release instance"}},
        Scenario{"StartupProgramLeftRunningOutlivesTheExit", ":default", true, {}, false, false, "", {}, true,
                 Steps(kUpToInterface, kReadyFromFrame), 0, ":default", "exec sleep 30",
                 StartupAction::LeaveRunning,
                 {"store settings", "close interface", "end startup program", "release instance"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST_F(DStartupSequenceTest, StartupFileOutputComesBeforeTheCommandLineFiles)
{
    // An interface already chosen keeps the welcome and the interface dialog out of this run.
    WriteDCommChoice(DCommChoice{});
    sequence = std::make_unique<DStartupSequence>(app, host, "Tester");
    ASSERT_TRUE(sequence->Start(EngineLibraryPath(), {(folder / "given.dbr").string()}));
    const std::vector<std::string> lines = DataLines();
    // Gives the index of the first line with this text, or the number of lines when there is none.
    // The two ASSERTs below therefore check that both lines exist before their order is compared.
    auto at = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) - lines.begin();
    };
    ASSERT_LT(at("start-up file"), static_cast<long>(lines.size()));
    ASSERT_LT(at("command-line file"), static_cast<long>(lines.size()));
    EXPECT_LT(at("start-up file"), at("command-line file"));
    EXPECT_TRUE(ui.errorBoxes.empty());
    sequence->Shutdown();
}

TEST_F(DStartupSequenceTest, OptionsAreReadAtStartAndStoredAtExit)
{
    WriteDCommChoice(DCommChoice{});
    // Written ahead of Start, which reads the options; the values set further down reach the
    // profile only through Shutdown.
    profile.WriteInteger("Settings", "Tab Size", 5);
    profile.WriteString("Extensions", "Run For EX1", "prog %1%");
    profile.WriteInteger("Extensions", "Autowatch Local Variables", 1);
    sequence = std::make_unique<DStartupSequence>(app, host, "Tester");
    ASSERT_TRUE(sequence->Start(EngineLibraryPath(), {}));
    EXPECT_EQ(app.Options().tabSize, 5);
    EXPECT_EQ(app.Options().ex1.commandLine, "prog %1%");
    // The watch pane's switch is that option.
    EXPECT_TRUE(app.AutoWatchLocals());
    app.SetAutoWatchLocals(false);
    app.Options().tabSize = 3;
    app.Options().ex2.commandLine = "other %2%";
    sequence->Shutdown();
    // This and autowatch start at values other than those expected, so a read that leaves them
    // untouched fails the comparison.
    int tabSize = 0;
    std::string ex2;
    EXPECT_TRUE(profile.ReadInteger("Settings", "Tab Size", tabSize));
    EXPECT_EQ(tabSize, 3);
    EXPECT_TRUE(profile.ReadString("Extensions", "Run For EX2", ex2));
    EXPECT_EQ(ex2, "other %2%");
    int autowatch = -1;
    EXPECT_TRUE(profile.ReadInteger("Extensions", "Autowatch Local Variables", autowatch));
    EXPECT_EQ(autowatch, 0);
}

TEST_F(DStartupSequenceTest, SettingsNameChoosesTheProfileKey)
{
    WriteDCommChoice(DCommChoice{});
    sequence = std::make_unique<DStartupSequence>(app, host, "Tester");
    ASSERT_TRUE(sequence->Start(EngineLibraryPath(), {"-settings=lab"}));
    // The name given by the flag becomes the last part of the key, so that runs with different
    // names keep separate settings.
    EXPECT_EQ(profile.RegistryKey(), "Debrix\\lab");
    sequence->Shutdown();
}

}  // namespace
