/*
 * Tests a cursor-style text parser that hands out characters, tokens, quoted names and numbers.
 * Each read moves the position past what it took, and String shows the remaining text, which most
 * tables compare after a read. Number readers return a positive count on success, 0 when there is
 * no number and a negative code for a refused one. On failure they leave the output value and the
 * word unread, so a caller can try another reading at the same place.
 */
#include "grlib/GrParser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

struct TokenCase {
    const char* name;
    const char* text;
    const char* delimiters;  // null: the default set
    bool quoted;
    const char* token;
    const char* rest;
};

// Leading white space is skipped first, whatever the delimiters are. The delimiter that ends a
// token stays unread, which is why a comma straight after blanks gives an empty token. A quoted
// token does consume its closing quote, and within the quotes a doubled quote stands for one. Four
// quotes in a row are thus an opening quote, one literal quote and a closing quote.
const TokenCase kTokenCases[] = {
    {"blanks only give an empty token at the end", "   ", nullptr, false, "", ""},
    {"default delimiters stop at a blank", "  dump 100", nullptr, false, "dump", " 100"},
    {"tab and CR end a token", "ab\tc\r\n", nullptr, false, "ab", "\tc\r\n"},
    {"vertical tab is skipped before but ends no token", "\v\fab\vcd e", nullptr, false, "ab\vcd", " e"},
    {"comma as the only delimiter keeps blanks", "  a b,c", ",", false, "a b", ",c"},
    {"a delimiter right after white space gives an empty token", "  ,x", ",", false, "", ",x"},
    {"high bytes are token characters", "\xE4\xF6 x", nullptr, false, "\xE4\xF6", " x"},
    {"quoted token keeps blanks", "\"a b\" c", nullptr, true, "a b", " c"},
    {"unclosed quote runs to the end", "\"abc", nullptr, true, "abc", ""},
    {"empty quotes give an empty token", "  \"\" x", nullptr, true, "", " x"},
    {"unquoted word falls back to a token", "x y", nullptr, true, "x", " y"},
    {"quoted token at the end of a blank text", "   ", nullptr, true, "", ""},
    {"a doubled quote inside quotes is one quote", "\"a\"\"b\" c", nullptr, true, "a\"b", " c"},
    {"a name of one quote", "\"\"\"\"", nullptr, true, "\"", ""},
    {"doubled quotes around a bracket", "\"x\"\")][go]\" 1", nullptr, true, "x\")][go]", " 1"},
    {"a quote inside an unquoted word is text", "a\"b c", nullptr, true, "a\"b", " c"},
};

TEST(GrParser, QuotedNamesComeBackWhole)
{
    // GrQuoted and GetQuotedToken must be inverses. The names include quotes at the start, at the
    // end and next to brackets, where a reader that stops at the first quote would break off
    // early. The word appended after each name shows that reading stops at the closing quote.
    const char* const names[] = {"", "plain", "two words", "a\"b", "\"", "\"\"", "end\"", "\"start",
                                 "x\")][go][(\"", "tab\there", "new\nline"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string text = GrQuoted(name) + " next";
        GrParser parser(text.c_str());
        EXPECT_EQ(parser.GetQuotedToken(), name);
        EXPECT_STREQ(parser.String(), " next");
    }
}

TEST(GrParser, TokensAndQuotedTokens)
{
    for (const TokenCase& c : kTokenCases) {
        SCOPED_TRACE(c.name);
        GrParser parser(c.text);
        std::string token = c.quoted ? parser.GetQuotedToken() : parser.GetToken(c.delimiters);
        EXPECT_EQ(token, c.token);
        EXPECT_STREQ(parser.String(), c.rest);
    }
}

TEST(GrParser, CharactersAtTheEndStayAtTheEnd)
{
    GrParser parser("a");
    EXPECT_FALSE(parser.IsEmpty());
    EXPECT_EQ(parser.PeekChar(), 'a');
    EXPECT_FALSE(parser.GetChar('b'));
    EXPECT_TRUE(parser.GetChar('a'));
    EXPECT_TRUE(parser.IsEmpty());
    EXPECT_EQ(parser.GetChar(), '\0');
    EXPECT_EQ(parser.GetChar(), '\0');
    // Asking for the terminator must fail. A match would count as a character taken and move the
    // position past the end of the text.
    EXPECT_FALSE(parser.GetChar('\0'));
    EXPECT_TRUE(parser.IsEmpty());
}

