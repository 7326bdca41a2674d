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
