/*
 * Tests how long operations drive a progress display, using a fake that records what it is told.
 * The operations are objects whose construction and destruction start and end them, so inner
 * blocks and resets set the moment of each end. Nested operations show that text and position
 * return to the outer one and that cancel and close requests are shared. Requests made from the
 * fake's pump arrive in the middle of SetPos, and the last test runs with no display at all.
 */
#include "grlib/CLongOperation.h"

#include "GrProgressUiFake.h"
#include "grlib/GrStrings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Bar and position are separate because only the bar is clamped: step 25 of 10 keeps position 250
// but shows 100.
struct PercentCase {
    const char* name;
    int total;
    int step;
    int bar;       // what the display shows
    int position;  // what the operation keeps
};

// The rows at 99999 and 200000 lie on either side of the change of scale. In the row of
// 2000000000, step times 100 would not fit a 32-bit int, so the total has to be scaled down first.
const PercentCase kPercentCases[] = {
    {"total 100: the step is the percent", 100, 37, 37, 37},
    {"total 10 at step 5", 10, 5, 50, 50},
    {"total 99999 uses scale 100", 99999, 99999, 100, 100},
    {"total above 99999 is scaled by 1", 200000, 100000, 50, 50},
    {"large total near the end", 2000000000, 1999999999, 99, 99},
    {"step beyond the total clamps the bar", 10, 25, 100, 250},
    {"integer division rounds down", 3, 1, 33, 33},
    {"total 0 divides by nothing", 0, 5, 0, 0},
    {"negative total divides by nothing", -4, 5, 0, 0},
};

TEST(CLongOperation, PercentOfTheTotal)
{
    for (const PercentCase& c : kPercentCases) {
        SCOPED_TRACE(c.name);
        // Declared before the operation so that it outlives it: locals are destroyed in reverse
        // order, and the operation's end still reaches the display.
        RecordingProgressUi ui;
        CLongOperation op("Loading", c.total);
        EXPECT_TRUE(op.SetPos(c.step));
        EXPECT_EQ(ui.percent, c.bar);
        EXPECT_EQ(op.Position(), c.position);
    }
}

TEST(CLongOperation, FirstStartShowsLastEndHides)
{
    RecordingProgressUi ui;
    {
        // The block ends the operation early, so the checks after it see what the destructor did.
        CLongOperation op(StrId::Wait, 100);
        EXPECT_TRUE(ui.visible);
        EXPECT_TRUE(ui.waitCursor);
        EXPECT_EQ(ui.caption, "WAIT");
        EXPECT_EQ(ui.percent, 0);
        EXPECT_EQ(CLongOperation::Current(), &op);
        // Caption first, then the pump, then the bar.
        ASSERT_GE(ui.events.size(), 4u);
        EXPECT_EQ(ui.events[0], "show");
        EXPECT_EQ(ui.events[1], "caption:WAIT");
        EXPECT_EQ(ui.events[2], "pump");
        EXPECT_EQ(ui.events[3], "percent:0");
    }
    EXPECT_FALSE(ui.visible);
    EXPECT_FALSE(ui.waitCursor);
    EXPECT_EQ(ui.showCount, 1);
    EXPECT_EQ(ui.hideCount, 1);
    EXPECT_EQ(CLongOperation::Current(), nullptr);
}

TEST(CLongOperation, InnerOperationGivesBackTextAndPosition)
{
    RecordingProgressUi ui;
    CLongOperation a("A", 10);
    a.SetPos(5);
    {
        CLongOperation b("B", 100);
        EXPECT_EQ(ui.caption, "B");
        EXPECT_EQ(ui.percent, 0);
        b.SetPos(80);
        EXPECT_EQ(ui.percent, 80);
        // Changing the text must leave the bar where it was, at 80.
        b.SetText("B2");
        EXPECT_EQ(ui.caption, "B2");
        EXPECT_EQ(ui.percent, 80);
        EXPECT_EQ(CLongOperation::Current(), &b);
    }
    EXPECT_EQ(ui.caption, "A");
    // The outer operation's 5 of 10 is back on the bar without another SetPos from it.
    EXPECT_EQ(ui.percent, 50);
    EXPECT_EQ(CLongOperation::Current(), &a);
    // One show and no hide: the inner operation reuses the display and its end leaves it up.
    EXPECT_EQ(ui.showCount, 1);
    EXPECT_EQ(ui.hideCount, 0);
}

