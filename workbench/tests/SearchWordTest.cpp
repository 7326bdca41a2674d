#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/SearchWord.h"

namespace {

class SearchWordCommand : public WorkbenchTest {
protected:
    // Runs the command `times` times; the match starts, {-1, -1} for a miss.
    std::vector<TextPoint> Search(const std::string& text, const std::string& word, int times)
    {
        std::vector<TextPoint> found;
        for (int i = 0; i < times; ++i) {
            TextPoint start;
            found.push_back(SearchWord(position, text, word, start) ? start : TextPoint{-1, -1});
        }
        return found;
    }

    SearchPosition position;
};

constexpr TextPoint kMiss{-1, -1};

TEST(SearchText, LinesAndOffsets)
{
    const std::string text = "ab\r\ncd\nef\rg";
    EXPECT_EQ(TextLineCount(text), 4);
    EXPECT_EQ(TextLineCount(""), 1);
    EXPECT_EQ(TextLineCount("x\n"), 2);
    struct Case {
        TextPoint point;
        std::size_t offset;
    };
    const Case cases[] = {{{0, 0}, 0}, {{0, 2}, 2}, {{1, 0}, 4}, {{1, 1}, 5}, {{2, 2}, 9}, {{3, 1}, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(OffsetOfPoint(text, c.point), c.offset);
        EXPECT_EQ(PointOfOffset(text, c.offset), c.point);
    }
    EXPECT_EQ(OffsetOfPoint(text, {0, 9}), 2u) << "a column stops at the line end";
    EXPECT_EQ(OffsetOfPoint(text, {9, 0}), text.size());
}

TEST(SearchText, FindsWithoutCaseAndWraps)
{
    EXPECT_EQ(FindNoCaseWrapping("mov A\nMOV b", "mov", 1), 6u);
    EXPECT_EQ(FindNoCaseWrapping("mov A\nMOV b", "mov", 7), 0u);
    EXPECT_EQ(FindNoCaseWrapping("abc", "abcd", 0), std::string::npos);
    EXPECT_EQ(FindNoCaseWrapping("abc", "", 0), std::string::npos);
    EXPECT_EQ(FindNoCaseWrapping("abc", "C", 3), 2u);
}

TEST_F(SearchWordCommand, AWordThatOccursOnceIsFoundEveryTime)
{
    EXPECT_EQ(Search("  loop: djnz r7, Loop2\n", "LOOP2", 3), (std::vector<TextPoint>{{0, 17}, {0, 17}, {0, 17}}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SearchWordCommand, GoesOnFromTheLastMatchAndWraps)
{
    EXPECT_EQ(Search("mov a\nx mov\nMov", "mov", 4), (std::vector<TextPoint>{{0, 0}, {1, 2}, {2, 0}, {0, 0}}));
}

TEST_F(SearchWordCommand, AMissingWordIsReportedEveryTime)
{
    EXPECT_EQ(Search("mov a\n", "jmp", 2), (std::vector<TextPoint>{kMiss, kMiss}));
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Cannot find string  jmp", "Cannot find string  jmp"}));
    EXPECT_EQ(position.point.line, 2);
    EXPECT_EQ(Search("mov a\nmov b", "mov", 1), (std::vector<TextPoint>{{0, 0}}))
        << "after a miss the search starts from the top";
}

TEST_F(SearchWordCommand, ANewWordStartsFromTheTop)
{
    Search("ab\nab\nAB", "ab", 2);
    EXPECT_EQ(Search("ab\nab\nAB", "AB", 1), (std::vector<TextPoint>{{0, 0}})) << "the last word compares with case";
    EXPECT_EQ(position.lastWord, "AB");
}

}  // namespace

namespace {

struct EncodeCase {
    const char* name;
    std::string utf8;
    bool encodes;
    std::string bytes;
};

TEST(SearchWordEncoding, TypedWordsBecomeWindows1252Bytes)
{
    const EncodeCase cases[] = {
        {"ASCII stays", "mov", true, "mov"},
        {"Latin-1 letters", "Gr\xC3\xBC\xC3\x9F" "e", true, "Gr\xFC\xDF" "e"},
        {"euro sign from the 0x80 row", "\xE2\x82\xAC" "5", true, "\x80" "5"},
        {"last byte of the row", "\xC5\xB8", true, "\x9F"},
        {"no such character in the code page", "\xE2\x86\x92", false, ""},
        {"broken UTF-8", "a\xC3", false, ""},
        {"empty word", "", true, ""},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "unchanged";
        EXPECT_EQ(EncodeWindows1252(c.utf8, bytes), c.encodes);
        EXPECT_EQ(bytes, c.encodes ? c.bytes : std::string("unchanged"));
    }
}

TEST(SearchWordEncoding, AnEncodedWordFindsItsBytesInAWindows1252Text)
{
    const std::string text = "; Gr\xFC\xDF" "e an \x80 und gr\xFC\xDF" "e\n";
    std::string word;
    ASSERT_TRUE(EncodeWindows1252("gr\xC3\xBC\xC3\x9F" "e", word));
    EXPECT_EQ(FindNoCaseWrapping(text, word, 0), 2u);
    EXPECT_EQ(FindNoCaseWrapping(text, word, 3), 17u);
}

}  // namespace
