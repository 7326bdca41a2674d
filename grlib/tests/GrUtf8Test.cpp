// Text bytes read as characters: UTF-8 where the bytes are valid UTF-8, Latin-1 byte by byte
// elsewhere, and the display columns, tab stops and search positions of the text panes that follow.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "grlib/GrScrollModel.h"
#include "grlib/GrTextLines.h"
#include "grlib/GrUtf8.h"

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<char32_t> characters;  // what a reader sees, one entry per display column
    std::string utf8;                  // the same text as valid UTF-8
};
const DecodeCase kDecodeCases[] = {
    {"plain ASCII", "x = 1;", {'x', ' ', '=', ' ', '1', ';'}, "x = 1;"},
    {"valid two-, three- and four-byte characters", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80",
     {0xE4, 0x20AC, 0x1F600}, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"invalid bytes mixed in: each is its Latin-1 character", "a\xE4" "b\xC3\xA4" "c\xFF",
     {'a', 0xE4, 'b', 0xE4, 'c', 0xFF}, "a\xC3\xA4" "b\xC3\xA4" "c\xC3\xBF"},
    {"a stray continuation byte", "\xA9x", {0xA9, 'x'}, "\xC2\xA9x"},
    {"a truncated sequence at the end of the line", "x\xE2\x82", {'x', 0xE2, 0x82}, "x\xC3\xA2\xC2\x82"},
    {"a lead byte followed by ASCII", "\xE2(a", {0xE2, '(', 'a'}, "\xC3\xA2(a"},
    {"an overlong form is no UTF-8", "\xC0\xAF", {0xC0, 0xAF}, "\xC3\x80\xC2\xAF"},
    {"a surrogate is no UTF-8", "\xED\xA0\x80", {0xED, 0xA0, 0x80}, "\xC3\xAD\xC2\xA0\xC2\x80"},
    {"above U+10FFFF is no UTF-8", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80},
     "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
};

TEST(GrUtf8, ReadsValidSequencesAsUtf8AndEveryOtherByteAsLatin1)
{
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> read;
        for (std::size_t at = 0; at < c.bytes.size();) {
            const GrChar character = GrDecodeChar(c.bytes, at);
            ASSERT_GE(character.byteCount, 1);
            read.push_back(character.code);
            at += static_cast<std::size_t>(character.byteCount);
        }
        EXPECT_EQ(read, c.characters);
        EXPECT_EQ(GrCharCount(c.bytes), static_cast<int>(c.characters.size()));
        EXPECT_EQ(GrToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(GrCharOffset(c.bytes, static_cast<int>(c.characters.size())), c.bytes.size());
    }
    EXPECT_EQ(GrDecodeChar("ab", 2).byteCount, 0) << "nothing at the end";
}

// A source line as the source pane and VIEW hold it: the search finds the word at its display
// column, the runs cover one column per character, and a tab after a character of several bytes
// still stops at the tab size.
struct ColumnCase {
    const char* name;
    std::string line;
    const char* word;
    int wordColumn;  // -1: not found
    int columns;     // display columns of the whole line
};
const ColumnCase kColumnCases[] = {
    {"plain ASCII", "// size end", "end", 8, 11},
    {"UTF-8 comment", "// Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC end", "end", 11, 14},
    {"the same in Latin-1 bytes", "// Gr\xF6\xDF" "e \xA4 end", "end", 11, 14},
    {"a UTF-8 word is found by its characters", "x \xE2\x82\xAC" "5", "\xE2\x82\xAC" "5", 2, 4},
    {"invalid bytes mixed into UTF-8", "\xC3\xA4\xFF\xC3\xA4 end", "end", 4, 7},
    {"a truncated sequence at the line end", "end \xE2\x82", "end", 0, 5},  // 0x82 is a control: no column
    {"a tab after a character of several bytes", "\xC3\xA4\tend", "end", 8, 11},
    {"a Latin-1 byte never matches its UTF-8 form", "Gr\xF6\xDF" "e", "Gr\xC3\xB6", -1, 5},
};

TEST(GrUtf8, ColumnsOfTextPanesCountCharacters)
{
    for (const ColumnCase& c : kColumnCases) {
        SCOPED_TRACE(c.name);
        GrTextLines store;
        store.Append(c.line);
        GrScrollModel model(&store);
        model.Resize(80, 10);
        int runColumns = 0;
        for (const GrTextRun& run : model.LineRuns(0, 0, 80))
            runColumns = run.column + run.Cells();
        EXPECT_EQ(runColumns, c.columns);
        std::string shown;
        store.GetRangeText(shown, 0, 0, 0, INT_MAX);
        EXPECT_EQ(GrCharCount(shown), c.columns);

        const bool found = model.FindString(c.word, true, true);
        EXPECT_EQ(found, c.wordColumn >= 0);
        if (!found)
            continue;
        EXPECT_EQ(model.Anchor(), (GrCell{c.wordColumn, 0}));
        EXPECT_EQ(model.SelectedText(), c.word);
        EXPECT_EQ(store.CharAt(0, c.wordColumn), c.word[0]);
    }
}

TEST(GrUtf8, ExpandedTabsStopAtCharacterColumns)
{
    GrTextLines store;
    store.SetTabSize(4);
    EXPECT_EQ(store.ExpandTabs("\xE2\x82\xAC\tx"), "\xE2\x82\xAC   x");
    EXPECT_EQ(store.ExpandTabs("\xA4\tx"), "\xA4   x") << "a Latin-1 byte is one column too";
}

}  // namespace
