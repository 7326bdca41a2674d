/*
 * Tests a store of text lines that is filled like a terminal and read back by display column.
 * PutChar and Print take single characters and obey controls such as tab, backspace and new line,
 * while Append adds whole pieces without splitting them. Both write to the current line, which
 * NewLine moves and which does not exist in a new or cleared store. Colour bytes stay in the
 * stored lines but take up no display column, so the reading functions have to tell byte positions
 * from columns.
 */
#include "grlib/GrTextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(const GrTextLines& store)
{
    std::vector<std::string> lines;
    for (int i = 0; i < store.GetLineCount(); ++i)
        lines.push_back(store.GetLine(i));
    return lines;
}

struct TerminalCase {
    const char* name;
    // For this and the next field 0 means no limit.
    int maxLines;
    int lineWidth;
    std::string output;  // given to PutChar byte by byte
    std::vector<std::string> lines;
    // Index after old lines have been dropped, so with a limit of 3 it stays at 2 however much is
    // written.
    int currentLine;
};

// A tab is stored as blanks up to the next multiple of 8: after "ab" it adds six, and at column 8
// it adds a full eight. With a width of 3 those eight blanks wrap into 3, 3 and 2. A full line
// wraps only when another character arrives, so "ab\ncd" at width 2 gives two lines with no empty
// one between them. When the limit drops the oldest line, the new one must start empty and show
// nothing of the old text.
const TerminalCase kTerminalCases[] = {
    {"line limit drops the oldest", 3, 0, "a\nb\nc\nd", {"b", "c", "d"}, 2},
    {"width wraps", 0, 4, "abcdef", {"abcd", "ef"}, 1},
    {"tab to column 8", 0, 0, "ab\tc", {"ab      c"}, 0},
    {"tab at a stop moves a full stop", 0, 0, "12345678\tx", {"12345678        x"}, 0},
    {"backspace rubs out", 0, 0, "abc\b\bx", {"ax"}, 0},
    {"DEL rubs out", 0, 0, "ab\x7F", {"a"}, 0},
    {"backspace on an empty line", 0, 0, "a\n\b", {"a", ""}, 1},
    {"CR LF gives one new line", 0, 0, "a\r\nb\r\n", {"a", "b", ""}, 2},
    {"lone CR is ignored", 0, 0, "ab\rc", {"abc"}, 0},
    {"bell stores nothing", 0, 0, "a\ab", {"ab"}, 0},
    {"colour bytes are never stored by PutChar", 0, 0, "\x01x\x02y\x03", {"xy"}, 0},
    {"other control and C1 bytes dropped", 0, 0, "a\x1B\x80\x9F\x00", {"a"}, 0},
    {"Latin-1 letters are printable", 0, 0, "\xE4\xA0", {"\xE4\xA0"}, 0},
    {"tab with a width below 8 ends", 0, 3, "\t", {"   ", "   ", "  "}, 2},
    {"wrap exactly at the width starts the next line on the next byte", 0, 2, "ab\ncd", {"ab", "cd"}, 1},
    {"limit of one line", 1, 0, "a\nb", {"b"}, 0},
    {"a full store starts each new line empty", 2, 0,
     "the first line, longer than a short string holds\nthe second line, also longer than that\nthird\n",
     {"third", ""}, 1},
    {"only a new line", 0, 0, "\n", {""}, 0},
};

TEST(GrTextLines, TerminalOutput)
{
    for (const TerminalCase& c : kTerminalCases) {
        SCOPED_TRACE(c.name);
        GrTextLines store;
        store.SetLimits(c.maxLines, c.lineWidth);
        for (char ch : c.output)
            store.PutChar(ch);
        EXPECT_EQ(LinesOf(store), c.lines);
        EXPECT_EQ(store.CurrentLine(), c.currentLine);
    }
}

TEST(GrTextLines, BellRingsTheOwnersBell)
{
    GrTextLines store;
    int rings = 0;
    // The callback holds a reference to rings, so rings has to live as long as the store may ring.
    store.SetBell([&rings] { ++rings; });
    store.Print("\a\a");
    EXPECT_EQ(rings, 2);
    // A bell does not even create the first line.
    EXPECT_EQ(store.GetLineCount(), 0);
    GrTextLines silent;
    silent.Print("\a");  // no bell installed: nothing happens
    EXPECT_EQ(silent.GetLineCount(), 0);
}

