/*
 * Exercises the model behind a scrolling text view, in cells and without a window: it holds a
 * first visible line and column and one selection over a store of lines. Scroll codes, keys and
 * the wheel move the position within limits that follow from the store's extent and the visible
 * size given to Resize. Mouse calls, searches and SelectAll set the selection, which copying and
 * the text runs for painting read. After the store changes, Update has to be called with that
 * store, or with null for all stores, before the model takes the change in.
 */
#include "grlib/GrScrollModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grlib/GrTextLines.h"

namespace {

using A = GrScrollModel::Action;
using K = GrScrollModel::Key;

// A store of `count` lines "line 0", "line 1", ... with one long line making the text width.
void FillLines(GrTextLines& store, int count, int width = 40)
{
    for (int i = 0; i < count; ++i) {
        // A line break goes in front of each line except the first, so the store ends with text
        // and has exactly count lines, numbered from 0.
        if (i > 0)
            store.NewLine(-1);
        store.Append(i == 0 ? std::string(static_cast<std::size_t>(width), 'w') : "line " + std::to_string(i));
    }
}

TEST(GrScrollModel, VisibleCellsCountAPartialCell)
{
    // The result is the number of whole cells plus one: 95 / 7.5 is 12.67, which gives 12 + 1 =
    // 13. Even a height of 0 gives one cell.
    EXPECT_EQ(GrScrollModel::CellsFor(100, 10), 11);  // 10 whole cells and an empty sliver
    EXPECT_EQ(GrScrollModel::CellsFor(95, 10), 10);   // 9 whole cells and a partial one
    EXPECT_EQ(GrScrollModel::CellsFor(0, 10), 1);
    EXPECT_EQ(GrScrollModel::CellsFor(95, 7.5), 13);
}

TEST(GrScrollModel, ScrollActionsClampToTheExtent)
{
    struct Case {
        const char* name;
        int startLine;
        unsigned code;
        int position;
        int firstLine;
        bool moves;
    };
    // 100 lines, 10 visible cells in height (9 whole lines and a partial one).
    const Case cases[] = {
        {"the end stops at extent - visible + 1", 0, GrScrollModel::Code(A::kEndScroll, A::kEnd), 0, 91, true},
        {"one line forward", 5, GrScrollModel::Code(A::kEndScroll, A::kLineForward), 0, 6, true},
        {"one line back at the top stays", 0, GrScrollModel::Code(A::kEndScroll, A::kLineBack), 0, 0, false},
        {"a page forward is visible - 1 lines", 5, GrScrollModel::Code(A::kEndScroll, A::kPageForward), 0, 14, true},
        {"a page back", 20, GrScrollModel::Code(A::kEndScroll, A::kPageBack), 0, 11, true},
        {"a page back near the top stops at 0", 3, GrScrollModel::Code(A::kEndScroll, A::kPageBack), 0, 0, true},
        {"thumb tracking to a position", 0, GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 42, 42, true},
        {"thumb tracking past the end", 0, GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 500, 91, true},
        {"the final thumb position does nothing", 7, GrScrollModel::Code(A::kEndScroll, A::kThumbPosition), 50, 7,
         false},
        {"a vertical code of 8 or more is not looked at", 7, 0x0908u, 0, 7, false},
        {"the start", 50, GrScrollModel::Code(A::kEndScroll, A::kStart), 0, 0, true},
    };
    GrTextLines store;
    FillLines(store, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrScrollModel model(&store);
        model.Resize(20, 10);
        // The first argument of Code is for the horizontal direction and the second for the
        // vertical one. Thumb tracking goes to an absolute position, which makes it a handy way to
        // set the start line.
        model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), c.startLine);
        ASSERT_EQ(model.FirstLine(), c.startLine);
        // With false as the last argument Scroll only tells whether it would move. It has to be
        // asked before the real call, which changes the position the answer depends on.
        EXPECT_FALSE(model.Scroll(c.code, c.position, false) != c.moves) << "asking only";
        EXPECT_EQ(model.FirstLine(), c.startLine) << "asking does not move";
        EXPECT_EQ(model.Scroll(c.code, c.position), c.moves);
        EXPECT_EQ(model.FirstLine(), c.firstLine);
    }
}

