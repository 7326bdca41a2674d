// Extension programs run as real shell scripts: argument expansion, the interface closed and opened
// around the run, the message for a program that cannot run, and the start-up program's three actions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "ModelFixture.h"
#include "grlib/GrErrors.h"

namespace {

// The dummy target, counting how often it was opened and closed.
class OpenCountingComm : public CountingComm {
public:
    using CountingComm::CountingComm;
    int opens = 0;
    int closes = 0;
    int Open(FrameUi& ui) override
    {
        // Counted before the call is passed on, so an attempt that fails counts too.
        ++opens;
        return CountingComm::Open(ui);
    }
    int Close() override
    {
        ++closes;
        return CountingComm::Close();
    }
};

// Puts a counting target in place of the fixture's own, so a test can tell whether a run closed
// and reopened the interface. The scripts report back through files in a folder of their own,
// which Out names and the tests read after the run.
class ExtensionProgramsTest : public ModelFixture {
protected:
    std::filesystem::path folder;
    std::unique_ptr<OpenCountingComm> counting;

    void SetUp() override
    {
        ModelFixture::SetUp();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("debrix-ext-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        counting = std::make_unique<OpenCountingComm>(4);
        ASSERT_EQ(counting->Open(ui), 0);
        // The opening just done belongs to the set-up; from here on the counters show only what
        // the code under test does.
        counting->opens = 0;
        DModel::SetCommInterface(counting.get());
    }
    void TearDown() override
    {
        // The model was given a plain pointer to the counting target, so the fixture's own one
        // goes back before the base class tears down and before the counting one is destroyed.
        DModel::SetCommInterface(comm.get());
        ModelFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    // An executable shell script in the test folder; its path.
    std::string Script(const std::string& name, const std::string& body)
    {
        const std::string path = (folder / name).string();
        WriteTextFile(path, "#!/bin/sh\n" + body + "\n");
        // Extensions are started as programs, so the script needs the execute permission that a
        // newly written text file lacks.
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string Out(const std::string& name) const { return (folder / name).string(); }
};

// Groups count from 1, so %0% is left as it stands, and so is a percent sign without a number and
// a closing sign. A group past the last argument becomes empty: with two arguments "prog %4%."
// gives "prog .". In "%1%%" the second sign closes the group and the third is plain text.
TEST(ExtensionLine, PercentGroupsBecomeTheArguments)
{
    struct Case {
        const char* line;
        const char* arguments;
        const char* expanded;
    };
    const Case cases[] = {
        {"prog %1% %2%", "a.hex 100", "prog a.hex 100"},
        {"prog %2%-%1%", "a b", "prog b-a"},
        {"prog %0% %1%", "x", "prog %0% x"},
        {"prog %1%%", "x", "prog x%"},
        {"prog 100%", "x", "prog 100%"},
        {"prog %1", "x", "prog %1"},
        {"prog %9%|%3%", "1 2 3 4 5 6 7 8 9 10", "prog 9|3"},
        {"prog %4%.", "a b", "prog ."},
        {"%1%", "", ""},
        {"prog %1% %2%", "\"my prog.hex\" 100", "prog my prog.hex 100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDebrixApp::ExpandExtensionLine(c.line, c.arguments), c.expanded) << c.line;
}

TEST(ExtensionLine, ALongLineIsExpandedWhole)
{
    // The expanded line is 5 + 1000 + 1 + 1000 + 4 = 2010 characters long, so a buffer of fixed
    // size would show as a cut end.
    const std::string argument(1000, 'a');
    const std::string expanded = CDebrixApp::ExpandExtensionLine("prog %1% %1% end", argument);
    EXPECT_EQ(expanded, "prog " + argument + " " + argument + " end");
}

TEST_F(ExtensionProgramsTest, LoadProgramGetsTheArgumentsAndTheInterfaceIsReopened)
{
    const std::string script = Script("load.sh", "echo \"$@\" > '" + Out("load-args") + "'");
    // The flag asks for the interface to be closed while the program runs, which the counts of one
    // close and one open below confirm.
    services->Options().load = {script + " %1% %2%", true};
    EXPECT_EQ(Run("LOAD a.hex 100"), 0);
    EXPECT_EQ(ReadTextFile(Out("load-args")), "a.hex 100\n");
    EXPECT_EQ(counting->closes, 1);
    EXPECT_EQ(counting->opens, 1);
    EXPECT_TRUE(counting->IsOpen());
    // Only the file name is remembered, not the address that follows it.
    EXPECT_EQ(ui.recentFiles, std::vector<std::string>{"a.hex"});
}

TEST_F(ExtensionProgramsTest, AQuotedNameReachesTheProgramAsOneArgument)
{
    // Each argument on a line of its own, so the test sees where one ends.
    const std::string script = Script("args.sh", "for a in \"$@\"; do echo \"[$a]\"; done > '" + Out("args") + "'");
    struct Case {
        const char* name;
        std::string programLine;
        const char* load;
        const char* arguments;
    };
    // Quotes round an argument group it and are not passed on, while a doubled quote inside stands
    // for one quote character. Text touching a group joins its word, so x%2% with 7 arrives as x7.
    // A group without an argument yields no word at all, not an empty one.
    const Case cases[] = {
        {"blanks in the name", script + " %1% %2%", "LOAD \"/tmp/my prog.hex\" 100", "[/tmp/my prog.hex]\n[100]\n"},
        {"the group quoted in the line", "\"" + script + "\" \"%1%\" x%2%", "LOAD \"a b.hex\" 7", "[a b.hex]\n[x7]\n"},
        {"a quote in the name", script + " %1%", "LOAD \"q\"\" \"\"r.hex\"", "[q\" \"r.hex]\n"},
        {"a missing argument makes no word", script + " %1% %2%", "LOAD a.hex", "[a.hex]\n"},
    };
    // The script writes its file anew on each run, so a row sees only its own arguments.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services->Options().load = {c.programLine, false};
        EXPECT_EQ(Run(c.load), 0);
        EXPECT_EQ(ReadTextFile(Out("args")), c.arguments);
    }
}

TEST_F(ExtensionProgramsTest, WithoutTheCloseFlagTheInterfaceStaysOpen)
{
    // Prints the first argument alone; "two words" would come out as "two" if the name had been
    // split at the blank.
    const std::string script = Script("ex1.sh", "echo \"$1\" > '" + Out("ex1-args") + "'");
    services->Options().ex1 = {"\"" + script + "\" %1%", false};
    EXPECT_EQ(Run("EX1 \"two words\""), 0);
    EXPECT_EQ(ReadTextFile(Out("ex1-args")), "two words\n");
    EXPECT_EQ(counting->closes, 0);
    EXPECT_EQ(counting->opens, 0);
}

// The interface is already closed when the start fails, so the failure path has to open it again
// or the debugger would lose its target. The message shows the line after expansion.
TEST_F(ExtensionProgramsTest, AProgramThatCannotRunIsReportedAndTheInterfaceStillReopened)
{
    const std::string missing = (folder / "no-such-program").string();
    services->Options().ex1 = {missing + " %1%", true};
    EXPECT_EQ(Run("EX1 x"), GrError::UnknownCommand);
    ASSERT_FALSE(ui.errorBoxes.empty());
    EXPECT_EQ(ui.errorBoxes.front(), "Can't run " + missing + " x");
    EXPECT_EQ(counting->closes, 1);
    EXPECT_EQ(counting->opens, 1);
    EXPECT_TRUE(counting->IsOpen());
}

// An empty entry and a number that names no entry give different errors, and both are found before
// the interface is touched.
TEST_F(ExtensionProgramsTest, NothingConfiguredOrAnUnknownProgram)
{
    EXPECT_EQ(services->RunExtension(2, "", *frame), GrError::NoFileSpecified);
    EXPECT_EQ(services->RunExtension(3, "", *frame), GrError::UnknownCommand);
    EXPECT_EQ(counting->closes, 0);
}

TEST_F(ExtensionProgramsTest, AStartupProgramToWaitForHasEndedWhenTheCallReturns)
{
    // The pause comes before the file is written, so the file can be read below only if the call
    // really waited for the script.
    services->Options().runAtStartup = Script("wait.sh", "sleep 0.2; echo done > '" + Out("waited") + "'");
    services->Options().startupAction = StartupAction::WaitForIt;
    EXPECT_EQ(services->RunStartupProgram(*frame), 0);
    EXPECT_EQ(ReadTextFile(Out("waited")), "done\n");
    EXPECT_EQ(services->StartupProgram(), nullptr);
    // The window kept being served while it waited.
    EXPECT_GT(ui.pumps, 0);
}

TEST_F(ExtensionProgramsTest, AStartupProgramClosedAtExitIsEnded)
{
    // With exec the shell becomes the sleep itself, so the process id belongs to the program that
    // has to end and no child is left behind.
    services->Options().runAtStartup = Script("runs.sh", "exec sleep 30");
    services->Options().startupAction = StartupAction::CloseAtExit;
    ASSERT_EQ(services->RunStartupProgram(*frame), 0);
    ASSERT_NE(services->StartupProgram(), nullptr);
    platform::ChildProcess* program = services->StartupProgram();
    ASSERT_TRUE(program->IsRunning());
    // Copied now, because the check at the end needs the number after the program has been ended.
    const int pid = program->Pid();
    EXPECT_EQ(services->TerminateExtension(ui), 0);
    EXPECT_TRUE(ui.errorBoxes.empty());
    // Signal 0 only asks whether the process exists. A child that has ended but was not waited for
    // would still count as existing.
    EXPECT_NE(kill(pid, 0), 0);  // ended and reaped
}

TEST_F(ExtensionProgramsTest, AStartupProgramThatWillNotEndAsksForAManualClose)
{
    // The marker file is created after the trap is set. Once it exists, a request to end is
    // certain to be ignored; a request sent earlier could still end the shell.
    const std::string script =
        Script("stubborn.sh", "trap '' TERM\ntouch '" + Out("trapped") + "'\nwhile :; do sleep 0.05; done");
    services->Options().runAtStartup = script;
    services->Options().startupAction = StartupAction::CloseAtExit;
    ASSERT_EQ(services->RunStartupProgram(*frame), 0);
    const int pid = services->StartupProgram()->Pid();
    // The shell ignores the request to end once it has set its trap.
    for (int i = 0; i < 500 && !std::filesystem::exists(Out("trapped")); ++i)
        usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(Out("trapped")));
    // Ending the program fails, yet the result is 0: the exit goes on and the user is told what is
    // left to close.
    EXPECT_EQ(services->TerminateExtension(ui, 300), 0);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_EQ(ui.errorBoxes[0], "You must manually close " + script);
    // This signal cannot be ignored, so the endless loop does not outlive the test.
    kill(pid, SIGKILL);
}

TEST_F(ExtensionProgramsTest, AStartupProgramLeftRunningOutlivesTheExit)
{
    services->Options().runAtStartup = Script("stays.sh", "exec sleep 30");
    services->Options().startupAction = StartupAction::LeaveRunning;
    ASSERT_EQ(services->RunStartupProgram(*frame), 0);
    const int pid = services->StartupProgram()->Pid();
    EXPECT_EQ(services->TerminateExtension(ui), 0);
    EXPECT_EQ(kill(pid, 0), 0);
    EXPECT_TRUE(ui.errorBoxes.empty());
    // The sleep was left alive on purpose and would otherwise run on after the test.
    kill(pid, SIGKILL);
}

// Once Wait has collected the child, the system may give its number to another process. RequestEnd
// therefore has to return false and send nothing.
TEST(ChildProcess, AReapedChildIsNeverSignalled)
{
    platform::ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start("/bin/sh -c \"exit 3\"", error)) << error;
    EXPECT_TRUE(child.Wait({}));
    EXPECT_EQ(child.ExitCode(), 3);
    EXPECT_FALSE(child.RequestEnd());
}

TEST(ChildProcess, CommandLinesSplitOnBlanksOutsideQuotes)
{
    // Quotes may begin inside a word, so d"e f"g is the single word "de fg", and an empty pair of
    // quotes makes an empty word.
    EXPECT_EQ(platform::SplitCommandLine("a  \"b c\" d\"e f\"g \"\""),
              (std::vector<std::string>{"a", "b c", "de fg", ""}));
    // Literal parts join the word they stand in, blanks and quotes as text.
    const std::vector<platform::CommandLinePart> parts = {
        {"prog ", false}, {"a \"b", true}, {" x", false}, {"", true}, {" \"", false}, {"c d", true}, {"\" ", false}, {"", true}};
    // The quotes in the ordinary parts still group: they enclose the literal "c d" and keep its
    // blank. An empty literal adds no word, neither after x nor at the end, unlike the empty
    // quotes above.
    EXPECT_EQ(platform::SplitCommandLine(parts), (std::vector<std::string>{"prog", "a \"b", "x", "c d"}));
}

}  // namespace
