/*
 * Checks command dispatch by feeding lines to the frame and comparing the return code with the
 * Data pane, the recorded error boxes and dialogs, and the model. Each DispatchTest works in a
 * fresh folder tree, which becomes the process's current folder, and TearDown destroys frame, app
 * and model in the reverse of the order SetUp made them. The UI and clock are fakes, so dialog
 * answers, user actions and elapsed time are scripted. Some tests put recording handlers into the
 * command table to see what the frame issues by itself. The last test uses no frame and covers the
 * file-dialog memories alone.
 */
#include "debugger/app/frame/CMainFrame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "FrameFakes.h"
#include "debugger/app/dialogs/DAboutText.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/target/DModel.h"
#include "debugger/target/tests/TargetTestSupport.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// A frame over recording fakes, running in a fresh folder of its own (the current folder is the
// first place searched for command files), with separate start-up and program folders. The model is
// the plainest one: processor type 0, no registers and no interface.
class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GrProfileStore::SetCurrent(&m_profile);
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders. The removal below clears whatever an earlier run with the same id left
        // behind.
        m_root = fs::temp_directory_path() / ("dispatch-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cwd");
        fs::create_directories(m_root / "startup");
        fs::create_directories(m_root / "program");
        // Saved before the switch, because TearDown must return here before it deletes the tree
        // that holds the current folder.
        m_oldCwd = fs::current_path();
        fs::current_path(m_root / "cwd");
        auto registers = std::make_unique<DTargetRegs>(0);
        ASSERT_EQ(registers->Initialize(), 0);
        DModel::Build(std::make_unique<DTargetInfo>(), std::make_unique<DDataInfo>(false, "SP", false),
                      std::move(registers));
        m_app = std::make_unique<CLibraryApp>();
        m_app->SetStartupFolder((m_root / "startup").string() + "/");
        m_app->SetProgramFolder((m_root / "program").string() + "/");
        m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, m_clock);
    }
    void TearDown() override
    {
        // The frame was built on the app, so it goes first; the model goes after both.
        m_frame.reset();
        m_app.reset();
        DModel::Kill();
        fs::current_path(m_oldCwd);
        fs::remove_all(m_root);
        GrProfileStore::SetCurrent(nullptr);
    }

    // The Data pane's lines, without empty ones.
    std::vector<std::string> DataLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < m_frame->DataText().GetLineCount(); ++i) {
            if (!m_frame->DataText().GetLine(i).empty())
                lines.push_back(m_frame->DataText().GetLine(i));
        }
        return lines;
    }
    std::string Path(const char* folder, const char* name) { return (m_root / folder / name).string(); }
    void WriteFile(const char* folder, const char* name, const std::string& text) { WriteTextFile(Path(folder, name), text); }
    // The name of the table row that `word` finds.
    int RowFound(const char* word)
    {
        const int index = m_frame->CommandTable().Find(word);
        // 0 stands for no match, which the lookup cases use as the expected row of a word that
        // must not be found.
        return index < 0 ? 0 : m_frame->CommandTable().At(index).NameId();
    }

    GrMemoryProfileStore m_profile;
    RecordingFrameUi m_ui;
    FakeClock m_clock;
    // Installed by the tests that need an interface: it reports what the model holds.
    TestComm m_comm{0};
    std::unique_ptr<CLibraryApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    fs::path m_root;
    fs::path m_oldCwd;
};

TEST_F(DispatchTest, TableHasEveryBuiltInRowInOrder)
{
    ASSERT_EQ(m_frame->CommandTable().Count(), kBuiltInCommandCount);
    EXPECT_EQ(m_frame->CommandTable().At(0).NameId(), StrId::Line);
    EXPECT_EQ(m_frame->CommandTable().At(kBuiltInCommandCount - 1).NameId(), StrId::Watch);
}

