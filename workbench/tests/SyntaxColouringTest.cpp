#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/IdeLexer.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/SyntaxColouring.h"

namespace {

// One colour number per kind of text, so that a colour tells the kind.
constexpr std::uint8_t kPlain = 1, kNumber = 2, kSpecial = 3, kString = 4, kChar = 5, kComment = 6, kKeyword = 7;

class SyntaxColouring : public WorkbenchTest {
protected:
    void SetUp() override
    {
        WorkbenchTest::SetUp();
        IdeLexerSettings& s = theIdeLexer;
        s.plain = {ColourFromNumber(kPlain), 0};
        s.numbers = {ColourFromNumber(kNumber), 0};
        s.special = {ColourFromNumber(kSpecial), 0};
        s.strings = {ColourFromNumber(kString), 0};
        s.characters = {ColourFromNumber(kChar), 0};
        s.comments = {ColourFromNumber(kComment), 0};
        SetIdeSpecialChars(kNewDefinitionSpecialChars);
        s.stringDelimiter = '"';
        s.charDelimiter = '\'';
        s.commentLine = ";";
        s.commentLine2 = "";
        AddKeyword("mov", "", kKeyword, 1);
    }

    // The kind of every character as drawn: the last block starting at or before it decides.
    // P plain, N number, S special, T string, H character, C comment, K keyword.
    static std::string Kinds(const std::vector<TextBlock>& blocks, std::size_t length)
    {
        std::string kinds(length, '?');
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::size_t end = b + 1 < blocks.size() ? static_cast<std::size_t>(blocks[b + 1].column) : length;
            for (auto column = static_cast<std::size_t>(blocks[b].column); column < end && column < length; ++column)
                kinds[column] = KindOf(blocks[b].colour);
        }
        return kinds;
    }

    static char KindOf(ColourIndex index)
    {
        const char letters[] = "?PNSTHCK";
        for (std::uint8_t n = kPlain; n <= kKeyword; ++n)
            if (RgbOfIndex(index) == ColourFromNumber(n))
                return letters[n];
        return '?';
    }
};