TEST(GrScrollModel, KeysMoveAsTheTableSays)
{
    // The rightmost first column follows the same rule as the last line: 40 - 20 + 1 = 21. A page
    // sideways is 19 columns, so from column 5 Ctrl+Left would reach -14 and stops at 0, and
    // Ctrl+Right would reach 24 and stops at 21.
    struct Case {
        const char* name;
        K key;
        bool ctrl;
        int firstColumn;
        int firstLine;
    };
    // 100 lines, text width 40; 20 x 10 cells visible; starting at column 5, line 50.
    const Case cases[] = {
        {"End keeps the line and goes to the right end", K::End, false, 21, 50},
        {"Ctrl+End shows the last lines at the left edge", K::End, true, 0, 91},
        {"Home goes to the left edge only", K::Home, false, 0, 50},
        {"Ctrl+Home goes to the start", K::Home, true, 0, 0},
        {"Page Up", K::PageUp, false, 5, 41},
        {"Page Down", K::PageDown, false, 5, 59},
        {"Up", K::Up, false, 5, 49},
        {"Down", K::Down, false, 5, 51},
        {"Left", K::Left, false, 4, 50},
        {"Ctrl+Left is a page left", K::Left, true, 0, 50},
        {"Right", K::Right, false, 6, 50},
        {"Ctrl+Right is a page right", K::Right, true, 21, 50},
    };
    GrTextLines store;
    FillLines(store, 100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrScrollModel model(&store);
        model.Resize(20, 10);
        // This call tracks in both directions and puts the line at 5 as well; the next one moves
        // only the line on to 50. In the other order the line would end up at 5.
        model.Scroll(GrScrollModel::Code(A::kThumbTrack, A::kThumbTrack), 5);
        model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 50);
        ASSERT_EQ(model.FirstColumn(), 5);
        EXPECT_TRUE(model.KeyPress(c.key, c.ctrl));
        EXPECT_EQ(model.FirstColumn(), c.firstColumn);
        EXPECT_EQ(model.FirstLine(), c.firstLine);
    }
}

TEST(GrScrollModel, AltKeysScrollAsFromTheCommandBar)
{
    struct Case {
        const char* name;
        K key;
        int firstColumn;
        int firstLine;
    };
    // 100 lines, text width 40; 20 x 10 cells visible; starting at column 5, line 50.
    const Case cases[] = {
        {"Alt+End shows the last lines and keeps the column", K::End, 5, 91},
        {"Alt+Home goes to the top and keeps the column", K::Home, 5, 0},
        {"Alt+Page Up", K::PageUp, 5, 41},
        {"Alt+Page Down", K::PageDown, 5, 59},
        {"Alt+Up", K::Up, 5, 49},
        {"Alt+Down", K::Down, 5, 51},
        {"Alt+Left", K::Left, 4, 50},
        {"Alt+Right", K::Right, 6, 50},
    };
    GrTextLines store;
    FillLines(store, 100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrScrollModel model(&store);
        model.Resize(20, 10);
        model.Scroll(GrScrollModel::Code(A::kThumbTrack, A::kThumbTrack), 5);
        model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 50);
        EXPECT_TRUE(model.AltKeyPress(c.key));
        EXPECT_EQ(model.FirstColumn(), c.firstColumn);
        EXPECT_EQ(model.FirstLine(), c.firstLine);
    }
}

