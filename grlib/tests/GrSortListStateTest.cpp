/*
 * Tests a list state that remembers which column sorts a table and in which direction, puts rows
 * in that order, and picks items from typed letters. Each state gets a ManualClock, so the
 * type-ahead wait can be checked to the millisecond without real waiting. Rows builds table rows
 * from literal texts and Column reads one column back, which lets an order be compared as a plain
 * list. SortByColumn only records the choice, so it has to run before Sort can move rows. The
 * walks over selected rows are static and take just the rows and a starting point.
 */
#include "grlib/GrSortListState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

namespace {

// Time stands still until a test adds to nowMs or something calls SleepMs, so results do not
// depend on the speed of the machine.
class ManualClock : public platform::Clock {
public:
    uint64_t TickMs() override { return nowMs; }
    void SleepMs(uint32_t delayMs) override { nowMs += delayMs; }
    uint64_t nowMs = 1000;
};

std::vector<GrSortListRow> Rows(const std::vector<std::vector<std::string>>& texts)
{
    std::vector<GrSortListRow> rows;
    // data takes the starting index, which still identifies a row after sorting when its texts
    // equal those of another row.
    for (std::size_t i = 0; i < texts.size(); ++i)
        rows.push_back({static_cast<std::int64_t>(i), texts[i], false});
    return rows;
}

// Each row needs a text at this column: the index is not checked, and -1 would turn into a huge
// unsigned one.
std::vector<std::string> Column(const std::vector<GrSortListRow>& rows, int column)
{
    std::vector<std::string> texts;
    for (const GrSortListRow& row : rows)
        texts.push_back(row.texts[static_cast<std::size_t>(column)]);
    return texts;
}

TEST(GrSortListState, HeaderClicksSortAscendingThenReverse)
{
    ManualClock clock;
    GrSortListState state(clock);
    // -1 means "no column" here, but as a direction it is also what a descending column reports,
    // so only GetSortColumn tells an unsorted list apart.
    EXPECT_EQ(state.GetSortColumn(), -1);
    EXPECT_EQ(state.GetSortDirection(2), -1);
    EXPECT_FALSE(state.SortByColumn(-1, 0));  // no sort column yet: nothing to sort

    struct Step {
        const char* name;
        int clickedColumn;
        int expectedColumn;
        int expectedDirection;
        // '<' marks the ascending column, '>' the descending one and a blank the rest, so "  < "
        // reads as column 2 ascending.
        std::string expectedHeaders;  // marks of columns 0..3
    };
    // The steps share one state and must stay in this order, since each starts from what the step
    // before left. A repeated column flips the direction and a different one starts at 1. The last
    // row passes -1, which succeeds now that a column has been chosen, though the same call failed
    // above.
    const Step steps[] = {
        {"first click on column 2", 2, 2, 1, "  < "},
        {"second click reverses", 2, 2, -1, "  > "},
        {"third click reverses again", 2, 2, 1, "  < "},
        {"another column starts ascending", 0, 0, 1, "<   "},
        {"back to column 2: ascending again", 2, 2, 1, "  < "},
        {"re-sort keeps the state", -1, 2, 1, "  < "},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(state.SortByColumn(s.clickedColumn, 0));
        EXPECT_EQ(state.GetSortColumn(), s.expectedColumn);
        EXPECT_EQ(state.GetSortDirection(s.expectedColumn), s.expectedDirection);
        std::string marks;
        for (int column = 0; column < 4; ++column)
            marks += state.HeaderMark(column);
        EXPECT_EQ(marks, s.expectedHeaders);
    }
    // The mark takes the first character even when it is blank, so sorted and unsorted titles
    // begin at the same character position.
    EXPECT_EQ(state.HeaderText(2, "Address"), "<Address");
    EXPECT_EQ(state.HeaderText(1, "Symbol"), " Symbol");
}

TEST(GrSortListState, ExplicitDirectionRestoresAStoredLayout)
{
    ManualClock clock;
    GrSortListState state(clock);
    // A direction of 1 or -1 is taken as given, while 0 applies the click rule, which would have
    // made this first call ascending.
    EXPECT_TRUE(state.SortByColumn(3, -1));
    EXPECT_EQ(state.GetSortDirection(3), -1);
    EXPECT_EQ(state.HeaderMark(3), '>');
    EXPECT_TRUE(state.SortByColumn(3, 1));
    EXPECT_EQ(state.GetSortDirection(3), 1);
    EXPECT_FALSE(state.SortByColumn(32, 0));  // at most 32 columns
    // A refused column leaves the earlier choice in place.
    EXPECT_EQ(state.GetSortColumn(), 3);
}

int CompareByNumber(const GrSortListRow& a, const GrSortListRow& b, const GrSortListState& /*state*/)
{
    // std::stoi throws on text that does not begin with a number, so this comparison fits only a
    // column of numbers.
    const int difference = std::stoi(a.texts[0]) - std::stoi(b.texts[0]);
    // Reduces the difference to -1, 0 or 1: for "9" and "10" it is -1, and 0 - 1 gives -1, so "9"
    // comes first.
    return (difference > 0) - (difference < 0);
}

TEST(GrSortListState, SortsByTheColumnsComparison)
{
    struct Case {
        const char* name;
        int column;
        int clicks;
        bool numericFirstColumn;
        std::vector<std::string> expected;  // texts of the sorted column
    };
    const std::vector<std::vector<std::string>> texts = {
        {"10", "beta"}, {"9", "Alpha"}, {"100", "alpha"}, {"2", "Gamma"}, {"10", "BETA"}};
    // One click means ascending and two mean descending. Texts that match after case folding still
    // have a fixed order, upper case first: "BETA" precedes "beta" although its row comes later,
    // and descending turns that round too. As text, "100" stands before "2" because '1' is less
    // than '2'; CompareByNumber puts 2 first.
    const Case cases[] = {
        {"text ascending, ASCII case folded", 1, 1, false, {"Alpha", "alpha", "BETA", "beta", "Gamma"}},
        {"text descending", 1, 2, false, {"Gamma", "beta", "BETA", "alpha", "Alpha"}},
        {"numbers as text", 0, 1, false, {"10", "10", "100", "2", "9"}},
        {"numbers by the column's own comparison", 0, 1, true, {"2", "9", "10", "10", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        GrSortListState state(clock);
        if (c.numericFirstColumn) {
            ASSERT_TRUE(state.SetColumnCompare(0, CompareByNumber));
        }
        // Sort reorders the vector in place, so each case needs rows in their starting order.
        std::vector<GrSortListRow> rows = Rows(texts);
        for (int i = 0; i < c.clicks; ++i)
            state.SortByColumn(c.column, 0);
        ASSERT_TRUE(state.Sort(rows));
        EXPECT_EQ(Column(rows, c.column), c.expected);
    }
    // Equal texts keep their order: rows 0 and 4 both read "10".
    ManualClock clock;
    GrSortListState state(clock);
    std::vector<GrSortListRow> rows = Rows(texts);
    state.SortByColumn(0, 0);
    state.Sort(rows);
    EXPECT_EQ(rows[0].data, 0);
    EXPECT_EQ(rows[1].data, 4);
}

// Type-ahead keys: the character typed, milliseconds since the previous key, and the item
// selected afterwards (-1: a beep, the selection unchanged).
struct Key {
    char character;
    uint64_t afterMs;
    int expectedSelection;
};

TEST(GrSortListState, TypeAheadFindsItemsByTheirFirstLetters)
{
    struct Case {
        const char* name;
        std::vector<std::string> items;  // texts of the sort column, in list order
        int selected;                    // -1: nothing selected
        std::vector<Key> keys;
        std::string finalText;
    };
    // A new search starts behind the selected item: with "Alpha" selected, 'a' goes to "abc". A
    // key that extends the text first tries the current item, so 'b' after 100 ms makes "ab" and
    // stays on "abc". After 300 ms or more the text starts again as "b" and finds "Beta". In the
    // last case the second 'b' makes "bb", which "b2" does not fit, so the search wraps to item 0
    // and does not step on through the b items.
    const Case cases[] = {
        {"ab within 300 ms, then b a second later", {"Alpha", "abc", "Beta"}, 0,
         {{'a', 5000, 1}, {'b', 100, 1}, {'b', 1000, 2}}, "b"},
        {"the wait is 300 ms exactly: a new search", {"Alpha", "abc", "Beta"}, 0,
         {{'a', 5000, 1}, {'b', 300, 2}}, "b"},
        {"299 ms still extends the text", {"Alpha", "abc", "Beta"}, 0,
         {{'a', 5000, 1}, {'b', 299, 1}}, "ab"},
        {"search wraps to the first item", {"Delta", "Beta", "Charlie"}, 2, {{'d', 5000, 0}}, "d"},
        {"leading white space is skipped, case is folded", {"x", "   MOV A", "y"}, 0, {{'m', 5000, 1}}, "m"},
        {"no match beeps", {"Alpha", "Beta"}, 0, {{'z', 5000, -1}}, "z"},
        {"nothing selected only beeps", {"Alpha", "Beta"}, -1, {{'b', 5000, -1}}, "b"},
        {"longer text that the current item no longer fits moves on", {"ab", "abc", "ax"}, 0,
         {{'a', 5000, 1}, {'x', 10, 2}}, "ax"},
        {"a repeated letter searches for the doubled text", {"bb", "b1", "b2"}, 1,
         {{'b', 5000, 2}, {'b', 10, 0}}, "bb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        GrSortListState state(clock);
        state.SortByColumn(0, 0);
        int selected = c.selected;
        auto textOf = [&c](int item) { return c.items[static_cast<std::size_t>(item)]; };
        for (const Key& key : c.keys) {
            // The clock moves before the key is given, because afterMs is the gap in front of that
            // key.
            clock.nowMs += key.afterMs;
            const int result = state.TypeAhead(key.character, selected, static_cast<int>(c.items.size()), textOf);
            if (key.expectedSelection < 0) {
                EXPECT_EQ(result, GrSortListState::kBeep);
            } else {
                EXPECT_EQ(result, key.expectedSelection);
                // TypeAhead is told the selection on each call, so the result must be fed back or
                // the next key would search from the old item. A beep leaves it alone.
                selected = result;
            }
        }
        EXPECT_EQ(state.TypeAheadText(), c.finalText);
    }
}

TEST(GrSortListState, KeyWithoutCharacterEndsTheTypeAhead)
{
    ManualClock clock;
    GrSortListState state(clock);
    state.SortByColumn(1, 0);
    const std::vector<std::vector<std::string>> texts = {{"1", "abc"}, {"2", "bcd"}, {"3", "bx"}};
    auto textOf = [&texts](int item) { return texts[static_cast<std::size_t>(item)][1]; };
    // The search follows the sort column, and textOf has to return texts of that same column.
    EXPECT_EQ(state.SearchColumn(), 1);
    EXPECT_EQ(state.TypeAhead('b', 0, 3, textOf), 1);
    EXPECT_EQ(state.TypeAhead(0, 1, 3, textOf), GrSortListState::kKeyNotHandled);
    clock.nowMs += 10;  // close in time, but the arrow key ended the search
    // Had the earlier 'b' been kept, the text would be "bb", which no item starts with, and the
    // result would be a beep.
    EXPECT_EQ(state.TypeAhead('b', 1, 3, textOf), 2);
    EXPECT_EQ(state.TypeAheadText(), "b");
}

TEST(GrSortListState, SelectionWalks)
{
    std::vector<GrSortListRow> rows = Rows({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    for (int i : {1, 3, 4})
        rows[static_cast<std::size_t>(i)].selected = true;
    // The data values run against the row order, so a walk by data cannot pass by simply following
    // the indexes.
    rows[1].data = 7;
    rows[3].data = 2;
    rows[4].data = 5;
    struct Case {
        const char* name;
        int result;
        int expected;
    };
    // A starting point of -1 means no limit yet, and a result of -1 means no further row. The
    // given row or value is itself left out, so repeated calls move on: by data the walk goes 7,
    // 5, 2, then -1. The width of 91 is 11 times 7 plus 14 pixels, and ColumnChars takes the same
    // 14 off again.
    const Case cases[] = {
        {"next from the start", GrSortListState::NextSelected(rows, -1), 1},
        {"next after 1", GrSortListState::NextSelected(rows, 1), 3},
        {"next after the last", GrSortListState::NextSelected(rows, 4), -1},
        {"previous from the end", GrSortListState::PrevSelected(rows, -1), 4},
        {"previous before 3", GrSortListState::PrevSelected(rows, 3), 1},
        {"previous before 1", GrSortListState::PrevSelected(rows, 1), -1},
        {"largest data", static_cast<int>(GrSortListState::NextSelectedData(rows, -1)), 7},
        {"largest data below 7", static_cast<int>(GrSortListState::NextSelectedData(rows, 7)), 5},
        {"largest data below 5", static_cast<int>(GrSortListState::NextSelectedData(rows, 5)), 2},
        {"nothing below 2", static_cast<int>(GrSortListState::NextSelectedData(rows, 2)), -1},
        {"width of 11 characters in 7-pixel digits", GrSortListState::ColumnWidthPixels(11, 7), 91},
        {"and back", GrSortListState::ColumnChars(91, 7), 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

}  // namespace