TEST_F(SyntaxColouring, ColoursEachKindOfText)
{
    struct Case {
        const char* name;
        unsigned stateIn;
        std::string line;
        std::string kinds;
        unsigned stateOut;
    };
    const Case cases[] = {
        {"the example line", 0, "mov a,#0FFh ;comment", "KKKSNSSNNNNSCCCCCCCC", 0},
        {"keyword in capitals", 0, "MOV R0", "KKKSPP", 0},
        {"block comment, first line", 0, "x /* start", "PSCCCCCCCC", kInBlockComment},
        {"block comment, middle line", kInBlockComment, "middle", "CCCCCC", kInBlockComment},
        {"block comment, last line", kInBlockComment, "end */ mov", "CCCCCCSKKK", 0},
        {"*/ in the first two columns", kInBlockComment, "*/ mov", "CCSKKK", 0},
        {"/**/ opens and closes", 0, "/**/ mov", "CCCCSKKK", 0},
        {"/*/ does not close", 0, "/*/ x", "CCCCC", kInBlockComment},
        {"a comment marker inside a block comment", kInBlockComment, "; */x", "CCCCP", 0},
        {"keyword inside a longer word", 0, "xmov mov", "PPPPSKKK", 0},
        {"keyword after an underscore", 0, "_mov", "PPPP", 0},
        {"keyword after a digit", 0, "1mov", "PPPP", 0},
        {"string", 0, "\"mov\" x", "TTTTTSP", 0},
        {"character literal", 0, "'a' mov", "HHHSKKK", 0},
        {"/* inside a string starts a block comment", 0, "\"a/*b\" mov", "TTCCCCCCCC", kInBlockComment},
        {"line comment inside a string", 0, "\"a;b\"", "TTCCC", 0},
        {"line comment inside a character literal", 0, "'a;'", "HHCC", 0},
        {"open string ends with the line", 0, "\"abc", "TTTT", 0},
        {"numbers", 0, "12 0x1Fzz 1.5", "NNSNNNNPPSNSN", 0},
        {"not numbers", 0, "12h3 h", "PPPPSP", 0},
        {"a point is special: 1.Ah is three tokens", 0, "1.Ah", "NSNN", 0},
        {"hex letters alone are a number", 0, "cafe", "NNNN", 0},
        {"h suffix before a special character", 0, "0FFh,x", "NNNNSP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextBlock> blocks;
        EXPECT_EQ(ColourLine(c.stateIn, c.line, &blocks), c.stateOut);
        EXPECT_EQ(Kinds(blocks, c.line.size()), c.kinds);
        EXPECT_EQ(ColourLine(c.stateIn, c.line, nullptr), c.stateOut) << "the state is followed without blocks";
    }
}

TEST_F(SyntaxColouring, BlocksOfTheExampleLine)
{
    const ColourIndex plain = MakeColourIndex(theIdeLexer.plain);
    const ColourIndex special = MakeColourIndex(theIdeLexer.special);
    const ColourIndex number = MakeColourIndex(theIdeLexer.numbers);
    const ColourIndex keyword = ColourFromNumber(kKeyword) | kBoldBit;
    const ColourIndex comment = MakeColourIndex(theIdeLexer.comments);
    std::vector<TextBlock> blocks;
    ColourLine(0, "mov a,#0FFh ;c", &blocks);
    const std::vector<TextBlock> expected = {
        {0, plain},  {0, keyword}, {3, plain},  {3, special}, {4, plain},  {4, number},  {5, plain},   {5, special},
        {6, plain},  {6, special}, {7, plain},  {7, number},  {11, plain}, {11, special}, {12, plain}, {12, comment},
    };
    EXPECT_EQ(blocks, expected);
    EXPECT_TRUE(IsBoldIndex(keyword));
}

TEST_F(SyntaxColouring, AKeywordNamedLikeAHexNumberIsAKeyword)
{
    AddKeyword("a", "", kKeyword, 0);
    std::vector<TextBlock> blocks;
    ColourLine(0, "mov a,#0FFh", &blocks);
    EXPECT_EQ(Kinds(blocks, 11), "KKKSKSSNNNN");
}

TEST_F(SyntaxColouring, EmptyLinesPassOnlyTheBlockComment)
{
    std::vector<TextBlock> blocks;
    EXPECT_EQ(ColourLine(kInBlockComment, "", &blocks), kInBlockComment);
    EXPECT_EQ(ColourLine(kInBlockComment | kInString, "", &blocks), kInBlockComment);
    EXPECT_EQ(ColourLine(kInLineComment, "", &blocks), 0u);
    EXPECT_TRUE(blocks.empty());
}

TEST_F(SyntaxColouring, LineCommentMarkers)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        const char* text;
        int length;
    };
    const Case cases[] = {
        {"first marker", ";", "//", "; x", 1},
        {"second marker", ";", "//", "// x", 2},
        {"empty first, second matches", "", ";", "; x", 1},
        {"both empty never match", "", "", "; x", 0},
        {"no marker at the start", ";", "//", "x ;", 0},
        {"marker longer than the text", "//", "", "/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        theIdeLexer.commentLine = c.first;
        theIdeLexer.commentLine2 = c.second;
        EXPECT_EQ(LineCommentAt(c.text), c.length);
    }
    theIdeLexer.commentLine = "";
    theIdeLexer.commentLine2 = ";";
    std::vector<TextBlock> blocks;
    ColourLine(0, "mov ;x", &blocks);
    EXPECT_EQ(Kinds(blocks, 6), "KKKSCC");
}

TEST_F(SyntaxColouring, ScanNumberTable)
{
    struct Case {
        const char* name;
        std::string text;  // the token and what follows it
        int tokenLength;
        bool isNumber;
        int numberLength;
    };
    const Case cases[] = {
        {"decimal", "12", 2, true, 2},
        {"h suffix at the end", "0FFh", 4, true, 4},
        {"h suffix before a blank", "0FFh x", 4, true, 4},
        {"h suffix before a special character", "12h;", 3, true, 3},
        {"h inside", "12h3", 4, false, 4},
        {"h alone", "h", 1, false, 1},
        {"h after a point", "1.h", 3, false, 3},
        {"point", "1.5", 3, true, 3},
        {"two points", "1..2", 4, false, 4},
        {"hex letter after a point", "1.Ah", 4, false, 4},
        {"point after a hex letter", "A.1", 3, false, 3},
        {"0x number", "0x1F", 4, true, 4},
        {"0x number shorter than its token", "0x1Fzz", 6, true, 4},
        {"0x with no digits", "0xg", 3, true, 2},
        {"0x alone is no number", "0x", 2, false, 2},
        {"hex letters alone", "add", 3, true, 3},
        {"other letter", "mov", 3, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int length = c.tokenLength;
        EXPECT_EQ(ScanNumber(c.text, length), c.isNumber);
        if (c.isNumber) {
            EXPECT_EQ(length, c.numberLength);
        }
    }
}

}  // namespace