TEST_F(DispatchTest, LookupTakesTheFirstWholeMatchOfNameOrShortName)
{
    // Lookup compares whole words and ignores case. "BREAK" therefore reaches HALT through its
    // short name and not BREAKPOINT as a prefix, and "BREAKP" finds nothing.
    struct Case { const char* name; const char* word; int row; };
    const Case cases[] = {
        {"short name D is DUMP", "d", StrId::Dump},
        {"DUMP by name", "DUMP", StrId::Dump},
        {"BREAK is HALT's short name", "BREAK", StrId::Halt},
        {"B is BREAKPOINT's short name", "b", StrId::Breakpoint},
        {"REG is its own row", "REG", StrId::Reg},
        {"R is REGISTER", "r", StrId::Register},
        {"semicolon is REM", ";", StrId::Rem},
        {"no prefix match", "BREAKP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowFound(c.word), c.row);
    }
}

TEST_F(DispatchTest, LookupFindsWhatAScanOfTheRowsFinds)
{
    // Every name and short name, in three spellings, against the first row that matches it.
    const GrCommandTable& table = m_frame->CommandTable();
    for (int i = 0; i < table.Count(); ++i) {
        for (const std::string& name : {table.At(i).Name(), table.At(i).ShortName()}) {
            if (name.empty())
                continue;
            std::string lower = name;
            std::string mixed = name;
            for (size_t k = 0; k < name.size(); ++k) {
                lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
                // Lower-casing the odd positions turns "DUMP" into "DuMp", so the third spelling
                // mixes both cases.
                if (k % 2 == 1)
                    mixed[k] = lower[k];
            }
            for (const std::string& word : {name, lower, mixed}) {
                SCOPED_TRACE(word);
                int first = -1;
                for (int j = 0; j < table.Count() && first < 0; ++j) {
                    if (table.At(j).Matches(word.c_str()))
                        first = j;
                }
                EXPECT_EQ(table.Find(word.c_str()), first);
                // Row i itself matches the word, so the first match cannot lie after it. It may
                // lie before it when an earlier row has the same name or short name.
                EXPECT_LE(first, i);
            }
        }
    }
    // One letter too many and one too few must both miss, which rules out prefix matching in
    // either direction.
    EXPECT_EQ(table.Find("DUMPX"), -1);
    EXPECT_EQ(table.Find("DUM"), -1);
}

TEST_F(DispatchTest, PlayFileTakesEachParameterWhole)
{
    WriteFile("cwd", "params.dbr", "ECHO [%1%] [%2%] [%3%]\n");
    // PlayFile receives its parameters already separated, so "a b" stays whole in %1% and the
    // empty third one prints as []. The PLAY line below is split at blanks regardless of quotes:
    // %1% becomes "a with its opening quote, %2% becomes b with the closing one, and c moves to
    // %3%.
    EXPECT_EQ(m_frame->PlayFile("params.dbr", {"a b", "c", ""}, true), 0);
    EXPECT_EQ(m_frame->InterpretCommand("PLAY params.dbr \"a b\" c"), 0);
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"[a b] [c] []", "[\"a] [b\"] [c]"}));
    EXPECT_EQ(m_frame->PlayFile("missing.dbr", {}, true), GrError::CannotOpenFile);
    // The failing name is kept as the message argument, where the error text can pick it up.
    EXPECT_EQ(m_frame->MessageArgument(), "missing.dbr");
}

