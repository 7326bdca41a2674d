/*
 * Checks the commands that control the source pane (MODE, SOURCE, UNASM and FIND) and VIEW, which
 * loads a file into the View pane or the source pane. Commands run as text lines, and the tests
 * then read the pane's mode, top line and selection, or the lines of the View pane. The expected
 * View pane contents come partly from the od and sed programs, so those tests need a shell that
 * has them. Dialogs are answered by handlers registered with the fixture's user interface.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SourceViewFixture.h"
#include "debugger/app/dialogs/DViewFileDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "grlib/GrErrors.h"

namespace {

using SourcePaneCommands = SourceView;

TEST_F(SourcePaneCommands, ModeTable)
{
    View().Resize(20, 4);
    ASSERT_EQ(View().ShowFile(0), 0);
    struct Row {
        const char* line;
        int result;
        int preferred;
    };
    // Each row starts from what the row before left, so a refused MODE has to show the preference
    // set earlier: after MODE 10 it is still the mixed mode of MODE 1.
    const Row rows[] = {
        {"MODE", 0, DSourceLines::kSourceOnly},  // nothing changes
        {"MODE 3", GrError::IllegalValue, DSourceLines::kSourceOnly},
        {"MODE 1", 0, DSourceLines::kMixed},
        {"MODE 10", GrError::IllegalValue, DSourceLines::kMixed},  // decimal: ten, not sixteen
        {"MODE 0", 0, DSourceLines::kDisassemblyOnly},
        {"MODE 2", 0, DSourceLines::kSourceOnly},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Run(row.line), row.result) << row.line;
        EXPECT_EQ(View().GetPreferredMode(), row.preferred) << row.line;
    }
}

TEST_F(SourcePaneCommands, ModeTwoFromMixedKeepsTheTopSourceLine)
{
    View().Resize(20, 4);
    ASSERT_EQ(Run("MODE 1"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    ASSERT_EQ(View().GotoLine(3), 0);
    ASSERT_EQ(Run("MODE 2"), 0);
    // Mixed mode puts code lines between the source lines, so the same line index means different
    // text in the two modes. The source line number is what has to survive the switch.
    EXPECT_EQ(Store().Record(View().FirstLine())->lineNumber, 3);
}

TEST_F(SourcePaneCommands, SourceAndUnasm)
{
    View().Resize(20, 4);
    // SOURCE with an address inside the file shows its source line.
    ASSERT_EQ(Run("SOURCE 110"), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kSourceOnly);
    EXPECT_EQ(Store().Record(View().FirstLine())->lineNumber, 3);
    // S alone pages down (a window less one line), UNASM too, leaving mixed preferred.
    ASSERT_EQ(Run("MODE 0"), 0);
    ASSERT_EQ(Run("S 2000"), 0);
    EXPECT_EQ(View().FirstLine(), LineOf(0x2000));
    const int top = View().FirstLine();
    ASSERT_EQ(Run("S"), 0);
    // A window of four lines moves by three, which keeps one line in view.
    EXPECT_EQ(View().FirstLine(), top + 3);
    // Mixed preferred rebuilds the store from the address at the top: one NOP a line from 2000.
    ASSERT_EQ(Run("U"), 0);
    // S moved three one-byte NOPs on from 2000 and U another three, which gives 2006.
    EXPECT_EQ(Store().Record(View().FirstLine())->address, MappedAddress(0, 0x2006));
    EXPECT_EQ(View().GetPreferredMode(), DSourceLines::kMixed);
    // UNASM with an address in the file: mixed source and code there.
    ASSERT_EQ(Run("UNASM 110"), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kMixed);
    EXPECT_GE(LineOf(0x112), 0);  // the NOP after LDI #AA is disassembled
    // A bad address is the parser's error and changes nothing.
    EXPECT_LT(Run("SOURCE )"), 0);
}

TEST_F(SourcePaneCommands, FindSearchesTheSourcePaneBothWays)
{
    View().Resize(40, 2);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    // Nothing remembered yet: the Find dialog.
    EXPECT_EQ(Run("FIND"), 0);
    EXPECT_EQ(ui.DialogCount(DialogId::FindText), 1);
    EXPECT_EQ(Run("FIND int d"), 0);
    EXPECT_EQ(View().SelectionFirst().line, 3);
    // The window has only two lines, so the match has to be scrolled into view; it ends up at the
    // top.
    EXPECT_EQ(View().FirstLine(), 3);
    EXPECT_EQ(Run("F -int"), 0);  // backward from the match
    EXPECT_EQ(View().SelectionFirst().line, 2);
    EXPECT_EQ(Run("F"), 0);  // the same text, the same direction
    EXPECT_EQ(View().SelectionFirst().line, 1);
    EXPECT_EQ(Run("F +"), 0);  // the same text, forward
    EXPECT_EQ(View().SelectionFirst().line, 2);
    EXPECT_EQ(Run("FIND nowhere"), GrError::NotFoundForward);
    EXPECT_EQ(Run("FIND -nowhere"), GrError::NotFoundBackward);
    // A failed search leaves the selection where it was, and it opens no dialog either.
    EXPECT_EQ(View().SelectionFirst().line, 2);
    EXPECT_EQ(ui.DialogCount(DialogId::FindText), 1);
    // The Find dialog's text is the one FIND repeats: one remembered search.
    frame->DialogMemory().Search().Remember("int e", true, false);
    EXPECT_EQ(Run("F"), 0);
    EXPECT_EQ(View().SelectionFirst().line, 4);
}

// VIEW shows any file in the View pane.
class ViewCommand : public SourceView {
protected:
    std::vector<std::string> FileLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < frame->FileText().GetLineCount(); ++i)
            lines.push_back(frame->FileText().GetLine(i));
        return lines;
    }
    // Returns what the command writes to its standard output. If the pipe cannot be opened, the
    // loop ends before reading and the result is empty, so the comparison with the pane fails
    // instead of passing unnoticed. The exit status is not looked at.
    static std::string Shell(const std::string& command)
    {
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buffer[4096];
        for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
            out.append(buffer, n);
        return out;
    }
};

TEST_F(ViewCommand, HexadecimalViewAgreesWithOd)
{
    std::string bytes;
    // The i / 7 term keeps the pattern from being a plain multiple, and rows start differently:
    // byte 0 is 00, byte 16 is 592 + 2 = 594, cut to 52 hexadecimal.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 37 + i / 7) & 0xFF);
    const std::string path = WriteFile("data.bin", bytes);
    ASSERT_EQ(Run("VIEW \"" + path + "\" X"), 0);
    // od -A x -t x1: "offset b0 b1 ..." per 16 bytes (lines repeating the one before are starred
    // away unless -v), then the length alone.
    std::istringstream od(Shell("od -v -A x -t x1 '" + path + "'"));
    std::vector<std::string> expected;
    for (std::string line; std::getline(od, line);) {
        std::istringstream fields(line);
        unsigned long offset = 0;
        // The offset is read as a number and printed again, so that its width and letter case
        // match those of the pane.
        fields >> std::hex >> offset;
        std::string row;
        char text[16];
        std::snprintf(text, sizeof text, "%08lX ", offset);
        row = text;
        for (std::string byte; fields >> byte;) {
            for (char& c : byte)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            row += " " + byte;
        }
        // The closing line of od has an offset but no bytes, leaving eight digits and a blank,
        // nine characters; it is no row of data.
        if (row.size() > 9)
            expected.push_back(row);
    }
    // 1000 bytes are 62 full rows of 16 and one of 8.
    ASSERT_EQ(expected.size(), 63u);
    std::vector<std::string> shown;
    for (const std::string& line : FileLines()) {
        // The offset, two blanks, then 16 slots of three characters.
        std::string row = line.substr(0, 9);
        // Stopping after 48 characters keeps the text column out of the comparison. Empty slots
        // are skipped, as in the last row, where only eight of the sixteen are filled.
        for (size_t slot = 10; slot + 2 <= line.size() && slot < 10 + 48; slot += 3) {
            if (line[slot] != ' ')
                row += " " + line.substr(slot, 2);
        }
        shown.push_back(row);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(frame->Document().FileTextName(), "data.bin");
    EXPECT_EQ(ui.recentFiles, (std::vector<std::string>{path}));
}

TEST_F(ViewCommand, TwentyBytesMakeTwoLines)
{
    const std::string path = WriteFile("twenty.bin", "ABCDEFGHIJKLMNOPQRST");
    // The option may follow the closing quote without a blank.
    ASSERT_EQ(Run("V \"" + path + "\"X"), 0);
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 21), "00000010  51 52 53 54");
    // After the four bytes only blanks may follow up to the text column, so the twelve unused
    // slots must be padded.
    EXPECT_EQ(lines[1].find_first_not_of(' ', 22), lines[1].find("QRST"));
}

TEST_F(ViewCommand, TextViewIsTheFileWithTrailingBlanksStripped)
{
    // Covers a carriage return, a leading tab that must stay, an empty line and a last line
    // without a newline.
    const std::string text = "first line   \r\n\tindented\t\n\n  last without end  ";
    const std::string path = WriteFile("notes.txt", text);
    ASSERT_EQ(Run("VIEW " + path), 0);
    // The reference: sed strips what the pane strips.
    std::istringstream stripped(Shell("sed -e 's/[[:space:]]*$//' '" + path + "'"));
    std::vector<std::string> expected;
    for (std::string line; std::getline(stripped, line);)
        expected.push_back(line);
    expected.emplace_back();  // the new line started after the last one
    EXPECT_EQ(FileLines(), expected);
}

TEST_F(ViewCommand, OptionsAndTheSourcePane)
{
    const std::string source = Sources().FullPath(0);
    frame->FileText().Append("before");
    struct Row {
        std::string arguments;
        bool toSourcePane;
        bool hexadecimal;
    };
    // A source file known to the program goes to the source pane unless V or X is given. X alone
    // is enough to choose the View pane, since the source pane has no hexadecimal form.
    const Row rows[] = {
        {"\"" + source + "\"", true, false},
        {"\"" + source + "\" V", false, false},
        {"\"" + source + "\" V X", false, true},
        {"\"" + source + "\" VX", false, true},
        {"\"" + source + "\" x", true, false},  // lower case is no option
        {"\"" + source + "\" X", false, true},
    };
    for (const Row& row : rows) {
        // Both panes are emptied before each row, so that whatever is shown afterwards comes from
        // this command.
        Store().Clear();
        frame->FileText().Clear();
        ASSERT_EQ(Run("VIEW " + row.arguments), 0) << row.arguments;
        EXPECT_EQ(Store().ShownFile() == 0, row.toSourcePane) << row.arguments;
        EXPECT_EQ(frame->FileText().GetLineCount() > 0, !row.toSourcePane) << row.arguments;
        // The eight-digit offset and two blanks at the start of a line identify the hexadecimal
        // form.
        if (!row.toSourcePane)
            EXPECT_EQ(frame->FileText().GetLine(0).rfind("00000000  ", 0) == 0, row.hexadecimal) << row.arguments;
    }
}

TEST_F(ViewCommand, AMissingFileLeavesThePaneAlone)
{
    // Text already in the pane shows that the file is opened before the old contents are cleared.
    frame->FileText().Append("kept");
    EXPECT_EQ(Run("VIEW \"" + (folder / "missing.txt").generic_string() + "\""), GrError::CannotOpenFile);
    EXPECT_EQ(FileLines(), (std::vector<std::string>{"kept"}));
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("missing.txt"), std::string::npos);
}

TEST_F(ViewCommand, TheDialogIssuesViewWithItsOptions)
{
    const std::string path = WriteFile("dialog.bin", "0123456789");
    // Plays the user: checks that both options start switched off, fills in the dialog and returns
    // true to accept it. VIEW without arguments then has to act on these choices.
    ui.dialogAnswers[DialogId::ViewFile] = [&](DialogModel& model) {
        auto& dialog = static_cast<DViewFileDialogModel&>(model);
        EXPECT_FALSE(dialog.hexadecimal);
        EXPECT_FALSE(dialog.viewPane);
        dialog.path = path;
        dialog.hexadecimal = true;
        dialog.viewPane = true;
        return true;
    };
    ASSERT_EQ(Run("VIEW"), 0);
    ASSERT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(FileLines()[0].substr(0, 15), "00000000  30 31");
    // Cancelled: nothing.
    ui.dialogAnswers.clear();
    // The pane is emptied first, as otherwise the lines from the accepted dialog would still be
    // there.
    frame->FileText().Clear();
    EXPECT_EQ(Run("VIEW"), 0);
    EXPECT_TRUE(FileLines().empty());
}

TEST(ViewFileDialogModel, ArgumentsPutVBeforeX)
{
    GrFileDialogSpec spec;
    DViewFileDialogModel dialog(spec);
    // Only the argument text is built here, so the file need not exist. The blank in the name is
    // the reason the path is put in quotes.
    dialog.path = "/tmp/a b.txt";
    EXPECT_EQ(dialog.CommandArguments(), "\"/tmp/a b.txt\"");
    dialog.hexadecimal = true;
    EXPECT_EQ(dialog.CommandArguments(), "\"/tmp/a b.txt\" X");
    dialog.viewPane = true;
    EXPECT_EQ(dialog.CommandArguments(), "\"/tmp/a b.txt\" V X");
}

}  // namespace
