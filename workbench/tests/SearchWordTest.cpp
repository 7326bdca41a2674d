/*
 * Checks the editor's two ways of searching and the text helpers below them. SearchWord carries a
 * SearchPosition from call to call, so repeated calls step through the matches and wrap.
 * FindNextWrapping leaves the matching to a callback and decides only which stretches of the text
 * are looked in, and in which order. Both report a miss as a message, which the WorkbenchTest
 * fixture collects in ui. The encoding tests cover the step from a typed UTF-8 word to the
 * Windows-1252 bytes that a byte search can find.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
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

    // Kept across the calls of one test, so a second Search goes on where the first stopped.
    SearchPosition position;
};

constexpr TextPoint kMiss{-1, -1};

TEST(SearchText, LinesAndOffsets)
{
    // A CR LF pair, a lone LF and a lone CR each end one line, which gives four lines starting at
    // offsets 0, 4, 7 and 10.
    const std::string text = "ab\r\ncd\nef\rg";
    EXPECT_EQ(TextLineCount(text), 4);
    EXPECT_EQ(TextLineCount(""), 1);
    // A line end at the very end opens one more, empty line.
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
    // Offset 1 is already past the first "mov", so the match is "MOV" at 6. From 7 nothing is left
    // below and the search wraps to 0.
    EXPECT_EQ(FindNoCaseWrapping("mov A\nMOV b", "mov", 1), 6u);
    EXPECT_EQ(FindNoCaseWrapping("mov A\nMOV b", "mov", 7), 0u);
    EXPECT_EQ(FindNoCaseWrapping("abc", "abcd", 0), std::string::npos);
    EXPECT_EQ(FindNoCaseWrapping("abc", "", 0), std::string::npos);
    // A start at the text's end is allowed and goes straight to the wrap.
    EXPECT_EQ(FindNoCaseWrapping("abc", "C", 3), 2u);
}

TEST_F(SearchWordCommand, AWordThatOccursOnceIsFoundEveryTime)
{
    // The "loop" at column 2 lacks the 2 and is passed over. Later calls start behind the match at
    // 17 and have to wrap back to the same place.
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
    // The literals are split before "e" and "5" because a \x escape takes in each hex digit that
    // follows: "\x9Fe" would be a single, too large escape.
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
        // Filled beforehand to show that a failed conversion leaves the output alone, while an
        // empty word succeeds and empties it.
        std::string bytes = "unchanged";
        EXPECT_EQ(EncodeWindows1252(c.utf8, bytes), c.encodes);
        EXPECT_EQ(bytes, c.encodes ? c.bytes : std::string("unchanged"));
    }
}

TEST(SearchWordEncoding, AnEncodedWordFindsItsBytesInAWindows1252Text)
{
    // The first word starts at offset 2 and the second at 17. The search from 3 is already inside
    // the first one, so it finds the second.
    const std::string text = "; Gr\xFC\xDF" "e an \x80 und gr\xFC\xDF" "e\n";
    std::string word;
    ASSERT_TRUE(EncodeWindows1252("gr\xC3\xBC\xC3\x9F" "e", word));
    EXPECT_EQ(FindNoCaseWrapping(text, word, 0), 2u);
    EXPECT_EQ(FindNoCaseWrapping(text, word, 3), 17u);
}

}  // namespace

namespace {

// Find Next over "ab AB ab" (offsets 0, 3, 6) with a matcher that records each stretch looked in.
class FindNextWrappingTest : public WorkbenchTest {
protected:
    std::optional<TextRange> Find(const FindOptions& options, std::size_t selectionStart, std::size_t selectionEnd)
    {
        looked.clear();
        return FindNextWrapping(options, selectionStart, selectionEnd, kText.size(),
                                [this, &options](std::size_t from, std::size_t to) -> std::optional<TextRange> {
                                    looked.push_back({from, to});
                                    // The order of the two ends gives the direction: {2, 8} looks
                                    // down and {6, 0} looks up. Equal ends hold no match either
                                    // way.
                                    const bool down = from <= to;
                                    for (std::size_t at : down ? kDown : kUp) {
                                        const std::size_t end = at + options.text.size();
                                        const bool inside = down ? at >= from && end <= to : at >= to && end <= from;
                                        // This comparison respects case, so the "AB" at 3 is
                                        // skipped when "ab" is wanted.
                                        if (inside && kText.compare(at, options.text.size(), options.text) == 0)
                                            return TextRange{at, end};
                                    }
                                    return std::nullopt;
                                });
    }

    const std::string kText = "ab AB ab";
    const std::vector<std::size_t> kDown{0, 3, 6};
    const std::vector<std::size_t> kUp{6, 3, 0};
    std::vector<std::pair<std::size_t, std::size_t>> looked;
};

TEST_F(FindNextWrappingTest, LooksOnFromTheSelectionThenWrapsOnce)
{
    using Looked = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        const char* name;
        bool down;
        std::size_t selectionStart, selectionEnd;
        std::optional<TextRange> found;
        Looked looked;
    };
    // Looking starts at the selection's far end in the search direction, so the selected match is
    // not found again. If that stretch has nothing, the whole text follows: {8, 8} and then {0,
    // 8}.
    const Case cases[] = {
        {"down from the selection's end", true, 0, 2, TextRange{6, 8}, {{2, 8}}},
        {"down past the last: from the top", true, 6, 8, TextRange{0, 2}, {{8, 8}, {0, 8}}},
        {"up from the selection's start", false, 6, 8, TextRange{0, 2}, {{6, 0}}},
        {"up past the first: from the end", false, 0, 2, TextRange{6, 8}, {{0, 0}, {8, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FindOptions options;
        options.text = "ab";
        options.down = c.down;
        EXPECT_EQ(Find(options, c.selectionStart, c.selectionEnd), c.found);
        EXPECT_EQ(looked, c.looked);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FindNextWrappingTest, NothingFoundIsSaid)
{
    FindOptions options;
    options.text = "zz";
    EXPECT_EQ(Find(options, 3, 3), std::nullopt);
    // First the rest of the text, then all of it once; there is no third try.
    EXPECT_EQ(looked.size(), 2u);
    options.text.clear();
    EXPECT_EQ(Find(options, 3, 3), std::nullopt);
    EXPECT_TRUE(looked.empty()) << "an empty text is not looked for";
    // The empty text is reported too, although the matcher was not called for it.
    EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Cannot find string  zz", "Cannot find string  "}));
}

}  // namespace