TEST_F(DispatchTest, LinesRunTheirHandlerAndShowOneBoxPerFailure)
{
    // A null box means that the text is not compared. The number of boxes is still checked: none
    // for result 0 and exactly one for any failure.
    struct Case { const char* name; const char* line; int result; const char* box; };
    const Case cases[] = {
        {"empty line", "", 0, nullptr},
        {"blank line", "   \t", 0, nullptr},
        {"CR alone", "\r", 0, nullptr},
        {"comment", "REM anything 1 2 3", 0, nullptr},
        {"semicolon comment", "; D 100", 0, nullptr},
        {"memory command without a target", "d 100", GrError::CannotInitComms,
         "Cannot initialize target communications. This may mean that the port does not exist, or is in use by "
         "another application.\r\n\r\nCommand was:\r\nd 100"},
        {"radix 8", "RADIX 8", GrError::IllegalValue, "Illegal value\r\n\r\nCommand was:\r\nRADIX 8"},
        {"radix with CR LF end", "RADIX 10\r\n", 0, nullptr},
        {"leading digit 2", "LEADINGDIGIT 2", GrError::IllegalDigit, nullptr},
        {"leading digit missing", "LEADINGDIGIT", GrError::OperandMissing, nullptr},
        {"delay at the limit", "DELAY 60000", 0, nullptr},
        {"delay above the limit", "DELAY 60001", GrError::ValueTooLarge, nullptr},
        {"negative delay", "DELAY -1", GrError::ValueTooLarge, nullptr},
        {"delay without a number", "DELAY", GrError::OperandMissing, nullptr},
        {"negative wait", "WAIT -1", GrError::NegativeValue,
         "The specified value is negative.  A size, count or time cannot be less than zero.\r\n\r\nCommand "
         "was:\r\nWAIT -1"},
        {"pointer size 0", "POINTERSIZE 0", GrError::IllegalValue, nullptr},
        {"pointer size 10 is decimal", "POINTERSIZE 10", GrError::IllegalValue, nullptr},
        {"pointer size missing", "POINTERSIZE", GrError::OperandMissing, nullptr},
        {"S2 format paged", "S2FORMAT paged", GrError::IllegalValue, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes accumulate in the fake, so each case starts from an empty list.
        m_ui.errorBoxes.clear();
        EXPECT_EQ(m_frame->InterpretCommand(c.line), c.result);
        ASSERT_EQ(m_ui.errorBoxes.size(), c.result == 0 ? 0u : 1u);
        if (c.box != nullptr) {
            EXPECT_EQ(m_ui.errorBoxes[0], c.box);
        }
    }
}

TEST_F(DispatchTest, SettingsCommandsChangeTheDataConventions)
{
    DDataInfo& info = DModel::DataInfo();
    EXPECT_EQ(m_frame->InterpretCommand("RADIX 10."), 0);
    EXPECT_EQ(info.Radix(), 10);
    // The entry radix now reads numbers given in the default radix.
    DParser parser("12", false);
    // The text "12" shows which radix is in force: it reads as 12 in radix 10 and would read as 18
    // in radix 16.
    unsigned value = 0;
    ASSERT_EQ(parser.GetUINT(&value, 0), 0);
    EXPECT_EQ(value, 12u);
    EXPECT_EQ(m_frame->InterpretCommand("LEADINGDIGIT 1"), 0);
    EXPECT_TRUE(info.LeadingDigitRequired());
    EXPECT_EQ(m_frame->InterpretCommand("SMALLPOINTERSIZE 1"), 0);
    EXPECT_EQ(info.smallPointerSize, 1);
    EXPECT_EQ(m_frame->InterpretCommand("S2FORMAT LINEAR"), 0);
    EXPECT_TRUE(info.MotorolaS2Format());
    EXPECT_EQ(m_frame->InterpretCommand("s2format Banked"), 0);
    EXPECT_FALSE(info.MotorolaS2Format());
    // The named type is defined first: a size the type table refuses leaves the size as it was.
    EXPECT_EQ(m_frame->InterpretCommand("INTSIZE 3"), GrError::IllegalValue);
    // The refused size 3 must leave the earlier value 2 in place, so a failing command changes
    // nothing.
    EXPECT_EQ(info.intSize, 2);
    EXPECT_EQ(m_frame->InterpretCommand("INTSIZE 4"), 0);
    EXPECT_EQ(info.intSize, 4);
    EXPECT_EQ(m_frame->InterpretCommand("DELAY 25"), 0);
    EXPECT_EQ(m_frame->Delay(), 25u);
    // Without a model there is no type table: the named type cannot be defined.
    DModel::Kill();
    // The info reference belonged to the model that was just killed, so it must not be used from
    // here on. Only the command's result is checked.
    EXPECT_EQ(m_frame->InterpretCommand("INTSIZE 4"), GrError::NotSupported);
}

TEST_F(DispatchTest, UnknownWordPlaysItsCommandFileFromTheSearchedFolders)
{
    struct Case { const char* name; bool inCwd, inStartup, inProgram; const char* output; };
    const Case cases[] = {
        {"current folder first", true, true, true, "cwd 1 2"},
        {"then the start-up folder", false, true, true, "startup 1 2"},
        {"then the program folder", false, false, true, "program 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous row wrote, so the row's three flags alone decide which files
        // exist. Removing a file that is not there is no error.
        fs::remove(Path("cwd", "FOO.DBR"));
        fs::remove(Path("startup", "FOO.DBR"));
        fs::remove(Path("program", "FOO.DBR"));
        // Each file echoes the name of its own folder, so the output tells which copy was played.
        // The parameters 1 and 2 show that the words after the unknown command reach the file.
        if (c.inCwd) {
            WriteFile("cwd", "FOO.DBR", "ECHO cwd %1% %2%\n");
        }
        if (c.inStartup) {
            WriteFile("startup", "FOO.DBR", "ECHO startup %1% %2%\n");
        }
        if (c.inProgram) {
            WriteFile("program", "FOO.DBR", "ECHO program %1% %2%\n");
        }
        // Without clearing, the lines of earlier rows would still be in the pane and the
        // comparison with a single line would fail.
        m_frame->DataText().Clear();
        EXPECT_EQ(m_frame->InterpretCommand("FOO 1 2"), 0);
        EXPECT_EQ(DataLines(), std::vector<std::string>{c.output});
        EXPECT_TRUE(m_ui.errorBoxes.empty());
    }
}

TEST_F(DispatchTest, UnknownWordWithoutFileIsAnUnknownCommand)
{
    EXPECT_EQ(m_frame->InterpretCommand("FOO 1 2"), GrError::UnknownCommandMessage);
    ASSERT_EQ(m_ui.errorBoxes.size(), 1u);
    // The box repeats the whole line as typed, not just the unknown word.
    EXPECT_EQ(m_ui.errorBoxes[0], "Unknown command\r\n\r\nCommand was:\r\nFOO 1 2");
    // PLAY of a missing file names the file instead.
    m_ui.errorBoxes.clear();
    EXPECT_EQ(m_frame->InterpretCommand("PLAY nothere.dbr"), GrError::CannotOpenFile);
    ASSERT_EQ(m_ui.errorBoxes.size(), 1u);
    EXPECT_NE(m_ui.errorBoxes[0].find("Cannot open file nothere.dbr."), std::string::npos);
}

TEST_F(DispatchTest, FourFilesNestAndAFifthIsTooDeep)
{
    WriteFile("cwd", "n1.dbr", "ECHO one\nPLAY n2.dbr\nECHO after\n");
    WriteFile("cwd", "n2.dbr", "ECHO two\nPLAY n3.dbr\n");
    WriteFile("cwd", "n3.dbr", "ECHO three\nPLAY n4.dbr\n");
    // Four files are open when this one asks for n5.dbr, which is refused. The error ends all
    // four, so neither "never" here nor "after" in n1.dbr is printed, though the outermost PLAY
    // still returns 0.
    WriteFile("cwd", "n4.dbr", "ECHO four\nPLAY n5.dbr\nECHO never\n");
    WriteFile("cwd", "n5.dbr", "ECHO five\n");
    EXPECT_EQ(m_frame->InterpretCommand("PLAY n1.dbr"), 0);
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"one", "two", "three", "four"}));
    ASSERT_EQ(m_ui.errorBoxes.size(), 1u);
    EXPECT_EQ(m_ui.errorBoxes[0], "Command file nesting too deep\r\n\r\nLine 2  in n4.dbr\r\n\r\nCommand was:\r\nPLAY n5.dbr");
    // Level -1 means that no command file is playing, so the failure has unwound the whole
    // nesting.
    EXPECT_EQ(m_frame->CommandFiles().Level(), -1);
}

