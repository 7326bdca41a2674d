// The focus marker: which window shows it and where.
#include <gtest/gtest.h>

#include "debugger/app/frame/DFrameKeys.h"

namespace {

using namespace frame_keys;

TEST(FocusMarker, MarkedWindowFollowsTheActiveView)
{
    // The register view counts as active yet gets no marker, the same result as no active view.
    const struct {
        ActiveView active;
        MarkedWindow marked;
    } cases[] = {
        {ActiveView::None, MarkedWindow::None},
        {ActiveView::Registers, MarkedWindow::None},
        {ActiveView::Source, MarkedWindow::SourcePane},
        {ActiveView::DockedTab, MarkedWindow::TabContainer},
        {ActiveView::FloatingTab, MarkedWindow::FloatingTab},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FocusMarker(c.active), c.marked) << static_cast<int>(c.active);
}

TEST(FocusMarker, PlacedAtTheBottomRightInsideTheWindow)
{
    const struct {
        int width, height, x, y;
    } cases[] = {
        {200, 100, 190, 90},
        {10, 10, 0, 0},
        {5, 300, 0, 290},
    };
    // The marker's size of 10 is taken off each side: 200x100 gives 190, 90. In a window narrower
    // than the marker the result is held at 0, so width 5 gives x 0 and not -5, while height 300
    // still gives y 290.
    for (const auto& c : cases) {
        const MarkerPlace place = FocusMarkerPlace(c.width, c.height, 10);
        EXPECT_EQ(place.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(place.y, c.y) << c.width << "x" << c.height;
    }
}

}  // namespace
