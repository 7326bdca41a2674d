#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SourceViewFixture.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"

namespace {

using A = GrScrollModel::Action;
constexpr unsigned Code(A horizontal, A vertical)
{
    return GrScrollModel::Code(horizontal, vertical);
}

TEST_F(SourceView, ScrollCodesMoveByTheirAmountsAndClamp)
{
    // Disassembly only of NOPs from 1000: one line per byte, made as the pane moves down. The
    // window is narrower than the lines, so that it scrolls sideways.
    View().Resize(8, 10);
    ASSERT_EQ(Run("MODE 0"), 0);
    ASSERT_EQ(Run("SOURCE 1000"), 0);
    ASSERT_EQ(View().FirstLine(), 0);
    // Every line is one NOP: the right end is that of the widest of them.
    const int width = Store().WidestLine();
    ASSERT_GT(width, 16);
    struct Step {
        unsigned code;
        int position;
        int line;
        int column;
    };
    const Step steps[] = {
        {Code(A::kEndScroll, A::kLineForward), 0, 1, 0},
        {Code(A::kEndScroll, A::kPageForward), 0, 10, 0},
        {Code(A::kEndScroll, A::kPageBack), 0, 1, 0},
        {Code(A::kEndScroll, A::kLineBack), 0, 0, 0},
        {Code(A::kEndScroll, A::kLineBack), 0, 0, 0},  // clamped at the top
        {Code(A::kEndScroll, A::kThumbTrack), 5, 5, 0},
        {Code(A::kEndScroll, A::kStart), 0, 0, 0},
        {Code(A::kLineForward, A::kEndScroll), 0, 0, 1},
        {Code(A::kPageForward, A::kEndScroll), 0, 0, 8},
        {Code(A::kPageBack, A::kEndScroll), 0, 0, 1},
        {Code(A::kLineBack, A::kEndScroll), 0, 0, 0},
        {Code(A::kLineBack, A::kEndScroll), 0, 0, 0},
        {Code(A::kEnd, A::kEndScroll), 0, 0, width + 1 - 8},  // limited to the widest line
        {Code(A::kThumbTrack, A::kEndScroll), 3, 0, 3},
        {Code(A::kStart, A::kEndScroll), 0, 0, 0},
        {Code(A::kEndScroll, A::kEndScroll), 0, 0, 0},  // nothing
    };
    for (const Step& step : steps) {
        View().Scroll(step.code, step.position);
        EXPECT_EQ(View().FirstLine(), step.line) << std::hex << step.code;
        EXPECT_EQ(View().FirstColumn(), step.column) << std::hex << step.code;
        // Every line in the window has been made.
        EXPECT_GE(Store().GetLineCount(), View().FirstLine() + View().VisibleLines() - 1);
    }
    // Moving returns true, standing still false; without doScroll the position stays.
    EXPECT_FALSE(View().Scroll(Code(A::kEndScroll, A::kLineBack), 0));
    EXPECT_TRUE(View().Scroll(Code(A::kEndScroll, A::kLineForward), 0, false));
    EXPECT_EQ(View().FirstLine(), 0);
}

TEST_F(SourceView, ScrollToTheEndMakesMoreDisassemblyAndStopsAWindowShort)
{
    View().Resize(20, 10);
    ASSERT_EQ(Run("MODE 0"), 0);
    ASSERT_EQ(Run("SOURCE 1000"), 0);
    const int before = Store().GetLineCount();
    EXPECT_TRUE(View().Scroll(Code(A::kEndScroll, A::kEnd), 0));
    EXPECT_GT(Store().GetLineCount(), before);
    // The last line made before, unless the new lines leave less than a window below it.
    EXPECT_EQ(View().FirstLine(), std::min(before - 1, Store().GetLineCount() - View().VisibleLines()));
    // The thumb cannot go past the last window either.
    View().Scroll(Code(A::kEndScroll, A::kThumbTrack), 1000000);
    EXPECT_LE(View().FirstLine(), Store().GetLineCount() + 1 - View().VisibleLines());
}

TEST_F(SourceView, AStoreShorterThanTheWindowKeepsItsTopAtZero)
{
    // Mixed mode made for a pane of 2 lines; the pane then grows to 60 lines, more than the
    // store will ever hold. A line down makes the rest of the code and ends at the top again.
    View().Resize(20, 2);
    ASSERT_EQ(Run("MODE 1"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    View().Resize(20, 60);
    const int before = Store().GetLineCount();
    EXPECT_FALSE(View().Scroll(Code(A::kEndScroll, A::kLineForward), 0));
    EXPECT_GT(Store().GetLineCount(), before);
    EXPECT_LT(Store().GetLineCount(), 60);
    EXPECT_EQ(View().FirstLine(), 0);
}

TEST_F(SourceView, AThumbDragStopsAfterTwoHundredMadeLinesUntilReleased)
{
    View().Resize(20, 10);
    ASSERT_EQ(Run("MODE 0"), 0);
    ASSERT_EQ(Run("SOURCE 2000"), 0);
    int lastTop = View().FirstLine();
    bool stopped = false;
    for (int step = 0; step < 2000 && !stopped; ++step) {
        View().Scroll(Code(A::kEndScroll, A::kThumbTrack), Store().GetLineCount());
        stopped = View().FirstLine() == lastTop;
        lastTop = View().FirstLine();
        if (!stopped)
            EXPECT_LE(View().ThumbDragLines() - 10, DSourceViewModel::kThumbDragLineLimit);
    }
    ASSERT_TRUE(stopped);
    EXPECT_GT(View().ThumbDragLines(), DSourceViewModel::kThumbDragLineLimit);
    // Horizontal thumb moves during the drag do not end it.
    View().Scroll(Code(A::kThumbTrack, A::kEndScroll), 0);
    View().Scroll(Code(A::kEndScroll, A::kThumbTrack), Store().GetLineCount());
    EXPECT_EQ(View().FirstLine(), lastTop);
    // A released thumb, or any other vertical move, starts a fresh count.
    View().EndThumbDrag();
    View().Scroll(Code(A::kEndScroll, A::kThumbTrack), Store().GetLineCount());
    EXPECT_GT(View().FirstLine(), lastTop);
    lastTop = View().FirstLine();
    View().Scroll(Code(A::kEndScroll, A::kLineBack), 0);
    EXPECT_EQ(View().ThumbDragLines(), 0);
}

TEST_F(SourceView, ShowAddressInTheWindowOnlyRepaints)
{
    View().Resize(20, 3);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowAddress(MappedAddress(0, 0x100)), 0);
    EXPECT_EQ(View().FirstLine(), 0);
    // Line 3 (index 2) is the last visible line: not "in the window", it comes to the top.
    ASSERT_EQ(View().ShowAddress(MappedAddress(0, 0x110)), 0);
    EXPECT_EQ(View().FirstLine(), 2);
    // The second address of line 5 is found through its line record.
    // Line 5 (index 4) goes as far up as five lines allow.
    ASSERT_EQ(View().ShowAddress(MappedAddress(0, 0x124)), 0);
    EXPECT_EQ(View().FirstLine(), 3);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kSourceOnly);
    // Code outside the file: disassembly from the address at the top.
    ASSERT_EQ(View().ShowAddress(MappedAddress(0, 0x3000)), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kDisassemblyOnly);
    EXPECT_EQ(LineOf(0x3000), View().FirstLine());
}

TEST_F(SourceView, GotoLineNeedsSourceAndAnExistingLine)
{
    View().Resize(20, 2);
    ASSERT_EQ(View().ShowFile(0), 0);
    EXPECT_EQ(View().GotoLine(4), 0);
    EXPECT_EQ(View().FirstLine(), 3);
    EXPECT_EQ(View().GotoLine(9), GrError::NoSuchLine);
    EXPECT_EQ(View().FirstLine(), 3);
    ASSERT_GE(View().SetPreferredMode(DSourceLines::kDisassemblyOnly), 0);
    EXPECT_EQ(View().GotoLine(1), GrError::NoSuchLine);
}

TEST_F(SourceView, MarkersOfBreakpointsAndTheProgramCounter)
{
    View().Resize(40, 5);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    ASSERT_EQ(Run("BREAKPOINT 110"), 0);
    ASSERT_EQ(Run("BREAKPOINT 3000"), 0);  // nowhere in the window
    SetPc(0x100);
    DSourceViewModel::Markers markers = View().VisibleMarkers();
    EXPECT_EQ(markers.breakpointLines, (std::vector<int>{2}));
    EXPECT_EQ(markers.pcLine, 0);
    EXPECT_FALSE(markers.pcShifted);
    // A PC with no store line of its own is marked beside the line whose code holds it: the second
    // address of line 5, and addresses inside a line's code in its function. Past the function's
    // end the code is no line's.
    const struct {
        uint32_t pc;
        int line;
    } beside[] = {{0x124, 4}, {0x105, 0}, {0x11F, 2}, {0x12F, 4}, {0x130, -1}, {0x0FF, -1}};
    for (const auto& c : beside) {
        SetPc(c.pc);
        markers = View().VisibleMarkers();
        EXPECT_EQ(markers.pcLine, c.line) << std::hex << c.pc;
        EXPECT_EQ(markers.pcShifted, c.line >= 0) << std::hex << c.pc;
    }
    // Lines out of the window carry no markers. The window is narrower than the lines, so that it
    // scrolls sideways.
    View().Resize(8, 2);
    View().ScrollToLine(3);
    SetPc(0x100);
    markers = View().VisibleMarkers();
    EXPECT_TRUE(markers.breakpointLines.empty());
    EXPECT_EQ(markers.pcLine, -1);
    // The marker column follows horizontal scrolling and stays in the window.
    EXPECT_EQ(View().MarkerColumn(), MappedAddress::FormatWidth());
    View().Scroll(Code(A::kLineForward, A::kEndScroll), 0);
    EXPECT_EQ(View().MarkerColumn(), MappedAddress::FormatWidth() - 1);
    View().Scroll(Code(A::kThumbTrack, A::kEndScroll), 40);
    EXPECT_EQ(View().MarkerColumn(), 0);
}

TEST_F(SourceView, ContextMenuFromTheKeyboardRefersToTheFirstVisibleLine)
{
    View().Resize(40, 2);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    View().ScrollToLine(2);
    View().SetContextPoint(-1, -1, 8, 16);
    EXPECT_EQ(View().ContextCell(), (GrCell{0, 2}));
    DSourceViewModel::ContextMenuState state = View().ContextMenu();
    EXPECT_TRUE(state.hasAddress);
    EXPECT_EQ(state.address, MappedAddress(0, 0x110));
    // And a point in the second row to the second visible line.
    View().SetContextPoint(20, 17, 8, 16);
    EXPECT_EQ(View().ContextCell(), (GrCell{2, 3}));
    EXPECT_FALSE(View().ContextMenu().hasAddress);
}

TEST_F(SourceView, ContextMenuEnablingFollowsAddressBreakpointAndInterface)
{
    View().Resize(40, 10);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    struct Row {
        int line;
        bool breakpointThere;
        bool open;
        DSourceViewModel::ContextMenuState expected;
    };
    const MappedAddress at110(0, 0x110);
    const Row rows[] = {
        {1, false, true, {}},  // a line without code
        {2, false, true, {true, at110, true, true, true, false}},
        {2, true, true, {true, at110, true, true, false, true}},
        {2, true, false, {true, at110, false, false, false, false}},
    };
    for (const Row& row : rows) {
        if (row.breakpointThere)
            ASSERT_EQ(Run("BREAKPOINT 110"), 0);
        else
            ASSERT_EQ(Run("BREAKPOINT -"), 0);
        if (!row.open)
            ASSERT_EQ(comm->Close(), 0);
        View().SetContextPoint(0, row.line * 16.0, 8, 16);
        const DSourceViewModel::ContextMenuState state = View().ContextMenu();
        EXPECT_EQ(state.hasAddress, row.expected.hasAddress) << row.line;
        if (state.hasAddress)
            EXPECT_EQ(state.address, row.expected.address);
        EXPECT_EQ(state.goUntilLine, row.expected.goUntilLine) << row.line;
        EXPECT_EQ(state.setPcToLine, row.expected.setPcToLine) << row.line;
        EXPECT_EQ(state.setBreakpoint, row.expected.setBreakpoint) << row.line;
        EXPECT_EQ(state.removeBreakpoint, row.expected.removeBreakpoint) << row.line;
    }
}

TEST_F(SourceView, ContextLineActions)
{
    View().Resize(40, 10);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    View().SetContextPoint(0, 2 * 16.0, 8, 16);
    EXPECT_EQ(View().ToggleContextLineBreakpoint(), 0);
    EXPECT_GE(DModel::BreakTable().Find(MappedAddress(0, 0x110)), 0);
    EXPECT_EQ(View().ToggleContextLineBreakpoint(), 0);
    EXPECT_EQ(DModel::BreakTable().Find(MappedAddress(0, 0x110)), -108);
    EXPECT_EQ(View().SetPcToContextLine(), 0);
    MappedAddress pc;
    DModel::Registers().GetExeAddress(pc);
    EXPECT_EQ(pc, MappedAddress(0, 0x110));
    // A line without code: nothing happens.
    View().SetContextPoint(0, 16.0, 8, 16);
    EXPECT_EQ(View().SetPcToContextLine(), 0);
    DModel::Registers().GetExeAddress(pc);
    EXPECT_EQ(pc, MappedAddress(0, 0x110));
}

TEST_F(SourceView, DoubleClickInTheAddressColumnTogglesTheNextAddressedLine)
{
    View().Resize(40, 10);
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(View().ShowFile(0), 0);
    // Line 2 has no code: the breakpoint goes to line 3's address.
    EXPECT_TRUE(View().DoubleClickAddressColumn({1, 1}));
    EXPECT_GE(DModel::BreakTable().Find(MappedAddress(0, 0x110)), 0);
    EXPECT_EQ(View().Anchor(), (GrCell{1, 1}));
    EXPECT_FALSE(View().HasSelection());
    EXPECT_TRUE(View().DoubleClickAddressColumn({0, 2}));
    EXPECT_EQ(DModel::BreakTable().Find(MappedAddress(0, 0x110)), -108);
    // Right of the address column the word is selected instead.
    EXPECT_FALSE(View().DoubleClickAddressColumn({MappedAddress::FormatWidth(), 2}));
    // Past the last addressed line there is nothing to toggle.
    Store().Clear();
    EXPECT_FALSE(View().DoubleClickAddressColumn({0, 0}));
}

TEST_F(SourceView, ABreakpointRefusedByTheInterfaceIsShown)
{
    ASSERT_EQ(comm->Close(), 0);
    EXPECT_NE(View().ToggleBreakpoint(MappedAddress(0, 0x110)), 0);
    EXPECT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_EQ(DModel::BreakTable().Count(), 0);
}

TEST_F(SourceView, AddWatchNeedsAWholeExpression)
{
    ASSERT_EQ(Run("DEFINE counter 40"), 0);
    EXPECT_TRUE(View().CanAddWatch("counter"));
    EXPECT_FALSE(View().CanAddWatch(""));
    EXPECT_FALSE(View().CanAddWatch("counter )"));
    EXPECT_FALSE(View().CanAddWatch("nosuchname"));
}

}  // namespace