TEST_F(DispatchTest, FailingLineOfANestedFileShowsOneBoxAndEndsEveryFile)
{
    WriteFile("cwd", "outer.dbr", "ECHO a\nPLAY inner.dbr 8\nECHO after\n");
    // %1% is 8 here, handed down by outer.dbr, so the third line becomes "RADIX 8" and fails. The
    // box shows the line after substitution, and the REM line counts towards the line number.
    WriteFile("cwd", "inner.dbr", "ECHO %1%\r\nREM\r\nRADIX %1%\r\nECHO never\r\n");
    EXPECT_EQ(m_frame->InterpretCommand("PLAY outer.dbr"), 0);
    ASSERT_EQ(m_ui.errorBoxes.size(), 1u);
    EXPECT_EQ(m_ui.errorBoxes[0],
              "Illegal value\r\n\r\nLine 3  in inner.dbr\r\n\r\nCommand was:\r\nRADIX 8");
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"a", "8"}));
    EXPECT_EQ(m_frame->CommandFiles().Level(), -1);
    // The play itself succeeded: its file was opened.
    EXPECT_EQ(m_ui.recentFiles, std::vector<std::string>{"outer.dbr"});
}

TEST_F(DispatchTest, QuitAsksTheFrameToCloseAndEndsTheFiles)
{
    EXPECT_EQ(m_frame->InterpretCommand("Q"), GrError::Quit);
    EXPECT_EQ(m_ui.closeRequests, 1);
    WriteFile("cwd", "q.dbr", "ECHO before\nQUIT\nECHO after\n");
    // QUIT returns its own code when typed directly, but inside a file it just ends the playing
    // and PLAY reports 0. In both cases the frame is asked to close and no error box appears.
    EXPECT_EQ(m_frame->InterpretCommand("PLAY q.dbr"), 0);
    EXPECT_EQ(m_ui.closeRequests, 2);
    EXPECT_TRUE(m_ui.errorBoxes.empty());
    EXPECT_EQ(DataLines(), std::vector<std::string>{"before"});
    EXPECT_EQ(m_frame->CommandFiles().Level(), -1);
}

TEST_F(DispatchTest, RecordKeepsOnlyCommandBarLines)
{
    WriteFile("cwd", "lines.dbr", "ECHO from a file\n");
    EXPECT_EQ(m_frame->UserCommand("RECORD rec.txt", true), 0);
    EXPECT_TRUE(m_frame->IsRecording());
    EXPECT_EQ(m_frame->UserCommand("ECHO typed", true), 0);
    // This line is run by command id and not typed by the user, so it must be missing from the
    // recording.
    EXPECT_EQ(m_frame->InterpretCommand(StrId::Echo, "from a menu"), 0);
    EXPECT_EQ(m_frame->UserCommand("PLAY lines.dbr", true), 0);
    EXPECT_EQ(m_frame->UserCommand("RADIX 7", true), GrError::IllegalValue);
    EXPECT_EQ(m_frame->UserCommand("STOP", true), 0);
    EXPECT_FALSE(m_frame->IsRecording());
    EXPECT_EQ(m_frame->UserCommand("ECHO not recorded", true), 0);
    // The recording starts after the RECORD line and includes STOP itself. A failing line such as
    // "RADIX 7" is kept too, while the played file contributes its PLAY line and not its contents.
    EXPECT_EQ(ReadTextFile(Path("cwd", "rec.txt")), "ECHO typed\nPLAY lines.dbr\nRADIX 7\nSTOP\n");
}

