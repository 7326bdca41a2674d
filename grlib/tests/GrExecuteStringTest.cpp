/*
 * Checks both directions of the bracketed command text: parsing splits it into groups, and text
 * built from an argument must parse back into that argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grlib/GrExecuteString.h"

namespace {

TEST(GrExecuteString, ReadsGroupsAndTheirArguments)
{
    struct Case {
        const char* name;
        std::string text;
        // A group holds its name, its argument, whether parentheses were present and whether the
        // argument was quoted. So "[close]" and "[open()]" differ in the third value although both
        // arguments are empty.
        std::vector<GrExecuteGroup> groups;
    };
    const Case cases[] = {
        {"a quoted argument", "[open(\"/a b/c.ihx\")]", {{"open", "/a b/c.ihx", true, true}}},
        {"doubled quotes", "[open(\"say \"\"hi\"\")\")]", {{"open", "say \"hi\")", true, true}}},
        {"a plain argument", "[open(/a)]", {{"open", "/a", true, false}}},
        {"no argument, two groups", "[close][open()]", {{"close", "", false, false}, {"open", "", true, false}}},
        {"a missing closing quote", "[open(\"/a", {{"open", "/a", true, true}}},
        {"stray brackets", "]][", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrParseExecuteString(c.text), c.groups);
    }
}

TEST(GrExecuteString, AnyArgumentComesBackWhole)
{
    // These contain the characters that delimit groups. Unless quotes are doubled, the second one
    // would come back as two groups.
    const std::string arguments[] = {"/w/x\nprint\tsecret.c", "a\")][print(\"b", "\"\"", "", "(1)] [x]", "\r\n"};
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(GrParseExecuteString(GrExecuteString("open", argument)),
                  (std::vector<GrExecuteGroup>{{"open", argument, true, true}}));
    }
}

}  // namespace
