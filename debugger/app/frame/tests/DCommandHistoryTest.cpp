/*
 * Checks a newest-first list of command lines: a repeat that differs only in case replaces its old
 * entry, an empty line is refused, and a full list drops its oldest line.
 */
#include <gtest/gtest.h>

#include <string>

#include "debugger/app/frame/DCommandHistory.h"

TEST(DCommandHistory, SameLineInAnotherCaseKeepsOneEntryAtTheTopInTheCaseLastTyped)
{
    DCommandHistory history;
    history.Add("dump 0");
    history.Add("go");
    history.Add("DUMP 0");
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Lines()[0], "DUMP 0");
    EXPECT_EQ(history.Lines()[1], "go");
}

TEST(DCommandHistory, EmptyLineChangesNothing)
{
    DCommandHistory history;
    history.Add("go");
    EXPECT_FALSE(history.Add(""));
    EXPECT_EQ(history.Count(), 1);
}

TEST(DCommandHistory, TwentyFirstDistinctLinePushesOutTheOldestAndTheListNeverHoldsMore)
{
    DCommandHistory history;
    for (int i = 1; i <= 21; ++i) {
        history.Add("line " + std::to_string(i));
        ASSERT_LE(history.Count(), DCommandHistory::kCapacity);
    }
    ASSERT_EQ(history.Count(), 20);
    EXPECT_EQ(history.Lines().front(), "line 21");
    EXPECT_EQ(history.Lines().back(), "line 2");
}

TEST(DCommandHistory, RepeatingTheOldestOfAFullListKeepsEveryOtherLine)
{
    DCommandHistory history;
    for (int i = 1; i <= 20; ++i)
        history.Add("line " + std::to_string(i));
    history.Add("LINE 1");
    ASSERT_EQ(history.Count(), 20);
    EXPECT_EQ(history.Lines().front(), "LINE 1");
    EXPECT_EQ(history.Lines().back(), "line 2");
}
