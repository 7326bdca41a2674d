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

// A second Quorbel hands its requests over; paths with blanks survive, and groups of other
// commands or without a name are ignored.
TEST(QuorbelStartup, HandOverMessageRoundTrip)
{
    const std::vector<ShellRequest> requests = {{ShellVerb::Open, "/my work/main.a51"}, {ShellVerb::Print, "/x/b.c"}};
    const std::string message = HandOverMessage(requests);
    EXPECT_EQ(message, "[open(\"/my work/main.a51\")][print(\"/x/b.c\")]");
    EXPECT_EQ(ParseHandOverMessage(message), requests);
    EXPECT_EQ(ParseHandOverMessage("[close(\"/a\")][open(\"\")][open][print(\"/c\")]"),
              (std::vector<ShellRequest>{{ShellVerb::Print, "/c"}}));
}

// Whatever a file's name holds, it is handed over as one name: a line end and a tab never start a
// request of their own, and quotes or brackets never end the name early.
TEST(QuorbelStartup, EveryNameIsHandedOverWhole)
{
    const char* names[] = {
        "/w/x\nprint\tsecret.c",
        "/w/x\topen\t/etc/passwd",
        "/w/a\"b\")][print(\"c.c",
        "/w/(1)] [x].a51",
        "/w/\r\n\n\t.c",
        "/w/\"\"",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        for (const ShellVerb verb : {ShellVerb::Open, ShellVerb::Print}) {
            const std::vector<ShellRequest> requests = {{verb, name}, {ShellVerb::Open, "/w/next.c"}};
            EXPECT_EQ(ParseHandOverMessage(HandOverMessage(requests)), requests);
        }
    }
}

}  // namespace