TEST(GrTextLines, NewStoreHasNoCurrentLine)
{
    GrTextLines store;
    EXPECT_EQ(store.CurrentLine(), -1);
    EXPECT_EQ(store.GetLineCount(), 0);
    EXPECT_EQ(store.TabSize(), 8);
    EXPECT_EQ(store.GetLine(0), "");
    EXPECT_EQ(store.GetLine(-1), "");
    store.PutChar('\b');  // no line: nothing happens
    EXPECT_EQ(store.GetLineCount(), 0);
    // Append creates the first line by itself; NewLine is not needed before it.
    store.Append("x");
    EXPECT_EQ(LinesOf(store), std::vector<std::string>{"x"});
    EXPECT_EQ(store.CurrentLine(), 0);
}

struct AppendCase {
    const char* name;
    int lineWidth;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
    int textWidth;
};

// A piece that would pass the width moves to a new line whole, and it stays whole even when longer
// than the width: "abcdefg" is one line at width 3. Once a width is set, textWidth is that width
// and not the longest line. Without one it is the longest line in bytes, so "hi" with two colour
// bytes counts 4.
const AppendCase kAppendCases[] = {
    {"pieces join on one line", 0, {"ab", "cd"}, {"abcd"}, 4},
    {"piece that passes the width goes whole to a new line", 5, {"abc", "def"}, {"abc", "def"}, 5},
    {"piece that fits exactly stays", 6, {"abc", "def"}, {"abcdef"}, 6},
    {"long piece on an empty line leaves no blank line", 3, {"abcdefg"}, {"abcdefg"}, 3},
    {"long piece after text starts one new line", 3, {"a", "bcdefg", "h"}, {"a", "bcdefg", "h"}, 3},
    {"colour bytes travel with the text", 0, {"\x02hi", "\x01"}, {"\x02hi\x01"}, 4},
};

TEST(GrTextLines, AppendWholePieces)
{
    for (const AppendCase& c : kAppendCases) {
        SCOPED_TRACE(c.name);
        GrTextLines store;
        store.SetLimits(0, c.lineWidth);
        for (const std::string& piece : c.pieces)
            store.Append(piece);
        EXPECT_EQ(LinesOf(store), c.lines);
        EXPECT_EQ(store.TextWidth(), c.textWidth);
    }
}

TEST(GrTextLines, TextWidthFollowsTheLongestLineUntilClear)
{
    GrTextLines store;
    store.Append("abcdef");
    // -1 adds the line at the end.
    store.NewLine(-1);
    store.Append("ab");
    // Still 6 from the first line, although the current line has only two characters.
    EXPECT_EQ(store.TextWidth(), 6);
    store.Clear();
    EXPECT_EQ(store.TextWidth(), 0);
    EXPECT_EQ(store.CurrentLine(), -1);
    store.SetLimits(10, 40);
    EXPECT_EQ(store.TextWidth(), 40);
}

TEST(GrTextLines, NewLineAtAnIndexInserts)
{
    GrTextLines store;
    store.Print("a\nc");
    // The new empty line goes in front of "c" and becomes the current one, so the Append that
    // follows fills it and leaves "c" alone.
    store.NewLine(1);
    store.Append("b");
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(store.CurrentLine(), 1);
    // Three lines exist, so indexes 3, 4 and 5 are created and the count becomes 6.
    store.NewLine(5);  // past the end: the gap fills with empty lines
    EXPECT_EQ(store.GetLineCount(), 6);
    EXPECT_EQ(store.CurrentLine(), 5);
}

TEST(GrTextLines, PutHexWrapsBeforePassingTheWidth)
{
    GrTextLines store;
    // Each byte takes three characters, two digits and a blank. Two bytes use 6 of the 7 columns
    // and a third would need 9, so it starts a new line.
    for (unsigned char b : {0x00, 0x1F, 0xAB})
        store.PutHex(b, 7);
    EXPECT_EQ(LinesOf(store), (std::vector<std::string>{"00 1F ", "AB "}));
}

struct CharAtCase {
    const char* name;
    int tabSize;
    std::string line;
    int column;
    // 0 means that there is no character at the column.
    char shown;
};

