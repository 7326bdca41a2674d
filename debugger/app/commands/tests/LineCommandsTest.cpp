/*
 * Sends command lines through Run and checks what they leave in the source line tables, the panes
 * and the dialogs. FILE makes a file current, and the FUNCTION, SFUNC and LINE commands after it
 * add to that file until ENDFILE, so the order of the lines in a test matters. The tables can also
 * be written out as a listing, or recorded as commands and rebuilt with PLAY. A second fixture
 * repeats the entry and the recording with code on more than one page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceFixture.h"
#include "grlib/GrErrors.h"

namespace {

using LineCommands = SourceFixture;

// The address given with FILE is added to each LINE address: 1000 and 10 make 0x1010. The line
// number itself is decimal.
TEST_F(LineCommands, FileAddressIsTheBaseOfLineAddresses)
{
    ASSERT_EQ(Run("FILE c:\\src\\main.c 1000"), 0);
    ASSERT_EQ(Run("LINE 5 10"), 0);
    // LINE numbers are decimal whatever the radix.
    ASSERT_EQ(Run("LINE 12 1A"), 0);
    LineNumberRecord line;
    ASSERT_EQ(Sources().FindLine(MappedAddress(0, 0x1010), line), 0);
    EXPECT_EQ(line.lineNumber, 5);
    ASSERT_EQ(Sources().FindLine(MappedAddress(0, 0x101A), line), 0);
    EXPECT_EQ(line.lineNumber, 12);
    SourceFileRecord file;
    ASSERT_TRUE(Sources().GetFile(0, file));
    // The file's range starts at its base and has grown to the address of its last line, although
    // no ENDFILE was given.
    EXPECT_EQ(file.low, MappedAddress(0, 0x1000));
    EXPECT_EQ(file.high, MappedAddress(0, 0x101A));

    // Without an address the base goes back to 0.
    ASSERT_EQ(Run("FILE \"c:\\my src\\util.c\""), 0);
    ASSERT_EQ(Run("LINE 3 2000"), 0);
    ASSERT_EQ(Sources().FindLine(MappedAddress(0, 0x2000), line), 0);
    // Files are numbered from 0 in the order of entry, so the second one is 1.
    EXPECT_EQ(line.file, 1);
    EXPECT_EQ(Sources().FullPath(1), "c:\\my src\\util.c");
}

// Recorded files play back whatever entry radix the user chose: their addresses are hexadecimal.
TEST_F(LineCommands, AddressesAreHexadecimalUnderEveryEntryRadix)
{
    ASSERT_EQ(Run("RADIX 10"), 0);
    ASSERT_EQ(Run("FILE main.c 100"), 0);
    ASSERT_EQ(Run("FUNCTION main 100"), 0);
    ASSERT_EQ(Run("LINE 10 10"), 0);
    ASSERT_EQ(Run("ENDFUNCTION 11F"), 0);
    LineNumberRecord line;
    // Base 100 and offset 10 in hexadecimal give 0x110. Read in the chosen radix they would give
    // decimal 110, which is 0x6E, and the line would not be found here.
    ASSERT_EQ(Sources().FindLine(MappedAddress(0, 0x110), line), 0);
    EXPECT_EQ(line.lineNumber, 10);
    SourceFunctionRecord function;
    ASSERT_TRUE(Sources().GetFunction(0, function));
    EXPECT_EQ(function.high, MappedAddress(0, 0x11F));
}

TEST_F(LineCommands, CommandsReportWhatIsMissing)
{
    struct ErrorCase {
        const char* name;
        std::vector<const char*> lines;
        int lastResult;
    };
    // Only the result of the last line in a row counts; the ones before it bring the tables into
    // the state that the error needs. After ENDFILE the missing file is reported and not the
    // missing function.
    const ErrorCase cases[] = {
        {"FUNCTION before any FILE", {"FUNCTION main 100"}, GrError::NoFileSpecified},
        {"STATICFUNCTION before any FILE", {"SFUNC helper"}, GrError::NoFileSpecified},
        {"LINE before any FILE", {"LINE 3 100"}, GrError::NoFileSpecified},
        {"ENDFILE with no file", {"ENDFILE 100"}, GrError::NoFileSpecified},
        {"ENDFUNCTION with no function", {"FILE main.c", "ENDF 120"}, GrError::NoFunctionSpecified},
        {"ENDFUNCTION after ENDFILE", {"FILE main.c", "FUNC main", "ENDFILE", "ENDFUNCTION"}, GrError::NoFileSpecified},
        {"SCOPE of an unknown file", {"FILE main.c", "SCOPE nofile"}, GrError::NoSuchFile},
        {"SCOPE of an unknown function", {"FILE main.c", "SCOPE main.c#nothing"}, GrError::UnknownFunction},
        {"SCOPE of a function in an unknown file", {"SCOPE nofile#main"}, GrError::NoSuchFile},
        {"FUNCTION with an illegal name", {"FILE main.c", "FUNCTION 9lives"}, GrError::IllegalSymbolName},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has to start with empty tables, or a FILE from the row before would satisfy the
        // commands that should fail for want of one.
        ASSERT_EQ(Run("CLEARLINEINFO Y"), 0);
        int result = 0;
        for (const char* line : c.lines)
            result = Run(line);
        EXPECT_EQ(result, c.lastResult);
    }
}

TEST_F(LineCommands, ScopeSelectsFileAndFunction)
{
    // Functions are numbered through all files in the order of entry: main of main.c is 0, init is
    // 1 and the static main of util.c is 2. The two functions named main are what the scope rows
    // have to tell apart.
    for (const char* line : {"FILE c:\\src\\main.c", "FUNCTION main 100", "ENDFUNCTION 140", "ENDFILE",
                             "FILE c:\\src\\util.c", "FUNCTION init 200", "ENDFUNCTION 220", "SFUNC main 230",
                             "ENDF 240", "ENDFILE"}) {
        ASSERT_EQ(Run(line), 0) << line;
    }
    // A value of -1 means that no file or no function is selected.
    struct ScopeCase {
        const char* name;
        const char* line;
        int file;
        int function;
    };
    // Each row starts from the scope the previous row left.
    const ScopeCase cases[] = {
        {"a function by name alone", "SCOPE init", 1, 1},
        {"the current file's static function before the global one", "SCOPE main", 1, 2},
        {"file and function", "SCOPE main.c#main", 0, 0},
        {"the global scope", "SCOPE #", -1, -1},
        {"a global function from no file", "SCOPE main", 0, 0},
        {"a file by name", "SCOPE util.c", 1, -1},
        {"a file by its full Windows path", "SCOPE c:\\src\\main.c", 0, -1},
        {"a function part only", "SCOPE #init", 1, 1},
    };
    // The rows may not be reordered. SCOPE main finds the static function 2 only because SCOPE
    // init has just made util.c current; after SCOPE # the same command finds the global function
    // 0.
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.line), 0);
        EXPECT_EQ(Sources().CurrentFile(), c.file);
        EXPECT_EQ(Sources().CurrentFunction(), c.function);
    }
}

TEST_F(LineCommands, WithoutArgumentsFileFunctionAndScopeOpenTheScopeDialog)
{
    // A trailing blank or carriage return is no argument, so the last two lines count as bare
    // commands too.
    for (const char* line : {"FILE", "FUNCTION", "SFUNC ", "SCOPE\r"}) {
        SCOPED_TRACE(line);
        const int before = ui.DialogCount(DialogId::Scope);
        EXPECT_EQ(Run(line), 0);
        EXPECT_EQ(ui.DialogCount(DialogId::Scope), before + 1);
    }
    // Opening the dialog must not enter a file with an empty name.
    EXPECT_EQ(Sources().FileCount(), 0);
}

// With one argument LINE moves a pane, and with two it enters a line record. Both forms occur
// here, so the number of arguments decides what a call does.
TEST_F(LineCommands, LineNumberMovesTheActivePane)
{
    ui.filePaneActive = true;
    EXPECT_EQ(Run("LINE 12"), 0);
    EXPECT_EQ(Run("LINE 0"), 0);
    EXPECT_EQ(ui.filePaneTops, (std::vector<int>{11, 0}));

    // The source pane goes to the store line that shows the source line.
    ui.filePaneActive = false;
    const std::string path = WriteFile("main.c", "int a;\nint b;\nint c;\n");
    ASSERT_EQ(Run("FILE " + path), 0);
    ASSERT_EQ(Run("LINE 2 100"), 0);
    // A pane of one line, so that the last of three lines can be the top one.
    frame->SourceView().Resize(80, 1);
    ASSERT_EQ(frame->SourceView().ShowFile(0), 0);
    EXPECT_EQ(Run("LINE 3"), 0);
    EXPECT_EQ(frame->SourceView().FirstLine(), 2);
    EXPECT_EQ(Run("LINE 1"), 0);
    EXPECT_EQ(frame->SourceView().FirstLine(), 0);
    // The file has three lines. A number past the end is refused, and the pane stays where it was.
    EXPECT_EQ(Run("LINE 9"), GrError::NoSuchLine);
    EXPECT_EQ(frame->SourceView().FirstLine(), 0);
}

TEST_F(LineCommands, ClearLineInfoAsksUnlessToldYes)
{
    ASSERT_EQ(Run("FILE main.c"), 0);
    // Answering no is not an error: the command returns 0 and the file is kept.
    ui.yesNoAnswer = false;
    EXPECT_EQ(Run("CLEARLINEINFO"), 0);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(Sources().FileCount(), 1);
    // Only an upper-case Y skips the question.
    EXPECT_EQ(Run("NOFILES y"), 0);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(Sources().FileCount(), 1);
    EXPECT_EQ(Run("CLEARLINEINFO Y"), 0);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(Sources().FileCount(), 0);
}

// A program file other than the one loaded last takes the old program's line information with it.
TEST_F(LineCommands, AnotherProgramFileClearsTheLineInformation)
{
    // Each file holds nothing but the Intel HEX end record. The test is about the file names, so
    // no program data is needed.
    const std::string first = WriteFile("first.ihx", ":00000001FF\n");
    const std::string second = WriteFile("second.ihx", ":00000001FF\n");
    ASSERT_EQ(Run("LASTFILELOADED \"" + first + "\""), 0);
    ASSERT_EQ(Run("FILE main.c 100"), 0);
    ASSERT_EQ(Run("LINE 1 0"), 0);
    // The same file again keeps it.
    ASSERT_EQ(Run("LASTFILELOADED \"" + first + "\""), 0);
    EXPECT_EQ(Sources().LineCount(), 1);
    ASSERT_EQ(Run("LASTFILELOADED \"" + second + "\""), 0);
    EXPECT_EQ(Sources().FileCount(), 0);
    EXPECT_EQ(Sources().LineCount(), 0);
    // The old information goes without asking, unlike with CLEARLINEINFO, so a command file is not
    // held up by a question.
    EXPECT_TRUE(ui.questions.empty());
}

// The listing of LINE without arguments, byte for byte.
TEST_F(LineCommands, LineInformationListingEqualsTheGoldenFile)
{
    // The entries cover a file with a base, a file without one that has a static function, and a
    // file with no functions or lines. A change to any of them has to be matched in the golden
    // file.
    for (const char* line : {"FILE c:\\src\\main.c 1000", "FUNCTION main 1000", "LINE 1 0", "LINE 2 4",
                             "ENDFUNCTION 1020", "ENDFILE 10FF", "FILE util.c", "SFUNC helper 2000", "LINE 7 2000",
                             "ENDF 2010", "ENDFILE", "FILE /usr/include/empty.h", "ENDFILE"}) {
        ASSERT_EQ(Run(line), 0) << line;
    }
    // The fake dialog returns this path at once, so the listing goes into the test folder.
    ui.fileDialogAnswer = (folder / "LineInfo.txt").generic_string();
    ASSERT_EQ(Run("LINE"), 0);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].kind, FrameUi::FileDialogKind::Save);
    ASSERT_NE(ui.fileDialogs[0].spec, nullptr);
    EXPECT_EQ(ReadFile(ui.fileDialogAnswer), ReadFile(std::string(DEBRIX_TEST_DATA_DIR) + "/LineInfo.golden"));
}

TEST_F(LineCommands, LineInformationListingCancelledOrUnwritable)
{
    ASSERT_EQ(Run("FILE main.c 100"), 0);
    // An empty answer stands for a cancelled dialog, which is no error and must not create a file.
    ui.fileDialogAnswer.clear();
    EXPECT_EQ(Run("LINE"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // A file that cannot be created is reported with its name, not passed over.
    ui.fileDialogAnswer = (folder / "no such folder" / "LineInfo.txt").generic_string();
    EXPECT_EQ(Run("LINE"), GrError::CannotOpenFile);
    EXPECT_EQ(frame->MessageArgument(), ui.fileDialogAnswer);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("LineInfo.txt"), std::string::npos);
}

// RECORD S writes the line information as commands that PLAY turns back into the same tables.
TEST_F(LineCommands, RecordedLineInformationPlaysBack)
{
    // The entries are chosen to be easily mixed up: two files are called main.c in different
    // places, two static functions are both called delay, one path contains a blank, and one file
    // has a function but no lines.
    for (const char* line : {
             "FILE \"c:\\my src\\main.c\" 1000", "FUNCTION main 1000", "LINE 1 0", "LINE 3 8", "ENDFUNCTION 1020",
             // A global function named like another file: a scope chosen by base name would find it.
             "FUNCTION util 1021", "LINE 9 21", "ENDF 1030", "ENDFILE 10FF",
             "FILE /home/dev/fw/util.c", "SFUNC delay 2000", "LINE 4 2000", "ENDF 2008", "FUNCTION main2 2009",
             "ENDF 2010", "ENDFILE", "FILE c:\\src\\empty.c", "FUNC later", "ENDF", "ENDFILE",
             "FILE main.c", "SFUNC delay 1040", "ENDF 1048", "ENDFILE"}) {
        ASSERT_EQ(Run(line), 0) << line;
    }
    const std::string before = Sources().LineInfoText();
    const std::string record = (folder / "session.dbr").generic_string();
    ASSERT_EQ(Run("RECORD \"" + record + "\" S"), 0);
    // The record has to be closed before it is read back, so that all of it is in the file.
    frame->CloseRecord();
    const std::string recorded = ReadFile(record);
    // The path with a blank must be written in quotes, or PLAY would take its second half for the
    // address.
    EXPECT_NE(recorded.find("FILE \"c:\\my src\\main.c\" 1000\n"), std::string::npos) << recorded;

    // Without clearing first, the comparison could succeed on the old entries even if PLAY did
    // nothing.
    ASSERT_EQ(Run("CLEARLINEINFO Y"), 0);
    ASSERT_EQ(Sources().FileCount(), 0);
    ASSERT_EQ(Run("PLAY \"" + record + "\""), 0);
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element; on success front is not called.
    EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
    EXPECT_EQ(Sources().LineInfoText(), before);
    for (int function = 0; function < Sources().FunctionCount(); ++function) {
        SCOPED_TRACE(function);
        SourceFunctionRecord played;
        ASSERT_TRUE(Sources().GetFunction(function, played));
        // The delay functions are the only ones entered with SFUNC, so every other function has to
        // come back as global.
        EXPECT_EQ(played.global, Sources().FunctionName(function) != "delay");
    }
}

}  // namespace

// Banked code: a FILE base on page 1 gives its LINE addresses that page, and RECORD keeps the pages.
class BankedLineCommands : public SourceFixture {
protected:
    void SetUp() override
    {
        // The window has to cover the addresses used for banked code, because an address outside
        // it does not keep its page.
        MappedAddress::SetMappedRange(0x8000, 0xFFFF);
        SourceFixture::SetUp();
    }
    void TearDown() override
    {
        SourceFixture::TearDown();
        // The window is shared by the whole test program, so it is put back for the tests that
        // follow.
        MappedAddress::SetMappedRange(0, 0);
    }
};

TEST_F(BankedLineCommands, PagesSurviveLineEntryAndRecording)
{
    for (const char* line : {"FILE bank1.c 1:8000", "FUNCTION isr 1:8000", "LINE 2 10", "LINE 3 20",
                             "ENDFUNCTION 1:8040", "ENDFILE", "FILE common.c 100", "LINE 8 4", "ENDFILE 1FF"}) {
        ASSERT_EQ(Run(line), 0) << line;
    }
    LineNumberRecord found;
    ASSERT_EQ(Sources().FindLine(MappedAddress(1, 0x8010), found), 0);
    EXPECT_EQ(found.lineNumber, 2);
    ASSERT_EQ(Sources().FindLine(MappedAddress(1, 0x8020), found), 0);
    EXPECT_EQ(found.lineNumber, 3);
    // The same address in another bank is no line of this file.
    EXPECT_EQ(Sources().FindLine(MappedAddress(2, 0x8010), found), GrError::NoSuchLine);
    ASSERT_EQ(Sources().FindLine(MappedAddress(0, 0x104), found), 0);
    EXPECT_EQ(found.lineNumber, 8);

    // The text taken before recording is compared with the one after playing back, with the tables
    // emptied in between, so the entries can only come from the recorded commands.
    const std::string before = Sources().LineInfoText();
    const std::string record = (folder / "banked.dbr").generic_string();
    ASSERT_EQ(Run("RECORD \"" + record + "\" S"), 0);
    frame->CloseRecord();
    ASSERT_EQ(Run("CLEARLINEINFO Y"), 0);
    ASSERT_EQ(Run("PLAY \"" + record + "\""), 0);
    EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front() << "\n" << ReadFile(record);
    EXPECT_EQ(Sources().LineInfoText(), before) << ReadFile(record);
}
