/*
 * Tests a table of program texts looked up by number, and a formatter that fills such texts with
 * typed arguments. The lookups are checked from several sides: chosen ids must hold exact texts,
 * ids in the gaps must be reported as missing, and the command names must fill their range without
 * repeats. The formatter is checked on finished results, including too few arguments, arguments of
 * another type and conversions it does not know.
 */
#include "grlib/GrStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One id and the exact text expected for it, with line breaks and conversions such as %i still
// unfilled.
struct StringCase {
    const char* name;
    int id;
    const char* text;
};

// Ids that other parts of the system refer to by number.
const StringCase kFixedIds[] = {
    {"BREAKPOINT", StrId::Breakpoint, "BREAKPOINT"},   {"CAPTURE", 1105, "CAPTURE"},
    {"CHECKSUM", 1108, "CHECKSUM"},                    {"COPY", 1111, "COPY"},
    {"DEFBASE", 1112, "DEFBASE"},                      {"DEFINE", 1114, "DEFINE"},
    {"DEFSCOPED", 1116, "DEFSCOPED"},                  {"DELAY", 1121, "DELAY"},
    {"DUMP", 1122, "DUMP"},                            {"ENDFILE", 1128, "ENDFILE"},
    {"ENDFUNCTION", 1129, "ENDFUNCTION"},              {"FILE", 1136, "FILE"},
    {"FILL", 1137, "FILL"},                            {"INIT", 1138, "INIT"},
    {"FUNCTION", 1142, "FUNCTION"},                    {"GO", 1144, "GO"},
    {"IN", 1146, "IN"},                                {"ISTEP", 1149, "ISTEP"},
    {"KEY", 1151, "KEY"},                              {"LINE", 1152, "LINE"},
    {"LOAD", 1153, "LOAD"},                            {"OUT", 1157, "OUT"},
    {"PLAY", StrId::Play, "PLAY"},                     {"OPEN", 1161, "OPEN"},
    {"RADIX", 1164, "RADIX"},                          {"REGISTER", 1165, "REGISTER"},
    {"RECORD", 1168, "RECORD"},                        {"SAVE", 1170, "SAVE"},
    {"SOURCE", 1173, "SOURCE"},                        {"STEP", 1177, "STEP"},
    {"NEXT", 1179, "NEXT"},                            {"SYMBOL", 1184, "SYMBOL"},
    {"TABSIZE", 1186, "TABSIZE"},                      {"UNASM", 1188, "UNASM"},
    {"VALUE", 1190, "VALUE"},                          {"VERSION", 1192, "VERSION"},
    {"VIEW", 1194, "VIEW"},                            {"WAIT", 1196, "WAIT"},
    {"WATCH", 1197, "WATCH"},                          {"SCOPE", 1199, "SCOPE"},
    {"MEM", 1209, "MEM"},                              {"CALL", 1216, "CALL"},
    {"playing prefix", StrId::Playing, "Playing: "},   {"line context", 2012, "Line %i%c in %s"},
    {"command was", StrId::CommandWas, "\r\n\r\nCommand was:\r\n"},
    {"fallback", 3001, "Unknown error with numerical value %i"},
    {"normal", 3000, "Normal"},
    {"state 0", StrId::FirstStateName, "RESET"},
    {"last state", StrId::LastStateName, "IEX8: External Int 8"},
    {"unknown target", 4099, "Unknown Target: type %i"},
    {"8051", StrId::ProcessorNameBase + 4, "8051"},
    {"last processor", 4116, "MSP430"},
    {"retry", 5000, "Retry %i: %s"},
    {"front end command", StrId::MsbFirst, "MSBFIRST"},
    {"typo kept as the program shows it", 2079, "Refresh Watches e&very %u secconds"},
};

TEST(GrStrings, FixedIdsHoldTheirTexts)
{
    for (const StringCase& c : kFixedIds) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(GrHasString(c.id));
        // GrLoadString returns the stored text as it is; placeholders are replaced only by
        // GrFormat.
        EXPECT_EQ(GrLoadString(c.id), c.text);
    }
}

TEST(GrStrings, MissingIdsAreEmptyAndToldApart)
{
    // 1100 and 1228 lie directly outside the command names 1101 to 1227, so a range that grew by
    // one at either end would fail here.
    for (int id : {0, -1, 1100, 1228, 2007, 2046, 3003, 3032, 3100, 3153, 4024, 4117, 5002}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(GrHasString(id));
        EXPECT_FALSE(GrFindString(id).has_value());
        // GrLoadString gives an empty text for a missing id, so a caller who must know whether the
        // id exists has to ask GrHasString or GrFindString.
        EXPECT_EQ(GrLoadString(id), "");
    }
    // A present but empty-looking entry would be told apart from a missing one; none of ours is empty.
    for (const GrStringEntry* e = GrStringTableBegin(); e != GrStringTableEnd(); ++e)
        EXPECT_FALSE(e->text.empty()) << e->id;
}

