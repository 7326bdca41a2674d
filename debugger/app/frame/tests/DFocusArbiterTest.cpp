/*
 * Checks how one focus target is chosen from a window asked for by the caller, a pane's bid and
 * the command box's grab. Preferences are set first, then a grab and a bid may be recorded, and
 * EvaluateFocus returns the target, or null when the focus stays. An evaluation uses up the bid,
 * while the grab holds until it is cleared.
 */
#include <gtest/gtest.h>

#include "debugger/app/frame/DFocusArbiter.h"

namespace {

// The tests compare only the addresses of these three; the numbers are not read.
const int kBox = 1;
const int kSource = 2;
const int kData = 3;
const void* const box = &kBox;
const void* const source = &kSource;
const void* const data = &kData;

struct FocusCase {
    const char* name;
    bool manualFocus;
    // 0 never grabs, 1 grabs on a click or tab only, 2 grabs on typing into the frame too.
    int grabPreference;
    bool grabByClickOrTab;   // the user turned to the box this way (or not at all when `grab` is false)
    bool grab;
    const void* bid;         // a pane that bid after the command (null: none)
    const void* given;       // the window the caller asks for (null: none)
    const void* expected;    // where the focus goes (null: it stays)
};

TEST(FocusArbiter, CommandBoxPanesAndPreferencesDecideTheFocus)
{
    // The rows fix an order: a window asked for comes first, then manual focus keeps the focus
    // still, then a grab turns a bid towards the box, and last the bidding pane gets it.
    const FocusCase cases[] = {
        {"a pane's bid takes the focus after a typed command", false, 1, false, false, data, nullptr, data},
        {"typing into the frame does not grab by default", false, 1, false, true, data, nullptr, data},
        {"a click into the box grabs by default", false, 1, true, true, data, nullptr, box},
        {"grab always: typing into the frame grabs too", false, 2, false, true, source, nullptr, box},
        {"grab never: even a click leaves the bid its focus", false, 0, true, true, source, nullptr, source},
        {"no bid: the focus stays", false, 1, true, true, nullptr, nullptr, nullptr},
        {"manual focus: a bid moves nothing", true, 1, false, false, data, nullptr, nullptr},
        {"manual focus: no grab even on a click", true, 2, true, true, data, nullptr, nullptr},
        {"manual focus: a window asked for is focused", true, 1, false, false, data, source, source},
        {"a window asked for wins over a bid", false, 1, false, false, data, source, source},
    };
    for (const FocusCase& c : cases) {
        // A new arbiter for each row, since a grab outlives an evaluation and would carry over.
        DFocusArbiter arbiter;
        arbiter.SetPreferences(c.manualFocus, c.grabPreference);
        if (c.grab)
            arbiter.GrabFocus(c.grabByClickOrTab);
        arbiter.BidForFocus(c.bid);
        EXPECT_EQ(arbiter.EvaluateFocus(c.given, box), c.expected) << c.name;
        // The bid is gone even where it moved nothing, as under manual focus.
        EXPECT_EQ(arbiter.PendingBid(), nullptr) << c.name;
    }
}

TEST(FocusArbiter, BidsAreIgnoredWhileOffAndTheLastBidWins)
{
    DFocusArbiter arbiter;
    arbiter.EnableBids(false);
    arbiter.BidForFocus(data);
    EXPECT_EQ(arbiter.PendingBid(), nullptr);
    arbiter.EnableBids(true);
    arbiter.BidForFocus(data);
    arbiter.BidForFocus(source);
    EXPECT_EQ(arbiter.EvaluateFocus(nullptr, box), source);
    // Used up: a second evaluation moves nothing.
    EXPECT_EQ(arbiter.EvaluateFocus(nullptr, box), nullptr);
}

TEST(FocusArbiter, TheGrabLastsUntilCleared)
{
    DFocusArbiter arbiter;
    EXPECT_TRUE(arbiter.GrabFocus(true));
    arbiter.BidForFocus(data);
    EXPECT_EQ(arbiter.EvaluateFocus(nullptr, box), box);
    // The bid is made anew because the last evaluation used it up, and a grab without a bid moves
    // nothing.
    arbiter.BidForFocus(data);
    EXPECT_EQ(arbiter.EvaluateFocus(nullptr, box), box);
    arbiter.ClearGrab();
    arbiter.BidForFocus(data);
    EXPECT_EQ(arbiter.EvaluateFocus(nullptr, box), data);
}

}  // namespace