TEST_F(DispatchTest, RecordWithoutNameAsksForTheDialogOrStops)
{
    EXPECT_EQ(m_frame->InterpretCommand("RECORD"), 0);
    EXPECT_EQ(m_ui.DialogCount(DialogId::RecordCommands), 1);
    EXPECT_EQ(m_frame->InterpretCommand("REC r.txt Q"), 0);
    // RECORD without a name stops a recording that is running, so the dialog count stays at 1. The
    // file is empty because the lines of this test come through InterpretCommand, which does not
    // record.
    EXPECT_EQ(m_frame->InterpretCommand("RECORD"), 0);
    EXPECT_FALSE(m_frame->IsRecording());
    EXPECT_EQ(m_ui.DialogCount(DialogId::RecordCommands), 1);
    EXPECT_EQ(ReadTextFile(Path("cwd", "r.txt")), "");
}

TEST_F(DispatchTest, CaptureFileHoldsExactlyWhatWasWritten)
{
    // With no capture file open, Capture reports false and the text goes nowhere; "lost" must not
    // turn up in the file later.
    EXPECT_FALSE(m_frame->Capture("lost"));
    EXPECT_EQ(m_frame->InterpretCommand("CAP \"cap file.txt\""), 0);
    EXPECT_TRUE(m_frame->Capture("abc"));
    EXPECT_TRUE(m_frame->Capture("\r\nx\ty"));
    // The length is given because a string made from the bare literal would end at the NUL. The
    // file then holds 3 + 5 + 2 characters plus the closing line end, 11 in all.
    EXPECT_TRUE(m_frame->Capture(std::string("\0z", 2)));
    // While a capture runs, CAPTURE without a name closes it and opens no dialog.
    EXPECT_EQ(m_frame->InterpretCommand("CAPTURE"), 0);
    EXPECT_FALSE(m_frame->IsCapturing());
    // Closing adds one line end.
    EXPECT_EQ(ReadTextFile(Path("cwd", "cap file.txt")), std::string("abc\r\nx\ty\0z\n", 11));
    // Without a name and not capturing: the file dialog, which issues CAPTURE with the chosen file.
    m_ui.fileDialogAnswer = Path("cwd", "chosen.txt");
    EXPECT_EQ(m_frame->InterpretCommand("CAPTURE"), 0);
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    EXPECT_EQ(m_ui.fileDialogs[0].specName, "CaptureSpec");
    EXPECT_EQ(m_ui.fileDialogs[0].title, "CAPTURE");
    EXPECT_TRUE(m_frame->IsCapturing());
}

TEST_F(DispatchTest, TimeReportsTheTimeSinceThePreviousTime)
{
    EXPECT_EQ(m_frame->InterpretCommand("TIME start"), 0);
    m_clock.nowMs += 1050;
    EXPECT_EQ(m_frame->InterpretCommand("TIME"), 0);
    // Time counts from the previous TIME, not from the first: 61001 ms gives 61.001, where
    // counting from the start would give 62.051. The text after the command is printed as typed,
    // with both blanks between x and y.
    m_clock.nowMs += 61001;
    EXPECT_EQ(m_frame->InterpretCommand("TIME x  y"), 0);
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"Elapsed time 0.000 seconds. start",
                                                     "Elapsed time 1.050 seconds. ", "Elapsed time 61.001 seconds. x  y"}));
}

TEST_F(DispatchTest, WaitSleepsInStepsAndDelayPausesBetweenFileLines)
{
    EXPECT_EQ(m_frame->InterpretCommand("WAIT 700"), 0);
    // A wait is cut into steps of at most 500 ms, so 700 becomes 500 and 200. Between steps the UI
    // gets a chance to run, which is what makes a wait cancellable.
    EXPECT_EQ(m_clock.sleeps, (std::vector<uint32_t>{500, 200}));
    m_clock.sleeps.clear();
    EXPECT_EQ(m_frame->InterpretCommand("WAIT 0"), 0);
    EXPECT_TRUE(m_clock.sleeps.empty());

    WriteFile("cwd", "d.dbr", "DELAY 20\nREM\nREM\n");
    // The pause follows a line and uses the delay in force by then. The DELAY line is therefore
    // followed by a pause of its own, which makes three for three lines.
    EXPECT_EQ(m_frame->InterpretCommand("PLAY d.dbr"), 0);
    EXPECT_EQ(m_clock.sleeps, (std::vector<uint32_t>{20, 20, 20}));
}