TEST(GrStrings, CommandNamesFillTheirRangeOnceEach)
{
    // 83 rows with their short names and the three names without a row use every id 1101-1227.
    std::set<std::string> texts;
    for (int id = StrId::FirstCommandName; id <= StrId::LastCommandName; ++id) {
        SCOPED_TRACE(id);
        // Stops the test at the first gap, since an empty text would only cause misleading
        // failures in the checks below.
        ASSERT_TRUE(GrHasString(id));
        std::string text = GrLoadString(id);
        // insert reports false when the text is already in the set, which means two ids share one
        // name.
        EXPECT_TRUE(texts.insert(text).second) << text;
        // A blank, a lower-case letter or a punctuation mark other than ';' in a command name
        // fails here.
        for (char c : text)
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ';') << text;
    }
    // 1227 - 1101 + 1 is 127, so each id brought a text of its own.
    EXPECT_EQ(texts.size(), 127u);
    EXPECT_TRUE(texts.count(";"));
    EXPECT_TRUE(texts.count("BREAK"));
    EXPECT_TRUE(texts.count("REG"));
}

struct FormatCase {
    const char* name;
    // Already the finished result: GrFormat runs while the table is being built, before the loop
    // sets its trace name.
    std::string text;
    std::string expected;
};

TEST(GrFormat, ConversionsAreTypedAndSafe)
{
    // An argument is converted to suit its placeholder: -12 given to %s becomes "-12", and "hello"
    // given to %c becomes 'h'. Missing arguments count as 0 for a number and as nothing for %s and
    // %c, so "%i %s %c|" leaves "0", two blanks and the bar. Inserted text is not scanned again,
    // which keeps "%s%n%i" unchanged. A width is a minimum and never cuts text, and a sign counts
    // towards it: %05d with -42 gives "-0042". %hd keeps the low 16 bits, so 0xFFFF reads as -1.
    const FormatCase cases[] = {
        {"line context", GrFormat("Line %i%c in %s", {3, ' ', "a.dbr"}), "Line 3  in a.dbr"},
        {"hex widths", GrFormat("%04X - %02x", {0xBEEFu, 10}), "BEEF - 0a"},
        {"retry", GrFormat("Retry %i: %s", {2, "No response from target"}), "Retry 2: No response from target"},
        {"percent sign", GrFormat("100%% %d", {-5}), "100% -5"},
        {"unsigned long", GrFormat("%lu decimal", {4294967295u}), "4294967295 decimal"},
        {"negative as signed long", GrFormat("(%li)", {-2147483647 - 1}), "(-2147483648)"},
        {"16-bit signed", GrFormat("%hd", {0xFFFF}), "-1"},
        {"a text never acts as a format", GrFormat("%s", {"%s%n%i"}), "%s%n%i"},
        {"missing arguments", GrFormat("%i %s %c|", {}), "0  |"},
        {"unknown conversion copied", GrFormat("%q %5.2f", {1}), "%q %5.2f"},
        {"lone percent at the end", GrFormat("50%", {}), "50%"},
        {"width and left alignment", GrFormat("[%-4s][%4i][%-3d]", {"ab", 7, 1}), "[ab  ][   7][1  ]"},
        {"zero padded negative", GrFormat("%05d", {-42}), "-0042"},
        {"extra arguments ignored", GrFormat("x", {1, 2}), "x"},
        {"text right aligned in its width", GrFormat("[%6s]", {"abc"}), "[   abc]"},
        {"text longer than its width kept whole", GrFormat("[%2s]", {"abcdef"}), "[abcdef]"},
        {"number given for text is decimal", GrFormat("[%s][%5s][%-5s]", {-12, 34u, 5}), "[-12][   34][5    ]"},
        {"character in a width", GrFormat("[%3c][%-3c]", {'x', 'y'}), "[  x][y  ]"},
        {"character from text takes its first", GrFormat("[%c][%c]", {"hello", ""}), "[h][]"},
        {"empty text padded", GrFormat("[%3s]", {""}), "[   ]"},
        {"plain text around every conversion", GrFormat("a%db%xc%%d", {1, 255}), "a1bffc%d"},
        {"value line as the debugger shows it", GrFormat("Value of %s is %s hex, %lu decimal", {"1+2", "3", 3ul}),
         "Value of 1+2 is 3 hex, 3 decimal"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

}  // namespace
