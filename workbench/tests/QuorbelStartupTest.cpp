#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbench/QuorbelStartup.h"

namespace {

TEST(QuorbelStartup, EveryNewOpensAWindowWithTheNextTitle)
{
    UntitledNames names;
    EXPECT_EQ(names.Next(), "Quorbel1") << "the first New of a run opens a window";
    EXPECT_EQ(names.Next(), "Quorbel2");
}

TEST(QuorbelStartup, CommandLineFiles)
{
    EXPECT_EQ(CommandLineFiles({"main.a51", "-x", "/abs/b.c", "sub/c.inc", ""}, "/work"),
              (std::vector<std::string>{"/work/main.a51", "/abs/b.c", "/work/sub/c.inc"}));
    EXPECT_EQ(CommandLineFiles({"a.c"}, "/"), (std::vector<std::string>{"/a.c"}));
    EXPECT_TRUE(CommandLineFiles({}, "/work").empty());
}

}  // namespace

namespace {

TEST(QuorbelStartup, CommandLineRequestsOpenOrPrint)
{
    const std::vector<ShellRequest> requests = CommandLineRequests({"a.c", "-p", "b.c", "/x/c.c", "--print", "d.c"}, "/w");
    EXPECT_EQ(requests, (std::vector<ShellRequest>{{ShellVerb::Open, "/w/a.c"},
                                                   {ShellVerb::Print, "/w/b.c"},
                                                   {ShellVerb::Print, "/x/c.c"},
                                                   {ShellVerb::Print, "/w/d.c"}}));
    EXPECT_EQ(CommandLineFiles({"a.c", "-p", "b.c"}, "/w"), std::vector<std::string>{"/w/a.c"});
}

// A second Quorbel hands its requests over; a path with blanks, tabs aside, and odd lines survive.
TEST(QuorbelStartup, HandOverMessageRoundTrip)
{
    const std::vector<ShellRequest> requests = {{ShellVerb::Open, "/my work/main.a51"}, {ShellVerb::Print, "/x/b.c"}};
    const std::string message = HandOverMessage(requests);
    EXPECT_EQ(message, "open\t/my work/main.a51\nprint\t/x/b.c\n");
    EXPECT_EQ(ParseHandOverMessage(message), requests);
    EXPECT_EQ(ParseHandOverMessage("close\t/a\n\nopen\t\nopen /b\nprint\t/c"),
              (std::vector<ShellRequest>{{ShellVerb::Print, "/c"}}));
}

}  // namespace