TEST(GrScrollModel, TheRightEndOfAWrappingStoreStillShowsItsWidestLine)
{
    // An output store wraps at 300 columns, but its lines are short: End and the scroll bar stop
    // where the widest line ends at the right edge, never in the empty columns after it.
    GrTextLines store;
    store.SetLimits(1000, 300);
    FillLines(store, 30, 45);
    store.NewLine(-1);
    store.Append("\tx");  // a tab counts as the columns it fills: 9 in all
    GrScrollModel model(&store);
    model.Resize(20, 10);
    EXPECT_EQ(store.WidestLine(), 45);
    EXPECT_EQ(model.ExtentColumns(), 45);
    EXPECT_TRUE(model.KeyPress(K::End, false));
    EXPECT_EQ(model.FirstColumn(), 45 + 1 - 20);
    // From column 26 the 20 visible cells reach through column 45, while the text fills columns 0
    // to 44. The last run therefore ends inside the window, and one empty column follows it.
    const std::vector<GrTextRun> runs = model.LineRuns(0, model.FirstColumn(), model.VisibleColumns());
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().column + runs.back().Cells(), 45);

    // New output at the end that widens the text lets the view go further; clearing brings it back.
    store.NewLine(-1);
    store.Append(std::string(60, 'z'));
    model.Update(&store);
    EXPECT_TRUE(model.KeyPress(K::End, false));
    EXPECT_EQ(model.FirstColumn(), 60 + 1 - 20);
    store.Clear();
    model.Update(&store);
    // With no text left the limit drops to 0, and Update itself pulls the column back from 41
    // without a key press.
    EXPECT_EQ(model.FirstColumn(), 0);
}

TEST(GrScrollModel, AnEmptiedStoreLeavesNothingToCopy)
{
    GrTextLines store;
    FillLines(store, 5);
    GrScrollModel model(&store);
    model.Resize(20, 10);
    model.SelectAll();
    ASSERT_TRUE(model.CanCopy());
    store.Clear();
    // Null means all stores, and such an update does not collapse a selection as one naming the
    // store does. Copying still has to come out empty once the lines are gone.
    model.Update(nullptr);
    EXPECT_FALSE(model.CanCopy());
    EXPECT_EQ(model.SelectedText(), "");
}

TEST(GrScrollModel, WheelMovesByTheDesktopSetting)
{
    // The distance is delta / 120 times the lines per notch, with negative deltas going down: -20
    // gives 0.5 and rounds to one line, -10 gives 0.25 and rounds to none, which counts as not
    // handled. A turn of -1200 would be 30 lines and is cut to the 10 visible ones. A page by
    // wheel is all 10 lines, not the 9 of the scroll bar.
    struct Case {
        const char* name;
        int delta;
        int linesPerNotch;
        int firstLine;  // from 50, 10 lines visible
        bool handled;
    };
    const Case cases[] = {
        {"one notch toward the user scrolls down", -120, 3, 53, true},
        {"one notch away scrolls up", 120, 3, 47, true},
        {"a fine turn rounds half away from zero", -20, 3, 51, true},  // 0.5 lines
        {"a tiny turn moves nothing", -10, 3, 50, false},
        {"never more than the visible lines", -1200, 3, 60, true},
        {"a page per notch, away from the user", 120, GrScrollModel::kPagePerNotch, 40, true},
        {"a page per notch, toward the user", -120, GrScrollModel::kPagePerNotch, 60, true},
        {"no setting: default handling", -120, 0, 50, false},
    };
    GrTextLines store;
    FillLines(store, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrScrollModel model(&store);
        model.Resize(20, 10);
        model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 50);
        EXPECT_EQ(model.Wheel(c.delta, c.linesPerNotch), c.handled);
        EXPECT_EQ(model.FirstLine(), c.firstLine);
    }
}