TEST(CLongOperation, CancelReachesInnerAndOuterUntilTheLastEnds)
{
    RecordingProgressUi ui;
    {
        CLongOperation a("A", 10);
        {
            CLongOperation b("B", 10);
            // Set after the inner operation is constructed, because construction pumps too. The
            // request then comes during SetPos, and that same call must already return false.
            ui.onPump = [] { CLongOperation::RequestCancel(); };
            ui.onPumpOnce = true;
            EXPECT_FALSE(b.SetPos(1));
            // Emptied so that the next check sees just what SetPos(-1) causes.
            ui.events.clear();
            EXPECT_FALSE(b.SetPos(-1));  // only tests: no pump, no bar
            EXPECT_TRUE(ui.events.empty());
            EXPECT_EQ(b.Position(), 10);
        }
        // The request outlives the inner operation, so the outer one stops as well.
        EXPECT_TRUE(CLongOperation::CancelRequested());
        EXPECT_FALSE(a.SetPos(6));
    }
    // The end of the last operation clears the request, and a later operation starts uncancelled.
    EXPECT_FALSE(CLongOperation::CancelRequested());
    CLongOperation fresh("C", 10);
    EXPECT_TRUE(fresh.SetPos(1));
}

TEST(CLongOperation, CancelWithoutAnOperationIsForgotten)
{
    RecordingProgressUi ui;
    // Made while nothing runs, this request must not cancel the operation started next.
    CLongOperation::RequestCancel();
    CLongOperation op("A", 10);
    EXPECT_TRUE(op.SetPos(1));
}

TEST(CLongOperation, CloseRequestCancelsAndIsPostedWhenTheLastEnds)
{
    RecordingProgressUi ui;
    EXPECT_FALSE(CLongOperation::RequestClose());  // nothing runs: the caller closes at once
    EXPECT_EQ(ui.closeRequests, 0);
    {
        CLongOperation a("A", 10);
        {
            CLongOperation b("B", 10);
            // With an operation running, RequestClose returns true: the close is taken over and
            // put off until the last operation ends.
            ui.onPump = [] { EXPECT_TRUE(CLongOperation::RequestClose()); };
            ui.onPumpOnce = true;
            EXPECT_FALSE(b.SetPos(2));
            EXPECT_TRUE(CLongOperation::ClosePending());
        }
        EXPECT_EQ(ui.closeRequests, 0);  // the outer operation still runs
        EXPECT_FALSE(a.SetPos(3));
    }
    EXPECT_EQ(ui.closeRequests, 1);
    // The size is unsigned, so the index below would wrap around with fewer than two events;
    // ASSERT leaves the test before that.
    ASSERT_GE(ui.events.size(), 2u);
    EXPECT_EQ(ui.events[ui.events.size() - 2], "hide");
    EXPECT_EQ(ui.events.back(), "close");
    EXPECT_FALSE(CLongOperation::ClosePending());
}

TEST(CLongOperation, OperationsEndedOutOfOrderLeaveNoDanglingOuter)
{
    RecordingProgressUi ui;
    // Held by pointers so the test can pick the order of the ends; plain locals would end
    // innermost first.
    auto a = std::make_unique<CLongOperation>("A", 10);
    auto b = std::make_unique<CLongOperation>("B", 10);
    auto c = std::make_unique<CLongOperation>("C", 10);
    b.reset();  // the middle one ends first
    EXPECT_EQ(CLongOperation::Current(), c.get());
    EXPECT_EQ(ui.caption, "C");
    // The outermost operation is gone too, yet the display must stay up for the one still running.
    a.reset();
    EXPECT_EQ(CLongOperation::Current(), c.get());
    EXPECT_TRUE(ui.visible);
    // Both outer operations have ended by now, so this end must find nothing to give back to and
    // hide the display, once.
    c.reset();
    EXPECT_EQ(CLongOperation::Current(), nullptr);
    EXPECT_FALSE(ui.visible);
    EXPECT_EQ(ui.hideCount, 1);
}

TEST(CLongOperation, WorksWithoutAnyUserInterface)
{
    // Makes sure no fake from another test is still installed, as the checks below would then
    // prove nothing.
    ASSERT_EQ(CLongOperation::Ui(), nullptr);
    CLongOperation op("A", 4);
    EXPECT_TRUE(op.SetPos(2));
    EXPECT_EQ(op.Position(), 50);
    CLongOperation::RequestCancel();
    // Cancelling works without a display to pump.
    EXPECT_FALSE(op.SetPos(3));
}

}  // namespace
