// A lexer file written by the lexer editor's engine, read by the IDE's: the same colours, the same
// keywords with the same help, and the same colouring of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyntaxdefTestSupport.h"
#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "workbench/IdeLexer.h"
#include "workbench/LexerColours.h"
#include "workbench/SyntaxColouring.h"
#include "workbench/WordHelp.h"

namespace {

class EditorToIde : public SyntaxdefTest {};

TEST_F(EditorToIde, TheIdeReadsWhatTheEditorWrote)
{
    StartNewLexDefinition();
    SetBackground(7);
    // No two styles or sections in this definition share a colour number, so a value that the file
    // format or the IDE puts in the wrong field shows up as a wrong colour.
    SetSourceStyle(0, 0);
    SetNumberStyle(11, 1);
    SetSpecialCharsStyle(8, 0);
    SetStringStyle(12, 0);
    SetCharStyle(13, 1);
    SetCommentStyle(9, 0);
    SetSpecialChars("= ,#;");
    AddSection("opcodes", 1, 1, 1, 1);
    AddSection("registers", 4, 0, 1, 1);
    AddWord("opcodes", "MOV", "move|MOV A,Rn|MOV Rn,A", 0);
    AddWord("opcodes", "djnz", "decrement and jump", 0);
    AddWord("registers", "R0", "register 0", 0);
    AddWord("registers", "a", "accumulator", 0);
    ASSERT_EQ(SaveLexFile("edited.ini", 1, "MAIN"), 1);

    // The IDE's reader fills theIdeLexer and its keywords, while LexSettings() and the section
    // model still hold what the editor saved. The checks below can therefore compare both sides
    // directly.
    ASSERT_EQ(ReadLexerSections("edited.ini", 1, "MAIN"), 1);
    const LexMainValues& v = LexSettings();
    EXPECT_EQ(theIdeLexer.background, ColourFromNumber(v.SourceBackground));
    EXPECT_EQ(MakeColourIndex(theIdeLexer.numbers), ColourFromNumber(11) | kBoldBit);
    EXPECT_EQ(MakeColourIndex(theIdeLexer.characters), ColourFromNumber(13) | kBoldBit);
    EXPECT_EQ(theIdeLexer.comments.colour, ColourFromNumber(9));
    // The IDE adds a blank, CR, LF and tab to the five saved characters, which is why the blank
    // appears twice.
    EXPECT_EQ(theIdeLexer.specialChars, "= ,#; \r\n\t");
    EXPECT_EQ(theIdeLexer.commentLine, ";");
    EXPECT_EQ(theIdeLexer.commentLine2, ";");
    EXPECT_EQ(theIdeLexer.commentBlockStart, "");

    std::vector<std::string> sections;
    ListSections(sections);
    for (const std::string& section : sections) {
        SectionStyle style;
        ASSERT_TRUE(GetSectionStyle(section, style));
        for (const WordEntry& entry : ListSectionEntries(section)) {
            SCOPED_TRACE(entry.word);
            int length = static_cast<int>(entry.word.size());
            TextStyle found;
            ASSERT_EQ(FindKeyword(entry.word.c_str(), length, found), 1);
            EXPECT_EQ(found.colour, ColourFromNumber(style.colour));
            EXPECT_EQ(found.bold, style.bold);
            std::string word = entry.word;
            std::string help;
            ASSERT_EQ(FindKeywordHelp(word, help), 1);
            EXPECT_EQ(help, entry.help);
            EXPECT_EQ(WordHelpText(word, help), WordHelpText(entry.word, entry.help))
                << "the editor's help test shows what the IDE's word help shows";
        }
    }

    std::vector<TextBlock> blocks;
    ColourLine(0, "MOV a,#12 ;x", &blocks);
    // Blocks may share a start column, and only the last of such a run counts. With columns 0, 0
    // and 3 the first block is skipped and the other two are kept. The size test has to come
    // first, or blocks[b + 1] would be read past the end.
    std::vector<ColourIndex> shown;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (b + 1 == blocks.size() || blocks[b + 1].column != blocks[b].column)
            shown.push_back(blocks[b].colour);
    const ColourIndex opcode = ColourFromNumber(1) | kBoldBit;
    const ColourIndex reg = ColourFromNumber(4);
    const ColourIndex special = ColourFromNumber(8);
    const ColourIndex number = ColourFromNumber(11) | kBoldBit;
    const ColourIndex comment = ColourFromNumber(9);
    // The eight colours belong to MOV, blank, a, comma, #, 12, blank and ;x. The comma and # stay
    // separate blocks although their colour is the same, and the semicolon starts a comment
    // although it is also a special character.
    EXPECT_EQ(shown, (std::vector<ColourIndex>{opcode, special, reg, special, special, number, special, comment}));
}

}  // namespace
