// The main window's placement in the profile section "Frame" and where the window opens.
#include <gtest/gtest.h>

#include "grlib/GrProfileStore.h"
#include "workbench/QuorbelPlacement.h"

namespace {

class QuorbelPlacementTest : public ::testing::Test {
protected:
    // LoadQuorbelPlacement and SaveQuorbelPlacement take no store, so the current one has to be
    // set before a test runs. TearDown resets it to null before m_profile is destroyed.
    void SetUp() override { GrProfileStore::SetCurrent(&m_profile); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }

    GrMemoryProfileStore m_profile;
};

TEST_F(QuorbelPlacementTest, KeptAsTheFiveFrameValuesAndTheBarLayout)
{
    GrFramePlacement frame;
    frame.normal = GrRect{30, 40, 730, 540};
    frame.maximized = true;
    QuorbelPlacement saved = QuorbelPlacementOf(frame, {1, 2, 3});
    SaveQuorbelPlacement(saved);

    int value = 0;
    // A Status of 3 loads back below as both stored and maximized. The edges are those of the
    // normal rectangle, 700 by 500, although the frame was maximized.
    const std::pair<const char*, int> stored[] = {
        {"Status", 3}, {"Top", 40}, {"Left", 30}, {"Bottom", 540}, {"Right", 730}};
    for (const auto& [name, expected] : stored) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m_profile.ReadInteger("Frame", name, value));
        EXPECT_EQ(value, expected);
    }
    QuorbelPlacement loaded;
    LoadQuorbelPlacement(loaded);
    EXPECT_TRUE(loaded.IsStored());
    EXPECT_TRUE(loaded.IsMaximized());
    EXPECT_EQ(loaded.dockState, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(QuorbelPlacementTest, AMissingValueLeavesThePlacementUnstored)
{
    m_profile.WriteInteger("Frame", "Status", 1);
    m_profile.WriteInteger("Frame", "Top", 10);
    m_profile.WriteInteger("Frame", "Left", 10);
    m_profile.WriteInteger("Frame", "Bottom", 300);
    QuorbelPlacement loaded;
    LoadQuorbelPlacement(loaded);
    EXPECT_EQ(loaded.right, -1);
    EXPECT_FALSE(loaded.IsStored());
    // Left and Right are now both 10: the five values are present, but a width of zero still
    // counts as unstored.
    m_profile.WriteInteger("Frame", "Right", 10);  // an empty rectangle
    LoadQuorbelPlacement(loaded);
    EXPECT_FALSE(loaded.IsStored());
}

struct OpeningCase {
    const char* name;
    QuorbelPlacement placement;
    GrRect expected;
};

TEST(QuorbelOpeningRect, StoredSizeOrThreeQuartersCentredOnTheWorkArea)
{
    const GrRect workArea{100, 0, 1380, 1000};
    // A placement lists status, top, left, bottom, right. The work area is 1280 by 1000, so a
    // first start gets 960 by 750 with its left edge at 100 + (1280 - 960) / 2 = 260. The stored
    // 700 by 500 keeps its size but not its position: left is 100 + 290 = 390.
    const OpeningCase cases[] = {
        {"first start", QuorbelPlacement{}, GrRect{260, 125, 1220, 875}},
        {"stored size", QuorbelPlacement{1, 50, 60, 550, 760, {}}, GrRect{390, 250, 1090, 750}},
        {"larger than the screen", QuorbelPlacement{1, 0, 0, 3000, 4000, {}}, GrRect{100, 0, 1380, 1000}},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuorbelOpeningRect(c.placement, workArea), c.expected);
    }
}

}  // namespace
