/*
 * Checks that the case helpers fold only A to Z and leave bytes above 0x7F alone. One table drives
 * equality and ordering together, and the copy, prefix and suffix helpers get single examples
 * afterwards.
 */
#include "grlib/GrAscii.h"

#include <gtest/gtest.h>

namespace {

TEST(GrAscii, FoldsAsciiLettersOnly)
{
    struct Case {
        const char* name;
        std::string_view a;
        std::string_view b;
        bool equal;
        int order;  // GrCompareNoCase's sign
    };
    const Case cases[] = {
        {"same letters, other case", "Fill", "fILL", true, 0},
        {"empty", "", "", true, 0},
        {"prefix sorts first", "MOV", "movx", false, -1},
        {"underscore sorts before letters", "_a", "a", false, -1},
        {"letters after the bracket", "Z", "[", false, 1},   // z (0x7A) after [ (0x5B)
        {"Latin-1 bytes are not folded", "caf\xE9", "CAF\xC9", false, 1},
        {"UTF-8 bytes stay as they are", "gr\xC3\xB6\xC3\x9F", "GR\xC3\xB6\xC3\x9F", true, 0},
        {"Turkish dotless i is no i", "\xFD", "I", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrEqualNoCase(c.a, c.b), c.equal);
        const int order = GrCompareNoCase(c.a, c.b);
        // Reduces the result to its sign, so the size of a nonzero value does not matter here: -23
        // and -1 both become -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        // Swapping the arguments must negate the value itself, magnitude included.
        EXPECT_EQ(GrCompareNoCase(c.b, c.a), -order);
    }
    EXPECT_EQ(GrAsciiUpperCopy("sbuf\xE9_1"), "SBUF\xE9_1");
    EXPECT_EQ(GrAsciiLowerCopy("PSW.CY"), "psw.cy");
    EXPECT_TRUE(GrStartsWithNoCase("Settings=lab", "SETTINGS="));
    EXPECT_FALSE(GrStartsWithNoCase("Set", "SETTINGS="));
    EXPECT_TRUE(GrEndsWithNoCase("image.BIN", ".bin"));
    EXPECT_FALSE(GrEndsWithNoCase("bin", ".bin"));
    // Evaluated while compiling, so this also proves the three functions usable in constant
    // expressions.
    static_assert(GrEqualNoCase("DPTR", "dptr") && GrAsciiUpper('q') == 'Q' && GrAsciiLower('@') == '@');
}

}  // namespace