TEST_F(DispatchTest, CancelledWaitEndsEarlyAndSucceeds)
{
    // The hook asks for cancellation as soon as the wait lets the UI run. 5000 ms would take ten
    // steps of 500, but just one sleep happens, and the command still returns 0 with no box.
    m_ui.onPump = [] { CLongOperation::RequestCancel(); };
    EXPECT_EQ(m_frame->InterpretCommand("WAIT 5000"), 0);
    EXPECT_EQ(m_clock.sleeps.size(), 1u);
    EXPECT_TRUE(m_ui.errorBoxes.empty());
}

TEST_F(DispatchTest, PlayRequestedByTheUserWhileFilesPlayWaitsForTheirEnd)
{
    WriteFile("cwd", "main.dbr", "ECHO m1\nECHO m2\nECHO m3\n");
    WriteFile("cwd", "other.dbr", "ECHO o1\n");
    // This differs from other.dbr in case alone, so the test needs a file system that tells the
    // two apart. The bare word OTHER finds this one, since an unknown word is looked up with the
    // extension .DBR.
    WriteFile("cwd", "OTHER.DBR", "ECHO o2\n");
    bool posted = false;
    m_ui.onPump = [&] {
        // The flag makes the hook act once; without it every later pump would queue the two plays
        // again. Level 0 or higher means that a command file is playing, which is when user plays
        // have to wait.
        if (!posted && m_frame->CommandFiles().Level() >= 0) {
            posted = true;
            EXPECT_EQ(m_frame->UserCommand("PLAY other.dbr", false), 0);
            EXPECT_EQ(m_frame->UserCommand("OTHER", false), 0);
        }
    };
    EXPECT_EQ(m_frame->InterpretCommand("PLAY main.dbr"), 0);
    EXPECT_TRUE(posted);
    // The queued files run after the last line of main.dbr and in the order they were asked for,
    // one given as PLAY and one as a bare word.
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"m1", "m2", "m3", "o1", "o2"}));
    EXPECT_EQ(m_frame->QueuedPlayCount(), 0u);
    EXPECT_TRUE(m_ui.errorBoxes.empty());
}

// A handler that reads a number, runs a nested command line, then reads its second number.
int g_first = 0;
// The handler is a plain function with no object to store results in, so it leaves them in globals
// for the test to read.
int g_second = 0;
int CmdNestedReader(DCommandContext& frame)
{
    unsigned value = 0;
    if (int rc = frame.CommandParser().GetUINT(&value, 10); rc < 0)
        return rc;
    g_first = static_cast<int>(value);
    // The nested line carries numbers of its own. If it shared the caller's parser, the second
    // read below would not find 34.
    frame.InterpretCommand("ECHO 99 98 97");
    if (int rc = frame.CommandParser().GetUINT(&value, 10); rc < 0)
        return rc;
    g_second = static_cast<int>(value);
    return 0;
}

TEST_F(DispatchTest, NestedCommandLeavesTheCallersParserWhereItWas)
{
    GrCommand command;
    command.Initialize(StrId::Key, 0, CmdNestedReader, false);
    // The added row is the one that lookup then finds for KEY, so the line below reaches the
    // test's handler.
    m_frame->CommandTable().Add(command, true);
    EXPECT_EQ(m_frame->InterpretCommand("KEY 12 34"), 0);
    EXPECT_EQ(g_first, 12);
    EXPECT_EQ(g_second, 34);
}

// Records the clearing commands that a changed program file issues.
std::vector<std::string> g_issued;
int CmdRecordIssued(DCommandContext& frame)
{
    // Only the arguments are recorded, not the command's name, so the tests compare lists such as
    // "-" and "Y".
    g_issued.push_back(frame.CommandParser().String());
    return 0;
}

TEST_F(DispatchTest, LastFileLoadedClearsOnlyForAChangedFile)
{
    // These four commands are replaced by the recorder, so what a changed file would clear is
    // listed and not carried out.
    for (const int id : {StrId::ClearLineInfo, StrId::ClearSymbols, StrId::Watch, StrId::Breakpoint}) {
        GrCommand command;
        command.Initialize(id, 0, CmdRecordIssued, false);
        m_frame->CommandTable().Add(command, true);
    }
    WriteFile("cwd", "prog.hex", ":00000001FF\n");
    g_issued.clear();
    EXPECT_EQ(m_frame->InterpretCommand("LASTFILELOADED prog.hex"), 0);
    EXPECT_EQ(g_issued, (std::vector<std::string>{"-", "-", "Y", "Y"}));
    g_issued.clear();
    // The same unchanged file a second time must issue nothing, or reloading a program would lose
    // the user's watches and breakpoints.
    EXPECT_EQ(m_frame->InterpretCommand("LASTFILELOADED prog.hex"), 0);
    EXPECT_TRUE(g_issued.empty());
    // The contents stay the same and just the write time moves by an hour, which is enough for the
    // file to count as changed.
    fs::last_write_time(Path("cwd", "prog.hex"), fs::last_write_time(Path("cwd", "prog.hex")) + std::chrono::hours(1));
    EXPECT_EQ(m_frame->LastFileLoaded("prog.hex"), 0);
    EXPECT_EQ(g_issued.size(), 4u);

    // An empty name is refused with its own code; a name whose file is missing gives
    // CannotOpenFile and is kept for the message.
    EXPECT_EQ(m_frame->LastFileLoaded(""), GrError::NoSuchFile);
    EXPECT_EQ(m_frame->InterpretCommand("LASTFILELOADED gone.hex"), GrError::CannotOpenFile);
    EXPECT_EQ(m_frame->MessageArgument(), "gone.hex");
}

