/*
 * Tests a bounded list of texts, most recent first, in which adding a text already present moves
 * it to the front. HistoryOf fills a history oldest first, so expected lists read in the reverse
 * order of the adding. Exchange joins the list to a text field: it can store the field's text and
 * then writes the most recent entry back into it.
 */
#include "grlib/GrStringHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The last text given ends up in front, so {"c", "b", "a"} yields a, b, c.
GrStringHistory HistoryOf(const Texts& oldestFirst, int capacity = 20)
{
    GrStringHistory history(capacity);
    for (const std::string& text : oldestFirst)
        history.Add(text);
    return history;
}

TEST(GrStringHistory, AddKeepsMostRecentFirstWithoutDuplicates)
{
    struct Case {
        const char* name;
        Texts before;  // added oldest first
        std::string added;
        Texts expected;  // most recent first
    };
    const Case cases[] = {
        {"existing entry moves to the front", {"c", "b", "a"}, "b", {"b", "a", "c"}},
        {"new entry goes in front", {"c", "a", "b"}, "d", {"d", "b", "a", "c"}},
        {"empty text changes nothing", {"c", "b", "a"}, "", {"a", "b", "c"}},
        {"most recent added again", {"b", "a"}, "a", {"a", "b"}},
        {"comparison is exact", {"dump 0"}, "DUMP 0", {"DUMP 0", "dump 0"}},
        {"oldest entry moves to the front", {"c", "b", "a"}, "c", {"c", "a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrStringHistory history = HistoryOf(c.before);
        history.Add(c.added);
        EXPECT_EQ(history.Items(), c.expected);
        EXPECT_EQ(history.Capacity(), 20);
    }
}

TEST(GrStringHistory, HoldsAtMostItsCapacityAndDropsTheOldest)
{
    Texts added;
    for (int i = 1; i <= 21; ++i)
        added.push_back("cmd" + std::to_string(i));
    GrStringHistory history = HistoryOf(added);
    const Texts items = history.Items();
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.front(), "cmd21");
    EXPECT_EQ(items.back(), "cmd2");  // cmd1 is gone
    EXPECT_EQ(history.Entry(19), "cmd2");
    // An index past the last entry gives an empty text.
    EXPECT_EQ(history.Entry(20), "");

    // A duplicate of the oldest entry in a full history drops nothing else.
    history.Add("cmd2");
    // The old "cmd2" gives up its place at the end, so "cmd3" survives as the new last entry.
    EXPECT_EQ(history.Items().size(), 20u);
    EXPECT_EQ(history.Entry(0), "cmd2");
    EXPECT_EQ(history.Entry(19), "cmd3");
}

TEST(GrStringHistory, MostRecentAndExchange)
{
    GrStringHistory history(3);
    EXPECT_EQ(history.MostRecent(true), "");
    std::string text = "ignored when loading";
    // With false nothing is stored, and the field's text is overwritten by the most recent entry,
    // empty here.
    history.Exchange(false, text);
    EXPECT_EQ(text, "");  // no entry yet

    text = "D 100";
    history.Exchange(true, text);
    EXPECT_EQ(text, "D 100");
    text = "";
    history.Exchange(true, text);  // an empty field adds nothing and shows the last entry
    EXPECT_EQ(text, "D 100");
    EXPECT_EQ(history.MostRecent(true), "D 100");
    // With false the result is empty even though an entry exists.
    EXPECT_EQ(history.MostRecent(false), "");
    EXPECT_EQ(history.Items(), Texts{"D 100"});
}

TEST(GrStringHistory, HistoryWithoutPlacesKeepsNothing)
{
    GrStringHistory history(0);
    // With a capacity of 0 the text is dropped at once.
    history.Add("x");
    EXPECT_TRUE(history.Items().empty());
    EXPECT_EQ(history.MostRecent(true), "");
}

}  // namespace