TEST(GrParser, CharacterTestSkipsNoWhiteSpace)
{
    GrParser parser(" x");
    // A failed test does not move the position, so the blank is still there for the next read.
    EXPECT_FALSE(parser.GetChar('x'));
    EXPECT_EQ(parser.GetChar(), ' ');
    EXPECT_TRUE(parser.GetChar('x'));
}

TEST(GrParser, CopiesShareTheTextAndKeepTheirOwnPosition)
{
    GrParser parser("one two");
    GrParser copy = parser;
    EXPECT_EQ(parser.GetToken(), "one");
    EXPECT_EQ(copy.GetToken(), "one");
    // Assignment takes over the position as well: both parsers now stand after the first word.
    // Reading the second word through the copy must not move the original.
    copy = parser;
    EXPECT_EQ(copy.GetToken(), "two");
    EXPECT_STREQ(parser.String(), " two");
}

// The result counts digits only: a prefix such as $ or 0x and a suffix such as h or a point are
// consumed but not counted. Leading zeros do count, so 0ABh gives 3.
struct NumberCase {
    const char* name;
    const char* text;
    int radix;
    bool leadingDigitRequired;
    int result;          // digits taken, 0 no number, -26 illegal digit
    unsigned value;      // when result > 0
    const char* rest;
};

// A prefix or suffix overrides the radix passed in: 12 followed by a point is decimal 12 even in
// radix 16, and 1Fh is hex in radix 10. Without either, the radix applies but is not used to check
// decimal digits, so 19 in radix 8 gives 1 * 8 + 9 = 17. Hex letters in a decimal number are
// refused with -26 if it starts with a digit, as in 1A with a point, while AB with a point is
// simply no number. A dollar sign and a point contradict each other and also give -26.
const NumberCase kNumberCases[] = {
    {"plain digits take the radix", "12", 16, false, 2, 0x12, ""},
    {"point makes decimal in radix 16", "12.", 16, false, 2, 12, ""},
    {"point in radix 10 is consumed", "12. x", 10, false, 2, 12, " x"},
    {"h suffix makes hex in radix 10", "1Fh", 10, false, 2, 0x1F, ""},
    {"upper-case H suffix", "20H,", 10, true, 2, 0x20, ","},
    {"dollar prefix", "$1F", 10, true, 2, 0x1F, ""},
    {"0x prefix", "0x1F ", 10, true, 2, 0x1F, " "},
    {"0X prefix", "0Xff", 10, true, 2, 0xFF, ""},
    {"hex digit in a decimal radix", "1F", 10, false, -26, 0, "1F"},
    {"hex word without leading digit rule", "AB", 16, false, 2, 0xAB, ""},
    {"hex word with leading digit rule", "AB", 16, true, 0, 0, "AB"},
    {"hex word with a point is no number", "AB.", 16, false, 0, 0, "AB."},
    {"dollar number with a point", "$12.", 16, false, -26, 0, "$12."},
    {"0x alone", "0x", 16, false, 0, 0, "0x"},
    {"dollar alone", "$", 16, false, 0, 0, "$"},
    {"dollar before a non-digit", "  $g", 16, false, 0, 0, "$g"},
    {"h then point leaves the point", "12h.", 10, false, 2, 0x12, "."},
    {"digits are not checked against the radix", "19", 8, false, 2, 17, ""},
    {"white space is skipped first", " \t 7", 10, true, 1, 7, ""},
    {"a number past 32 bits is refused, never wrapped", "100000000", 16, false, -29, 0, "100000000"},
    {"largest value", "FFFFFFFF", 16, false, 8, 0xFFFFFFFFu, ""},
    {"word that is not a number", "xyz", 16, false, 0, 0, "xyz"},
    {"empty text", "", 10, false, 0, 0, ""},
    {"a point alone is no number", ".", 16, false, 0, 0, "."},
    {"letters beyond F end the number", "12G", 16, false, 2, 0x12, "G"},
    {"hex digits before an h suffix in radix 10", "0ABh", 10, true, 3, 0xAB, ""},
    {"decimal suffix with hex digits from a leading digit", "1A.", 16, false, -26, 0, "1A."},
};

