/*
 * Checks that a tool's raw bytes, cut into pieces at any point, become the text a user should see.
 * Each Feed returns a change that first erases characters already shown and then adds text, and
 * Flush gives out what the decoder still holds when the run ends. The helper applies these changes
 * in order to one string, so its callers compare only the final text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/ToolOutput.h"

namespace {

// What the output window shows after `shownBefore` when the tool's bytes come in `pieces`.
std::string Shown(const std::string& shownBefore, const std::vector<std::string>& pieces)
{
    ToolOutputDecoder decoder;
    std::string shown = shownBefore;
    for (const std::string& piece : pieces)
        ApplyOutputChange(shown, decoder.Feed(piece));
    // Feed keeps back a sequence that may still be completed, so the E2 82 at the end of a run
    // reaches the text only through this call.
    ApplyOutputChange(shown, decoder.Flush());
    return shown;
}

TEST(ToolOutput, ShowsPiecesAsTheWindowDoes)
{
    struct Case {
        const char* name;
        std::string shownBefore;
        std::vector<std::string> pieces;
        std::string expected;
    };
    // In the third case the first backspace takes the x, the other three take b, a and the newline
    // from the shown text, and Z lands after cmd. Literals are split before letters such as b and
    // e because a hex escape would swallow them as further digits.
    const Case cases[] = {
        {"backspace inside one piece", "", {"abc\bd"}, "abd"},
        {"backspace at the start of a later piece", "", {"abc", "\bd"}, "abd"},
        {"backspaces past the piece reach the shown text", "cmd\n", {"ab", "x\b\b\b\bZ"}, "cmdZ"},
        {"more backspaces than text", "ab", {"\b\b\b\bc"}, "c"},
        {"a backspace removes a whole UTF-8 character", "", {"gr\xC3\xBC\xC3\x9F\be"}, "gr\xC3\xBC" "e"},
        {"a backspace removes a whole shown character", "\xE2\x82\xAC", {"\b!"}, "!"},
        {"UTF-8 split after its lead byte", "", {"a\xC3", "\xBC" "b"}, "a\xC3\xBC" "b"},
        {"three-byte sequence split twice", "", {"\xE2", "\x82", "\xAC"}, "\xE2\x82\xAC"},
        {"four-byte sequence split", "", {"\xF0\x9F", "\x98\x80!"}, "\xF0\x9F\x98\x80!"},
        {"Windows-1252 bytes show as Latin-1", "", {"caf\xE9 \x80"}, "caf\xC3\xA9 \xC2\x80"},
        {"a lead byte followed by no continuation", "", {"\xC3" "A"}, "\xC3\x83" "A"},
        {"an unfinished sequence at the end of the run", "", {"x\xE2\x82"}, "x\xC3\xA2\xC2\x82"},
        {"overlong form is not UTF-8", "", {"\xC0\xAF"}, "\xC3\x80\xC2\xAF"},
        {"surrogate is not UTF-8", "", {"\xED\xA0\x80"}, "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"carriage returns are dropped", "", {"one\r\ntwo\r", "\nthree"}, "one\ntwo\nthree"},
        {"a backspace after a held sequence", "", {"a\xC3", "\b"}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.shownBefore, c.pieces), c.expected);
    }
}

TEST(ToolOutput, ChangesNameErasuresBeforeTheText)
{
    ToolOutputDecoder decoder;
    EXPECT_EQ(decoder.Feed("\b\bab\b"), (OutputChange{2, "a"}));
    // The first backspace cancels the x of the same piece; the second finds nothing left there and
    // becomes the one erasure.
    EXPECT_EQ(decoder.Feed("x\b\by"), (OutputChange{1, "y"}));
    EXPECT_EQ(decoder.Feed("\xE2\x82"), (OutputChange{0, ""}));
    // Reset drops the held E2 82, so the AC that follows stands alone as U+00AC instead of
    // completing a euro sign.
    decoder.Reset();
    EXPECT_EQ(decoder.Feed("\xAC"), (OutputChange{0, "\xC2\xAC"}));
    EXPECT_EQ(decoder.Flush(), (OutputChange{}));
}

TEST(ToolOutput, EveryByteSplitGivesTheSameText)
{
    const std::string bytes = "Line3(bad.c): \xE2\x9C\x97 unde\bfined \xC3\xA9\x80\r\nend\b\b\bEND\n";
    const std::string whole = Shown("", {bytes});
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(Shown("", {bytes.substr(0, cut), bytes.substr(cut)}), whole);
    }
    std::vector<std::string> singles;
    for (char c : bytes)
        singles.emplace_back(1, c);
    EXPECT_EQ(Shown("", singles), whole);
}

}  // namespace