TEST(GrScrollModel, FollowsTheEndOnlyWhileShowingIt)
{
    GrTextLines store;
    FillLines(store, 30);
    GrScrollModel model(&store);
    model.Resize(20, 10);
    // The horizontal part goes to the start and the vertical part to the end: 30 - 10 + 1 = 21.
    model.Scroll(GrScrollModel::Code(A::kStart, A::kEnd), 0);
    ASSERT_EQ(model.FirstLine(), 21);

    store.NewLine(-1);
    store.Append("new");
    EXPECT_TRUE(model.Update(&store));
    EXPECT_EQ(model.FirstLine(), 22) << "at the end: the new last line is shown";

    // One line up from 22 is no longer the end, so the next added line must not pull the view
    // along.
    model.KeyPress(K::Up, false);
    store.NewLine(-1);
    store.Append("newer");
    model.Update(&store);
    EXPECT_EQ(model.FirstLine(), 21) << "scrolled up by one line: the view stays";

    // An update that names another store changes nothing.
    GrTextLines other;
    model.KeyPress(K::End, true);
    store.NewLine(-1);
    EXPECT_FALSE(model.Update(&other));
    // The store has 33 lines by now, but the extent is the count taken at the last update that
    // applied to this model.
    EXPECT_EQ(model.ExtentLines(), 32);

    // Follow end off: the file and source panes stay where they are.
    model.SetFollowEnd(false);
    model.Update(nullptr);
    // Taken after the update above has brought in the pending line, so only the line added next
    // can make a difference.
    const int before = model.FirstLine();
    store.NewLine(-1);
    model.Update(&store);
    EXPECT_EQ(model.FirstLine(), before);
}

TEST(GrScrollModel, UpdatesCollapseTheSelectionOnlyForTheirStore)
{
    GrTextLines store;
    FillLines(store, 5);
    GrScrollModel model(&store);
    model.Resize(20, 10);
    model.SetSelection({1, 1}, {3, 2});
    model.Update(nullptr);
    EXPECT_TRUE(model.HasSelection()) << "an update of all stores keeps it";
    model.Resize(30, 12);
    EXPECT_TRUE(model.HasSelection()) << "so does a resize";
    // Cells are written column first, then line. The selection collapses onto its anchor, so its
    // end moves from {3, 2} back to {1, 1}.
    model.Update(&store);
    EXPECT_FALSE(model.HasSelection());
    EXPECT_EQ(model.End(), (GrCell{1, 1}));
}

