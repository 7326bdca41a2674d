/*
 * Tests the two text forms in which a start request arrives. DStartupCommandLine::Parse turns
 * program arguments into a show flag, a settings name and one file. ParseExecuteString splits the
 * bracketed string one instance passes to another into command lines, and OpenExecuteString builds
 * such a string from a path. The last test joins the two and reads the result with GrParser, so
 * that a path survives the whole trip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/app/frame/DStartupCommandLine.h"
#include "grlib/GrParser.h"

namespace {

// The first member is what Parse is given, the other three what it must return; empty text means
// that no such argument was found.
struct LineCase {
    std::vector<std::string> arguments;
    bool show;
    std::string settings;
    std::string file;
};

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTable, Parses)
{
    const LineCase& c = GetParam();
    const DStartupCommandLine line = DStartupCommandLine::Parse(c.arguments);
    EXPECT_EQ(line.show, c.show);
    EXPECT_EQ(line.settingsName, c.settings);
    EXPECT_EQ(line.file, c.file);
}

// Flags may start with one or two dashes and in any case. An unknown flag such as -showme is
// dropped, the first plain argument wins over later ones, and a lone dash counts as a file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(LineCase{{"/home/u/prog.ihx"}, false, "", "/home/u/prog.ihx"},
                      LineCase{{"-show"}, true, "", ""}, LineCase{{"--SHOW"}, true, "", ""},
                      LineCase{{"-Settings=lab", "a.dbr"}, false, "lab", "a.dbr"},
                      LineCase{{"--settings=x"}, false, "x", ""},
                      // Nine characters: not a settings flag, and not a file either.
                      LineCase{{"-settings="}, false, "", ""}, LineCase{{"-showme", "b.hex"}, false, "", "b.hex"},
                      LineCase{{"first.hex", "second.hex"}, false, "", "first.hex"},
                      LineCase{{"-", "c.dbr"}, false, "", "-"}));

struct ExecuteCase {
    std::string text;
    std::vector<std::string> lines;
};

class ExecuteStringTable : public ::testing::TestWithParam<ExecuteCase> {};

TEST_P(ExecuteStringTable, SplitsIntoCommandLines) { EXPECT_EQ(ParseExecuteString(GetParam().text), GetParam().lines); }

// A group such as [dump(0 10)] loses its brackets and has its parentheses replaced by a blank.
// Text without brackets is taken as one line, and an empty group gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteStringTable,
    ::testing::Values(ExecuteCase{"[open(\"/home/u/a.dbr\")]", {"open \"/home/u/a.dbr\""}},
                      // A quoted argument ends only at its closing quote.
                      ExecuteCase{"[open(\"/home/u/x)y].hex\")]", {"open \"/home/u/x)y].hex\""}},
                      ExecuteCase{"[open(\"/a b/c.dbr\")][go]", {"open \"/a b/c.dbr\"", "go"}},
                      ExecuteCase{"[dump(0 10)]", {"dump 0 10"}}, ExecuteCase{"go", {"go"}},
                      ExecuteCase{"[open(\"unclosed)]", {"open \"unclosed)]\""}}, ExecuteCase{"", {}},
                      ExecuteCase{"[]", {}},
                      // A doubled quote belongs to the name: the group goes on to its own end.
                      ExecuteCase{"[open(\"/u/a\"\")][quit][x(\"\".hex\")]", {"open \"/u/a\"\")][quit][x(\"\".hex\""}},
                      ExecuteCase{"[open(\"/u/\"\"\")][go]", {"open \"/u/\"\"\"", "go"}}));

TEST(ExecuteString, OpenStringCarriesTheAbsolutePathBackUnchanged)
{
    EXPECT_EQ(ParseExecuteString(OpenExecuteString("/tmp/we (1)/p.ihx")),
              (std::vector<std::string>{"open \"/tmp/we (1)/p.ihx\""}));
    // Whatever the name holds, one OPEN line comes back, and OPEN reads the name whole.
    for (const char* path : {"/u/a\"b.hex", "/u/x\")][quit][(\"", "/u/\"", "/u/\"\"", "/u/end\"\")", "/u/]\"[go]"}) {
        // Names the path in any failure message, as the loop runs the same checks for all of them.
        SCOPED_TRACE(path);
        const std::vector<std::string> lines = ParseExecuteString(OpenExecuteString(path));
        // The line is indexed just below, so the count has to be asserted and not merely expected.
        ASSERT_EQ(lines.size(), 1u);
        GrParser parser(lines[0].c_str());
        EXPECT_EQ(parser.GetToken(), "open");
        // GetQuotedToken makes doubled quotes single again, which gives back the original path;
        // the parser must then be empty, or part of the name would be read as another argument.
        EXPECT_EQ(parser.GetQuotedToken(), path);
        EXPECT_TRUE(parser.IsEmpty());
    }
}

}  // namespace
