/*
 * Checks how window geometry is turned into profile text, read back, and corrected when the
 * screens have changed. Frame placement and splitter rows use fixed-width fields and are accepted
 * or refused as a whole, while a floating rectangle is read field by field over the caller's
 * defaults. The fitting functions work on plain rectangles passed in by the test, so no real
 * monitor is needed. Save and load meet in the current profile store, which the fixture sets
 * before each test and clears afterwards.
 */
#include "grlib/GrFramePlacement.h"

#include <gtest/gtest.h>

#include "grlib/GrProfileStore.h"

namespace {

class GrFramePlacementTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_store;
};

TEST_F(GrFramePlacementTest, FrameTextRoundTripsInItsFixedFields)
{
    struct Case {
        const char* name;
        GrFramePlacement placement;
        const char* text;
        GrFramePlacement readBack;
    };
    // The fields are left, top, right and bottom, four characters each, then the minimised and
    // maximised flags as one digit. A minus sign uses one of the four characters, so -8 becomes
    // -008 and the range is -999 to 9999. Values outside it are clamped: -1500 is written as -999
    // and 12000 as 9999. A wider field would push the later ones out of their columns, which is
    // why readBack can differ from placement.
    const Case cases[] = {
        {"maximised", {{10, 20, 810, 620}, false, true}, "0010 0020 0810 0620 0 1", {{10, 20, 810, 620}, false, true}},
        {"minimised, restoring to maximised", {{0, 0, 640, 480}, true, true}, "0000 0000 0640 0480 1 1",
         {{0, 0, 640, 480}, true, true}},
        {"negative coordinates of a second monitor on the left", {{-800, -8, -10, 600}, false, false},
         "-800 -008 -010 0600 0 0", {{-800, -8, -10, 600}, false, false}},
        {"too wide for a field: kept within it, the fields after it stay in place",
         {{-1500, 0, 12000, 700}, false, true}, "-999 0000 9999 0700 0 1", {{-999, 0, 9999, 700}, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrFormatFramePlacement(c.placement), c.text);
        GrSaveFramePlacement(c.placement);
        GrFramePlacement loaded;
        ASSERT_TRUE(GrLoadFramePlacement(loaded));
        EXPECT_EQ(loaded, c.readBack);
    }
}

TEST_F(GrFramePlacementTest, MissingOrShortFrameTextKeepsTheDefaults)
{
    GrFramePlacement placement{{1, 2, 3, 4}, false, false};
    EXPECT_FALSE(GrLoadFramePlacement(placement));
    // This text lacks the last flag. Load must refuse it without touching the placement, although
    // the four coordinates in it are readable.
    m_store.WriteString("Windows", "Frame", "0010 0020 0810 0620 0");
    EXPECT_FALSE(GrLoadFramePlacement(placement));
    EXPECT_EQ(placement, (GrFramePlacement{{1, 2, 3, 4}, false, false}));
}

TEST_F(GrFramePlacementTest, ShowStateFollowsTheFlags)
{
    // The flags combine: a minimised frame with the maximised flag is not plain Minimized, because
    // it has to come back maximised when restored.
    EXPECT_EQ(GrFrameShowOf({{}, false, false}), GrFrameShow::Normal);
    EXPECT_EQ(GrFrameShowOf({{}, false, true}), GrFrameShow::Maximized);
    EXPECT_EQ(GrFrameShowOf({{}, true, false}), GrFrameShow::Minimized);
    EXPECT_EQ(GrFrameShowOf({{}, true, true}), GrFrameShow::MinimizedRestoreMaximized);
}

TEST_F(GrFramePlacementTest, FirstStartTakesTwoThirdsOfTheScreen)
{
    // A sixth of the screen is left free on each side. For 1200 x 900 that is 200 and 150, so the
    // frame runs from 200 to 1000 and from 150 to 750. The second case adds the screen's own
    // origin: 1920 + 200 = 2120 and 30 + 150 = 180.
    EXPECT_EQ(GrDefaultFrameRect({0, 0, 1200, 900}), (GrRect{200, 150, 1000, 750}));
    EXPECT_EQ(GrDefaultFrameRect({1920, 30, 3120, 930}), (GrRect{2120, 180, 2920, 780}));
}

TEST_F(GrFramePlacementTest, RectangleOffEveryScreenFallsBackToAVisibleOne)
{
    const std::vector<GrRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    // The fallback is itself tested for visibility. When it is lost too, a stored size of 400 x
    // 300 is centred on the first screen: (1280 - 400) / 2 = 440 and (1024 - 300) / 2 = 362. A
    // stored 4000 x 3000 is first cut to 1280 x 1024 and so ends at the origin.
    const GrRect fallback{100, 100, 500, 400};
    struct Case {
        const char* name;
        GrRect stored;
        GrRect result;
    };
    // Touching a screen is not enough. The sliver case starts at 2550 and the second screen ends
    // at 2560, so just 10 of its 600 pixels would show, too few to grab. The empty case has its
    // right and bottom edges before its left and top ones.
    const Case cases[] = {
        {"on the first screen", {10, 20, 810, 620}, {10, 20, 810, 620}},
        {"on the second screen", {1500, 100, 2000, 600}, {1500, 100, 2000, 600}},
        {"across both screens", {1000, 100, 1600, 600}, {1000, 100, 1600, 600}},
        {"on a monitor that is gone", {3000, 100, 3600, 600}, fallback},
        {"above every screen", {100, -900, 700, -300}, fallback},
        {"only a sliver on a screen", {2550, 100, 3150, 600}, fallback},
        {"empty", {500, 500, 400, 400}, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrFitOnScreens(c.stored, fallback, screens), c.result);
    }
    // When the fallback is lost too, the stored size is centred on the primary screen.
    EXPECT_EQ(GrFitOnScreens({5000, 0, 5400, 300}, {6000, 0, 6100, 100}, screens), (GrRect{440, 362, 840, 662}));
    // A rectangle larger than the screen is cut to it.
    EXPECT_EQ(GrFitOnScreens({5000, 0, 9000, 3000}, {6000, 0, 6100, 100}, screens), (GrRect{0, 0, 1280, 1024}));
}

TEST_F(GrFramePlacementTest, WindowWithItsFrameIsFittedInsideTheWorkArea)
{
    // An 800 x 600 screen with a 30-pixel panel at the bottom; a frame of 4 pixels and a 28-pixel
    // title bar.
    const GrRect workArea{0, 0, 800, 570};
    // The margins are left, top, right and bottom, and the rectangles being fitted exclude them.
    // The client area must therefore stay within 4 to 796 across and 28 to 566 down. The limits
    // count from the work area's own corner: one that begins at (1280, 32) has its highest client
    // top at 32 + 28 = 60.
    const GrFrameMargins frame{4, 28, 4, 4};
    struct Case {
        const char* name;
        GrRect client;
        GrRect result;
    };
    // A rectangle is moved before it is cut, so its size survives where there is room. In the
    // panel case the width of 743 fits and slides left until its right edge is 796, which puts the
    // left at 53. The height of 570 exceeds the 538 available and is cut to 28 to 566. With the
    // title bar above the screen, both top and bottom move down by 18.
    const Case cases[] = {
        {"fits where it is", {100, 100, 600, 400}, {100, 100, 600, 400}},
        {"its frame touches the edges", {4, 28, 796, 566}, {4, 28, 796, 566}},
        {"the minimum below the panel", {134, 120, 877, 690}, {53, 28, 796, 566}},
        {"title bar above the screen", {100, 10, 600, 400}, {100, 28, 600, 418}},
        {"left frame off the screen", {0, 100, 500, 400}, {4, 100, 504, 400}},
        {"larger than the screen", {-50, -50, 1200, 900}, {4, 28, 796, 566}},
        {"on a monitor that is gone", {2000, 100, 2400, 400}, {396, 100, 796, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrFitInsideWorkArea(c.client, frame, workArea), c.result);
    }
    // A work area that does not begin at the origin (a panel on top, a second screen).
    EXPECT_EQ(GrFitInsideWorkArea({1300, 0, 1700, 300}, frame, {1280, 32, 2560, 1024}),
              (GrRect{1300, 60, 1700, 360}));
}

TEST_F(GrFramePlacementTest, SplitterTextNeedsEveryRow)
{
    // Each row takes ten characters: two four-digit numbers, each followed by a blank. Three rows
    // make 30 characters, and the loader accepts 29 because the last blank carries nothing.
    const std::vector<GrSplitterRow> rows = {{120, 10}, {300, 20}, {150, 0}};
    EXPECT_EQ(GrFormatSplitterState(rows), "0120 0010 0300 0020 0150 0000 ");
    GrSaveSplitterState(rows, "");
    std::vector<GrSplitterRow> loaded;
    ASSERT_TRUE(GrLoadSplitterState(3, loaded, "VSPLIT"));
    EXPECT_EQ(loaded, rows);

    // Fewer than rows x 10 - 1 characters: ignored entirely.
    m_store.WriteString("Windows", "VSPLIT", "0120 0010 0300 0020 0150 00");
    // A recognisable row is put in first, so the check below can tell that a refused load leaves
    // the vector as it was. The stored text has 27 characters where 29 are needed.
    loaded = {{1, 1}};
    EXPECT_FALSE(GrLoadSplitterState(3, loaded, ""));
    EXPECT_EQ(loaded, (std::vector<GrSplitterRow>{{1, 1}}));
    // Exactly rows x 10 - 1 is enough (the last blank may be missing).
    m_store.WriteString("Windows", "Mine", "0120 0010 0300 0020 0150 0000");
    EXPECT_TRUE(GrLoadSplitterState(3, loaded, "Mine"));
    EXPECT_EQ(loaded, rows);
}

TEST_F(GrFramePlacementTest, FloatingRectangleIsPackedTopLeftBottomRight)
{
    GrSaveFloatingRect("Output", {100, 50, 500, 350});
    std::string packed;
    ASSERT_TRUE(m_store.ReadString("FloatingWindows", "Output", packed));
    // The order differs from GrRect, which holds left, top, right, bottom. Here top 50 comes
    // before left 100, and each number has a blank in front.
    EXPECT_EQ(packed, " 50 100 350 500");
    GrRect rect{1, 2, 3, 4};
    GrLoadFloatingRect("Output", rect);
    EXPECT_EQ(rect, (GrRect{100, 50, 500, 350}));

    // Nothing stored, or fewer fields: the given rectangle is the default field by field.
    GrRect other{1, 2, 3, 4};
    GrLoadFloatingRect("Watch", other);
    EXPECT_EQ(other, (GrRect{1, 2, 3, 4}));
    m_store.WriteString("FloatingWindows", "Data", " 7 8");
    GrLoadFloatingRect("Data", other);
    // The two stored fields are top 7 and left 8, so they land in swapped positions in the
    // rectangle. Right 3 and bottom 4 keep the values passed in.
    EXPECT_EQ(other, (GrRect{8, 7, 3, 4}));
}

}  // namespace