TEST(GrScrollModel, RightToLeftDragSelectsAndCopiesTheSameText)
{
    GrTextLines store;
    store.Append("first\tline");
    store.NewLine(-1);
    store.Append("\x02second");
    store.NewLine(-1);
    store.Append("third");
    // The end cell is not part of the selection: columns 1 to 4 of "first" give "irs". The tab
    // fills columns 5 to 7, so a selection from column 6 starts with two blanks. A switch byte
    // takes no column, so column 0 of the second line is the "s". A selection within one line gets
    // no line end, while one over several lines gets it even after a partly selected last line.
    struct Case {
        const char* name;
        GrCell from;
        GrCell to;
        std::string text;
    };
    const Case cases[] = {
        {"within one line", {1, 0}, {4, 0}, "irs"},
        {"a tab copies as blanks", {3, 0}, {10, 0}, "st   li"},
        {"over lines, every line ends in CR LF", {6, 0}, {2, 2}, "  line\r\nsecond\r\nth\r\n"},
        {"switch bytes are no text", {0, 1}, {3, 1}, "sec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrScrollModel forward(&store);
        forward.MousePress(c.from);
        // The detour to the start of the text must leave no trace: only the press and the release
        // decide.
        forward.MouseMove({0, 0});
        forward.MouseRelease(c.to);
        GrScrollModel backward(&store);
        backward.MousePress(c.to);
        backward.MouseRelease(c.from);
        EXPECT_EQ(forward.SelectedText(), c.text);
        EXPECT_EQ(backward.SelectedText(), c.text);
        // Equal text does not prove equal highlighting, so the cells are compared one by one; 12
        // columns cover the longest line, as "line" starts at column 8 after the tab.
        for (int line = 0; line < 3; ++line)
            for (int column = 0; column < 12; ++column)
                EXPECT_EQ(forward.IsSelected(line, column), backward.IsSelected(line, column))
                    << "line " << line << " column " << column;
    }
}

TEST(GrScrollModel, CopyNeedsASelectionAndSelectAllCopiesEveryLineOnce)
{
    GrTextLines store;
    store.Append("ab");
    store.NewLine(-1);
    store.Append("cde");
    GrScrollModel model(&store);
    EXPECT_FALSE(model.CanCopy());
    EXPECT_EQ(model.SelectedText(), "");
    // A press puts both ends of the selection on the same cell, which makes it empty.
    model.MousePress({1, 0});
    EXPECT_FALSE(model.CanCopy()) << "a click alone selects nothing";
    model.SelectAll();
    EXPECT_TRUE(model.CanCopy());
    EXPECT_EQ(model.SelectedText(), "ab\r\ncde\r\n");
    // The result tells whether there was a selection to clear, so a second call returns false.
    EXPECT_TRUE(model.ClearSelection());
    EXPECT_FALSE(model.ClearSelection());
}

TEST(GrScrollModel, DoubleClickSelectsTheIdentifier)
{
    GrTextLines store;
    store.Append("abc_1+x");
    GrScrollModel model(&store);
    model.MousePress({1, 0});
    model.DoubleClick({1, 0});
    EXPECT_EQ(model.SelectedText(), "abc_1");
    // Column 5 directly follows "abc_1", but the word before it is not taken, and the earlier
    // selection goes away.
    model.DoubleClick({5, 0});
    EXPECT_FALSE(model.HasSelection()) << "the + is no identifier";
}

TEST(GrScrollModel, FindWalksForwardAndBackwardWithoutWrapping)
{
    GrTextLines store;
    store.Append("xab");
    store.NewLine(-1);
    store.Append("ab");
    GrScrollModel model(&store);
    model.Resize(10, 10);
    // The second argument is the direction, true for forward, and the third makes upper and lower
    // case count. Each search goes on from the current selection, so repeating the call walks from
    // match to match, and a failed one leaves the starting point for the search back.
    ASSERT_TRUE(model.FindString("ab", true, true));
    EXPECT_EQ(model.Anchor(), (GrCell{1, 0}));
    ASSERT_TRUE(model.FindString("ab", true, true));
    EXPECT_EQ(model.Anchor(), (GrCell{0, 1}));
    EXPECT_FALSE(model.FindString("ab", true, true));
    EXPECT_EQ(model.Anchor(), (GrCell{0, 1})) << "the selection stays";

    ASSERT_TRUE(model.FindString("ab", false, true));
    EXPECT_EQ(model.Anchor(), (GrCell{1, 0}));
    EXPECT_FALSE(model.FindString("ab", false, true));

    // A new model has no selection, so its search starts from the beginning of the text.
    GrScrollModel fresh(&store);
    EXPECT_FALSE(fresh.FindString("AB", true, true));
    EXPECT_TRUE(fresh.FindString("AB", true, false));
    EXPECT_EQ(fresh.SelectedText(), "ab");
    EXPECT_FALSE(fresh.FindString("", true, false));
}

TEST(GrScrollModel, FindScrollsTheMatchIntoView)
{
    GrTextLines store;
    FillLines(store, 200);
    store.NewLine(-1);
    store.Append(std::string(60, '.') + "needle");
    GrScrollModel model(&store);
    model.Resize(20, 10);
    ASSERT_TRUE(model.FindString("needle", true, true));
    EXPECT_EQ(model.FirstLine(), model.MaxFirstLine()) << "as near the top as the end allows";
    // The widest line has 66 columns, which limits the first column to 66 - 20 + 1 = 47; the match
    // at columns 60 to 65 is still in view.
    EXPECT_EQ(model.FirstColumn(), std::min(60, model.MaxFirstColumn()));
    EXPECT_EQ(model.Anchor(), (GrCell{60, 200}));
}

TEST(GrScrollModel, RunsFollowTheSwitchBytesAndTheSelection)
{
    GrTextLines store;
    store.Append("\x02hi\x01there");
    store.NewLine(-1);
    // The literal is split because "c" is a hex digit and would otherwise become part of the
    // escape before it.
    store.Append("a\tb\x03" "c");
    GrScrollModel model(&store);
    // A run holds its first column, its text, the number of the last switch byte and whether it is
    // selected. Text before a switch byte has the number 1, as the next line shows. There the tab
    // fills up to column 8 with blanks, so "b" is in column 8 and "c" in column 9.
    EXPECT_EQ(model.LineRuns(0, 0, 80),
              (std::vector<GrTextRun>{{0, "hi", 2, false}, {2, "there", 1, false}}));
    EXPECT_EQ(model.LineRuns(1, 0, 80),
              (std::vector<GrTextRun>{{0, "a       b", 1, false}, {9, "c", 3, false}}));

    // Dragging back from column 4 to 1 selects columns 1 to 3. The runs split at both ends of the
    // selection as well as at the switch byte, so the two runs become four.
    model.MousePress({4, 0});
    model.MouseRelease({1, 0});
    EXPECT_EQ(model.LineRuns(0, 0, 80), (std::vector<GrTextRun>{{0, "h", 2, false},
                                                                {1, "i", 2, true},
                                                                {2, "th", 1, true},
                                                                {4, "ere", 1, false}}));
    // Only the columns in the window: from column 3, four columns.
    model.ClearSelection();
    EXPECT_EQ(model.LineRuns(0, 3, 4), (std::vector<GrTextRun>{{3, "here", 1, false}}));
    // Columns 3 to 6 lie inside the tab, so the run consists only of the blanks that fall into the
    // window.
    EXPECT_EQ(model.LineRuns(1, 3, 4), (std::vector<GrTextRun>{{3, "    ", 1, false}}));
    // A line past the end of the store gives no runs.
    EXPECT_TRUE(model.LineRuns(5, 0, 80).empty());
}

TEST(GrScrollModel, PaintCoversOnlyTheClippedLines)
{
    GrTextLines store;
    FillLines(store, 1000, 300);
    GrScrollModel model(&store);
    model.Resize(100, 60);
    model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 500);
    int first = 0;
    int last = 0;
    // The arguments are the top and height of the clipped area and the height of a line in the
    // same unit; last is one past the final line. A partial line is counted here too: 960 / 16 + 1
    // = 61 lines from 500 give 561.
    model.PaintLines(0, 60 * 16, 16, first, last);
    EXPECT_EQ(first, 500);
    EXPECT_EQ(last, 561);
    model.PaintLines(32, 16, 16, first, last);
    EXPECT_EQ(first, 502);
    EXPECT_EQ(last, 504);
    model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kEnd), 0);
    model.PaintLines(0, 60 * 16, 16, first, last);
    // The view starts at 1000 - 60 + 1 = 941, and 61 lines from there would give 1002.
    EXPECT_EQ(last, 1000) << "never past the store";
}

TEST(GrScrollModel, PointsBecomeCellsFromTheFirstVisibleCell)
{
    GrTextLines store;
    FillLines(store, 100, 100);
    GrScrollModel model(&store);
    model.Resize(20, 10);
    model.Scroll(GrScrollModel::Code(A::kThumbTrack, A::kEndScroll), 3);
    model.Scroll(GrScrollModel::Code(A::kEndScroll, A::kThumbTrack), 10);
    EXPECT_EQ(model.PointToCell(0, 0, 7.5, 16), (GrCell{3, 10}));
    // Both quotients round down before the first visible cell is added: 15.1 / 7.5 gives 2 + 3 =
    // 5, and 31.9 / 16 gives 1 + 10 = 11.
    EXPECT_EQ(model.PointToCell(15.1, 31.9, 7.5, 16), (GrCell{5, 11}));
    EXPECT_EQ(model.PointToCell(-40, -40, 7.5, 16), (GrCell{0, 7})) << "a drag above the window";
}

}  // namespace