// With a tab size of 4, "a\tb" has 'a' in column 0, the tab over columns 1 to 3 and 'b' in column
// 4. A column inside the tab reads as a blank.
const CharAtCase kCharAtCases[] = {
    {"colour byte takes no column", 8, "\x02xy", 0, 'x'},
    {"after the colour byte", 8, "\x02xy", 1, 'y'},
    {"inside a tab of size 4", 4, "a\tb", 2, ' '},
    {"after the tab", 4, "a\tb", 4, 'b'},
    {"beyond the end", 8, "ab", 2, 0},
    {"negative column in a leading tab", 8, "\tx", -1, ' '},
    {"negative column before a letter", 8, "x", -1, 0},
    {"empty line", 8, "", 0, 0},
};

TEST(GrTextLines, CharacterAtADisplayColumn)
{
    for (const CharAtCase& c : kCharAtCases) {
        SCOPED_TRACE(c.name);
        GrTextLines store;
        store.SetTabSize(c.tabSize);
        store.Append(c.line);
        EXPECT_EQ(store.CharAt(c.line, c.column), c.shown);
        EXPECT_EQ(store.CharAt(0, c.column), c.shown);
    }
}

TEST(GrTextLines, ExpandTabsAndTabSizeLimits)
{
    GrTextLines store;
    store.SetTabSize(4);
    EXPECT_EQ(store.ExpandTabs("a\tb"), "a   b");
    EXPECT_EQ(store.ExpandTabs("\t\x02x"), "    \x02x");
    store.SetTabSize(80);
    store.SetTabSize(0);
    // Both 80 and 0 are refused, and the earlier size stays in force.
    EXPECT_EQ(store.TabSize(), 4);
    store.SetTabSize(79);
    EXPECT_EQ(store.TabSize(), 79);
}

struct RangeCase {
    const char* name;
    std::vector<std::string> lines;
    int firstLine, firstColumn, lastLine, lastColumn;
    std::string text;
};

// Columns are display columns and the last one is excluded: 2 to 5 of "abcdefg" is "cde". A range
// within one line has no line end, but one over several lines puts CR LF after each of them, the
// last included. In "a\tb" the tab fills columns 1 to 7, so nine columns give 'a', seven blanks
// and 'b'.
const RangeCase kRangeCases[] = {
    {"part of one line", {"abcdefg"}, 0, 2, 0, 5, "cde"},
    {"over two lines", {"abc", "xyz"}, 0, 2, 1, 1, "c\r\nx\r\n"},
    {"switch bytes disappear", {"\x02xy"}, 0, 0, 0, 2, "xy"},
    {"tabs become blanks", {"a\tb"}, 0, 0, 0, 9, "a       b"},
    {"inner lines whole", {"ab", "\x01mid", "cd"}, 0, 1, 2, 1, "b\r\nmid\r\nc\r\n"},
    {"empty range", {"abc"}, 0, 1, 0, 1, ""},
};

TEST(GrTextLines, RangeText)
{
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        GrTextLines store;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (i > 0)
                store.NewLine(-1);
            store.Append(c.lines[i]);
        }
        // The old content must be replaced, not added to, even when the range is empty.
        std::string text = "old";
        EXPECT_EQ(store.GetRangeText(text, c.firstLine, c.firstColumn, c.lastLine, c.lastColumn),
                  static_cast<int>(c.text.size()));
        EXPECT_EQ(text, c.text);
    }
}

struct WordCase {
    const char* name;
    int column;
    int start;
    int end;
};

TEST(GrTextLines, WordAtAColumn)
{
    GrTextLines store;
    // The literal is split because "\x02b" would be read as the single hex escape 2B, not as a
    // colour byte followed by 'b'.
    store.Append("x = my_var2+\x02" "b");
    // The end is one past the word: "my_var2" covers columns 4 to 10, so it ends at 11. Off a
    // word, start and end both equal the given column. The colour byte takes no column, which puts
    // 'b' at 12, right after the plus at 11.
    const WordCase cases[] = {
        {"inside a word", 6, 4, 11},
        {"at its start", 4, 4, 11},
        {"on a blank", 1, 1, 1},
        {"on the plus", 11, 11, 11},
        {"word after a colour byte", 12, 12, 13},
        {"beyond the end", 40, 40, 40},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GetWordAt moves this variable back to the start of the word, so it works on a copy of
        // the constant case.
        int column = c.column;
        int end = -1;
        store.GetWordAt(0, column, end);
        EXPECT_EQ(column, c.start);
        EXPECT_EQ(end, c.end);
    }
}

}  // namespace
