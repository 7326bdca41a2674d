#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/app/frame/DStartupCommandLine.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteStringTable,
    ::testing::Values(ExecuteCase{"[open(\"/home/u/a.dbr\")]", {"open \"/home/u/a.dbr\""}},
                      // A quoted argument ends only at its closing quote.
                      ExecuteCase{"[open(\"/home/u/x)y].hex\")]", {"open \"/home/u/x)y].hex\""}},
                      ExecuteCase{"[open(\"/a b/c.dbr\")][go]", {"open \"/a b/c.dbr\"", "go"}},
                      ExecuteCase{"[dump(0 10)]", {"dump 0 10"}}, ExecuteCase{"go", {"go"}},
                      ExecuteCase{"[open(\"unclosed)]", {"open \"unclosed)]\""}}, ExecuteCase{"", {}},
                      ExecuteCase{"[]", {}}));

TEST(ExecuteString, OpenStringCarriesTheAbsolutePathBackUnchanged)
{
    EXPECT_EQ(ParseExecuteString(OpenExecuteString("/tmp/we (1)/p.ihx")),
              (std::vector<std::string>{"open \"/tmp/we (1)/p.ihx\""}));
}

}  // namespace