// The program loaded last is kept in the profile at exit; the next run, started on the same
// profile, knows the unchanged file and keeps what belongs to it.
TEST_F(DispatchTest, LastFileLoadedKnowsTheSameFileAfterARestart)
{
    // Kept as a lambda because the restart below makes a new frame with a fresh command table,
    // which needs the recording handlers again.
    const auto recordClearing = [this] {
        for (const int id : {StrId::ClearLineInfo, StrId::ClearSymbols, StrId::Watch, StrId::Breakpoint}) {
            GrCommand command;
            command.Initialize(id, 0, CmdRecordIssued, false);
            m_frame->CommandTable().Add(command, true);
        }
    };
    recordClearing();
    WriteFile("cwd", "prog.hex", ":00000001FF\n");
    EXPECT_EQ(m_frame->InterpretCommand("LASTFILELOADED prog.hex"), 0);
    // true writes the options to the profile and false reads them back. The memory store outlives
    // both apps, so it plays the part of the settings kept between two runs.
    m_app->RegistryData(true);
    m_frame.reset();
    m_app = std::make_unique<CLibraryApp>();
    // The new app reads the profile before its frame is made, the same order as at a real start.
    m_app->RegistryData(false);
    m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, m_clock);
    recordClearing();
    g_issued.clear();
    EXPECT_EQ(m_frame->InterpretCommand("LASTFILELOADED prog.hex"), 0);
    EXPECT_TRUE(g_issued.empty()) << "the same file was taken for another after the restart";
}

// The Find dialog's case flag is kept in the profile; the next run's first search, before any
// Find dialog opens, matches case as it was set.
TEST_F(DispatchTest, SearchMatchesCaseAsTheLastRunSetIt)
{
    // Both values are tried, so a fixed default cannot pass for a stored setting.
    for (const bool matchCase : {true, false}) {
        // No RegistryData(true) follows, so the flag has to reach the profile without that call.
        m_app->DialogMemory().Search().Remember("Main", true, matchCase);
        m_frame.reset();
        m_app = std::make_unique<CLibraryApp>();
        m_app->RegistryData(false);
        m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, m_clock);
        EXPECT_EQ(m_frame->DialogMemory().Search().MatchCase(), matchCase);
    }
}

TEST_F(DispatchTest, VersionPrintsTheTargetStatus)
{
    // The interface is a member of the fixture, so it still exists when TearDown kills the model
    // that refers to it.
    DModel::SetCommInterface(&m_comm);
    EXPECT_EQ(m_frame->InterpretCommand("VER"), 0);
    const std::vector<std::string> lines = DataLines();
    ASSERT_FALSE(lines.empty());
    // The running program's version listing, as the About box begins.
    const std::string listing = about_text::ProgramVersionText(platform::ProgramFile());
    // The listing can have several lines; the text up to its first CR is what the Data pane shows
    // as its first line.
    EXPECT_EQ(lines[0], listing.substr(0, listing.find('\r')));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Dummy Target (memory simulation only)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Target type Z80/Z180.  Target buffer 128 bytes"), lines.end());
}

TEST_F(DispatchTest, PlayWithoutFileAsksForOne)
{
    WriteFile("cwd", "picked.dbr", "ECHO picked\n");
    // The fake returns this as the user's choice, and PLAY goes on to run the chosen file within
    // the same command.
    m_ui.fileDialogAnswer = "picked.dbr";
    EXPECT_EQ(m_frame->InterpretCommand("PLAY"), 0);
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    EXPECT_EQ(m_ui.fileDialogs[0].specName, "PlaySpec");
    EXPECT_EQ(m_ui.fileDialogs[0].kind, FrameUi::FileDialogKind::Open);
    EXPECT_EQ(DataLines(), std::vector<std::string>{"picked"});
}

TEST_F(DispatchTest, FramePointerKeepsTheWholeExpressionText)
{
    EXPECT_EQ(m_frame->InterpretCommand("FRAMEPOINTER 40+2"), 0);
    // The text is kept and not its value, so the expression can be evaluated again later. It is
    // still checked on entry: the unknown symbol below is refused and the earlier text stays.
    EXPECT_EQ(DModel::DataInfo().framePointer, "40+2");
    EXPECT_EQ(m_frame->InterpretCommand("FRAMEPOINTER nosuch"), GrError::NoSuchSymbol);
    EXPECT_EQ(DModel::DataInfo().framePointer, "40+2");
}