TEST(GrParser, UnsignedNumbers)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        GrParser parser(c.text);
        // The odd starting value shows whether a failed read wrote to the output. White space in
        // front is skipped even then, so the rest of a failed read may begin after the blanks.
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(parser.GetUINT(&value, c.radix, c.leadingDigitRequired), c.result);
        EXPECT_EQ(value, c.result > 0 ? c.value : 0xDEADBEEF);
        EXPECT_STREQ(parser.String(), c.rest);
    }
}

// A number never wraps: one past the range its reader was asked for is refused (-29) and left
// unread, not taken as its low bits.
TEST(GrParser, NumbersPastTheirRangeAreRefused)
{
    struct Case {
        const char* text;
        int radix;
        uint64_t maximum;
        int result;
        uint64_t value;
    };
    // The maximum itself is allowed: 99 passes with a maximum of 99 and 100 does not. Wrapping
    // would hide some of these errors, since 4294967297 is 2 to the power 32 plus 1 and its low 32
    // bits are just 1. The hex number of 17 digits is 2 to the power 64, so the check must also
    // hold when the number exceeds the 64-bit type that collects it.
    const Case cases[] = {
        {"FFFFFFFF", 16, UINT32_MAX, 8, 0xFFFFFFFFu},
        {"100000000", 16, UINT32_MAX, -29, 0},
        {"100000001", 16, UINT32_MAX, -29, 0},
        {"4294967297.", 16, UINT32_MAX, -29, 0},
        {"4294967296", 10, UINT64_MAX, 10, 4294967296u},
        {"FFFFFFFFFFFFFFFF", 16, UINT64_MAX, 16, UINT64_MAX},
        {"10000000000000000", 16, UINT64_MAX, -29, 0},   // beyond 64 bits
        {"18446744073709551616", 10, UINT64_MAX, -29, 0},
        {"8000000000000000", 16, INT64_MAX, -29, 0},
        {"100", 10, 99, -29, 0},
        {"99", 10, 99, 2, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GrParser parser(c.text);
        uint64_t value = 7;
        EXPECT_EQ(parser.GetUnsigned(&value, c.maximum, c.radix, false), c.result);
        EXPECT_EQ(value, c.result > 0 ? c.value : 7u);
        EXPECT_STREQ(parser.String(), c.result > 0 ? "" : c.text);
        // GetUINT must agree with GetUnsigned limited to 32 bits, in result, value and position.
        if (c.maximum == UINT32_MAX) {
            GrParser narrow(c.text);
            unsigned number = 7;
            EXPECT_EQ(narrow.GetUINT(&number, c.radix, false), c.result);
            EXPECT_EQ(number, c.result > 0 ? c.value : 7u);
        }
    }
    struct IntegerRange {
        const char* text;
        int result;
        int value;
    };
    // The sign is counted in the result, so -2147483648 gives 11 for ten digits and a minus. Its
    // magnitude is one more than the largest positive int, so the limit depends on the sign:
    // 2147483648 is refused without the minus. Both values in the last row would wrap to 1.
    const IntegerRange integers[] = {
        {"2147483647", 10, 2147483647},  {"-2147483648", 11, INT32_MIN},
        {"2147483648", -29, 0},          {"-2147483649", -29, 0},
        {"4294967297", -29, 0},          {"-4294967295", -29, 0},
    };
    for (const IntegerRange& c : integers) {
        SCOPED_TRACE(c.text);
        GrParser parser(c.text);
        int value = 7;
        EXPECT_EQ(parser.GetInteger(&value, 10, false), c.result);
        EXPECT_EQ(value, c.result > 0 ? c.value : 7);
        EXPECT_STREQ(parser.String(), c.result > 0 ? "" : c.text);
    }
}

// Where a name may stand, a word whose digits make a number past the range but which goes on
// with a name character is no number at all: the word is left whole to be read as a name. One
// that ends after its digits (or goes on with an operator) is still too large.
TEST(GrParser, ANumberTooLargeThatGoesOnAsANameIsNoNumber)
{
    struct Case {
        const char* text;
        int result;             // where a name may follow
        int resultWithout;      // where only a number may stand
        const char* rest;       // left after a read where a name may follow
    };
    // The words begin with hex digits, and what follows the digits decides. In decadeaccessed the
    // ten digits decadeacce exceed 32 bits and the s continues the word, so it is a name. The
    // characters _, $, ? and # continue a name too, whereas a plus sign, a blank or the end of the
    // text does not. The word deadbeef has eight digits and fits, so the number is returned and
    // _count is left over.
    const Case cases[] = {
        {"deadbeefcafe_count", 0, -29, "deadbeefcafe_count"},
        {"cafe12345x", 0, -29, "cafe12345x"},
        {"decadeaccessed", 0, -29, "decadeaccessed"},
        {"a1234567890$", 0, -29, "a1234567890$"},
        {"a1234567890?", 0, -29, "a1234567890?"},
        {"123456789012#x", 0, -29, "123456789012#x"},
        {"deadbeefcafeh_x", 0, -29, "deadbeefcafeh_x"}, // after the suffix
        {"a1234567890", -29, -29, "a1234567890"},      // ends there
        {"deadbeefcafe+1", -29, -29, "deadbeefcafe+1"},
        {"deadbeefcafe 1", -29, -29, "deadbeefcafe 1"},
        {"deadbeef_count", 8, 8, "_count"},            // in range: the caller decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GrParser parser(c.text);
        uint64_t value = 7;
        // The last argument says that a name may stand here. The second parser below omits it, and
        // the same oversized word is then an error.
        EXPECT_EQ(parser.GetUnsigned(&value, UINT32_MAX, 16, false, true), c.result);
        EXPECT_STREQ(parser.String(), c.rest);
        GrParser only(c.text);
        EXPECT_EQ(only.GetUnsigned(&value, UINT32_MAX, 16, false), c.resultWithout);
    }
}

// As with the other signed reads, the minus adds one to the result, but a blank after it or a
// dollar sign does not: -$10 gives 3, for the sign and two digits.
struct IntegerCase {
    const char* name;
    const char* text;
    int radix;
    int result;
    int value;
    const char* rest;
};

// When no number follows the minus, the position goes back to the sign, not to the character after
// it. Otherwise a caller trying another reading would lose the minus.
const IntegerCase kIntegerCases[] = {
    {"negative decimal", "-10", 10, 3, -10, ""},
    {"blank after the minus sign", "- 5", 10, 2, -5, ""},
    {"positive number", "  42 x", 10, 2, 42, " x"},
    {"minus alone", "-", 10, 0, 0, "-"},
    {"minus before a word", " -x", 16, 0, 0, "-x"},
    {"illegal digit keeps the sign unread", "-1F", 10, -26, 0, "-1F"},
    {"negative hex", "-$10", 10, 3, -16, ""},
};

TEST(GrParser, SignedNumbers)
{
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.name);
        GrParser parser(c.text);
        int value = 12345;
        EXPECT_EQ(parser.GetInteger(&value, c.radix, true), c.result);
        EXPECT_EQ(value, c.result > 0 ? c.value : 12345);
        EXPECT_STREQ(parser.String(), c.rest);
    }
}

TEST(GrParser, AFailedNumberLeavesTheWordForAnotherReading)
{
    GrParser parser("  main+1");
    unsigned value = 0;
    // The failed read skips the blanks but leaves the word whole, so GetToken can take it from its
    // first letter. The plus sign ends the token and stays unread, and has to be taken separately
    // before the next number.
    EXPECT_EQ(parser.GetUINT(&value, 16, true), 0);
    EXPECT_EQ(parser.GetToken("+"), "main");
    EXPECT_TRUE(parser.GetChar('+'));
    EXPECT_EQ(parser.GetUINT(&value, 16, true), 1);
    EXPECT_EQ(value, 1u);
}

}  // namespace