TEST_F(DispatchTest, AssembleWithoutAnAssemblerIsNotSupported)
{
    EXPECT_EQ(m_frame->InterpretCommand("ASM"), 0);
    EXPECT_EQ(m_ui.DialogCount(DialogId::MemoryAssemble), 1);
    EXPECT_EQ(m_frame->InterpretCommand("ASM 100 NOP"), GrError::NotSupported);
    // The address is taken over before the missing assembler makes the command fail, so it has
    // changed even though the result is an error.
    EXPECT_EQ(m_frame->AssembleAddress().Address(), 0x100u);
    WriteFile("cwd", "code.a51", "NOP\nNOP\n");
    m_ui.errorBoxes.clear();
    // The command itself returns 0, as the file could be opened. The file has two lines but just
    // one box appears, so assembling stops at the first failing line, which the box names with its
    // number.
    EXPECT_EQ(m_frame->InterpretCommand("ASM @code.a51"), 0);
    ASSERT_EQ(m_ui.errorBoxes.size(), 1u);
    EXPECT_NE(m_ui.errorBoxes[0].find("Command was:\r\nLine 1: NOP"), std::string::npos);
}

}  // namespace

TEST_F(DispatchTest, FilesGivenOrChosenAreRememberedForTheNextDialog)
{
    // A name on the command line becomes the memory's last file, as a full path.
    EXPECT_EQ(m_frame->InterpretCommand("CAPTURE cap1.txt"), 0);
    EXPECT_EQ(m_app->FileDialogs().Spec("CaptureSpec").PathName(), Path("cwd", "cap1.txt"));
    EXPECT_EQ(m_frame->InterpretCommand("RECORD \"rec 1.dbr\""), 0);
    EXPECT_EQ(m_app->FileDialogs().Spec("RecordSpec").PathName(), Path("cwd", "rec 1.dbr"));
    // The name contains a blank, so the quoted form is the one that can be put into a command line
    // and read back as one name.
    EXPECT_EQ(m_app->FileDialogs().Spec("RecordSpec").QuotedPathName(), "\"" + Path("cwd", "rec 1.dbr") + "\"");

    // A file that cannot be opened is not remembered.
    EXPECT_EQ(m_frame->InterpretCommand("CAPTURE"), 0);
    // The folder does not exist, so the open fails, and the memory must still name the last file
    // that did open.
    EXPECT_NE(m_frame->InterpretCommand("CAPTURE nofolder/x.txt"), 0);
    EXPECT_EQ(m_app->FileDialogs().Spec("CaptureSpec").PathName(), Path("cwd", "cap1.txt"));

    // The dialog of a command without a file starts from that command's memory.
    WriteFile("cwd", "picked.dbr", "ECHO picked\n");
    m_ui.fileDialogAnswer = Path("cwd", "picked.dbr");
    EXPECT_EQ(m_frame->InterpretCommand("PLAY"), 0);
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    // The addresses are compared: the dialog has to work on the app's own PlaySpec and not on a
    // copy, or the choice would not be remembered there.
    EXPECT_EQ(m_ui.fileDialogs[0].spec, &m_app->FileDialogs().Spec("PlaySpec"));
    EXPECT_EQ(m_app->FileDialogs().Spec("PlaySpec").PathName(), Path("cwd", "picked.dbr"));
}

TEST(DebuggerFileDialogs, OnlyFourMemoriesAreWrittenAtExit)
{
    // A store local to this test; it must stop being the current one before it goes out of scope,
    // which the last line sees to.
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    {
        // The inner scope destroys these memories before the second set is made, so what is read
        // afterwards can come from the profile alone.
        DebuggerFileDialogs dialogs;
        for (const GrFileDialogSpecRow& row : kDebuggerFileDialogSpecs)
            dialogs.Spec(row.section).SetPathName(std::string("/tmp/") + row.section + ".x");
        dialogs.SaveAtExit();
    }
    DebuggerFileDialogs reloaded;
    for (const GrFileDialogSpecRow& row : kDebuggerFileDialogSpecs) {
        SCOPED_TRACE(row.section);
        // SaveSpec and RecordSpec are the exceptions: their paths were set above like the others
        // but come back empty.
        const bool kept = std::string(row.section) != "SaveSpec" && std::string(row.section) != "RecordSpec";
        EXPECT_EQ(reloaded.Spec(row.section).PathName(), kept ? std::string("/tmp/") + row.section + ".x" : "");
        // The filter index was never changed, so each memory must return with the default of its
        // row.
        EXPECT_EQ(reloaded.Spec(row.section).FilterIndex(), row.defaultFilterIndex);
    }
    GrProfileStore::SetCurrent(nullptr);
}
