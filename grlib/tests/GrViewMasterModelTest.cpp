/*
 * Takes a tab model through adding, selecting, floating and docking, and checks which tab is
 * current and what the strip and menu report. Each test builds its own model, by hand or from a
 * shared five-tab helper, over a fresh in-memory profile store installed as the current one. Dock
 * states pass from one model to the next through that store.
 */
#include "grlib/GrViewMasterModel.h"

#include <gtest/gtest.h>

#include "grlib/GrProfileStore.h"

namespace {

class GrViewMasterModelTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    // The store dies with the fixture, so the current pointer is cleared first; otherwise it would
    // dangle.
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }

    // Five tabs titled as the debugger's, each title 30 pixels wide.
    static GrViewMasterModel FiveTabs()
    {
        GrViewMasterModel model;
        for (const char* title : {"Data", "Output", "File", "Watch", "Memory"})
            model.AddTab(title, 30);
        return model;
    }

    GrMemoryProfileStore m_store;
};

TEST_F(GrViewMasterModelTest, FloatingTheCurrentTabSelectsTheNextDockedOne)
{
    struct Case {
        const char* name;
        int current;
        int floated;     // argument of the float
        int newCurrent;  // -1: nothing happened
    };
    const Case cases[] = {
        {"tab 2 current selects tab 3", 2, -1, 3},
        {"tab 4 current wraps to tab 0", 4, -1, 0},
        {"floating another tab keeps the current one", 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrViewMasterModel model = FiveTabs();
        ASSERT_TRUE(model.Select(c.current));
        // With -1 the candidate is the current tab: in the second case 4 floats and the search for
        // a docked tab wraps to 0. In the third, 3 floats and 1 stays current.
        const int tab = model.FloatCandidate(c.floated);
        ASSERT_GE(tab, 0);
        EXPECT_EQ(model.SetFloating(tab), c.newCurrent);
        EXPECT_TRUE(model.IsFloating(tab));
        EXPECT_FALSE(model.Select(tab)) << "a floating tab is reached through its window";
    }
}

TEST_F(GrViewMasterModelTest, TheOnlyDockedTabDoesNotFloat)
{
    GrViewMasterModel model;
    model.AddTab("Data", 30);
    model.Select(0);
    EXPECT_EQ(model.FloatCandidate(-1), -1);

    GrViewMasterModel two;
    two.AddTab("Data", 30);
    two.AddTab("Output", 30);
    two.Select(0);
    two.SetFloating(two.FloatCandidate(-1));
    EXPECT_EQ(two.Current(), 1);
    EXPECT_EQ(two.FloatCandidate(-1), -1) << "tab 1 is the only docked one now";
    EXPECT_EQ(two.FloatCandidate(0), -1) << "tab 0 floats already";
}

TEST_F(GrViewMasterModelTest, DockingMakesTheTabCurrent)
{
    GrViewMasterModel model = FiveTabs();
    model.Select(0);
    model.SetFloating(1);
    model.SetFloating(3);
    model.SetDocked(3);
    model.SetDocked(1);
    EXPECT_EQ(model.Current(), 1) << "the last one docked";
    EXPECT_TRUE(model.FloatingTabs().empty());
}

TEST_F(GrViewMasterModelTest, StatesRoundTripThroughTheProfile)
{
    {
        GrViewMasterModel model = FiveTabs();
        model.Select(0);
        model.SetFloating(1);
        model.SetFloating(3);
        model.SaveDockFloatStates();
    }
    int states[5] = {};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_store.ReadInteger("DockFloatStates", std::to_string(i), states[i]));
    // 1 is docked and 0 floating, keyed by tab index, so floating 1 and 3 clears those two
    // entries.
    EXPECT_EQ(std::vector<int>(states, states + 5), (std::vector<int>{1, 0, 1, 0, 1}));

    GrViewMasterModel next = FiveTabs();
    EXPECT_EQ(next.StoredFloatingTabs(), (std::vector<int>{1, 3}));

    // The same model is asked again, so its answer has to come from the store on each call, not
    // from a copy.
    m_store.Clear();
    EXPECT_TRUE(next.StoredFloatingTabs().empty()) << "missing states count as docked";
}

TEST_F(GrViewMasterModelTest, StripSlotsKeepTheirPlaceWhileFloating)
{
    GrViewMasterModel model;
    model.AddTab("Data", 26);     // 40 wide
    model.AddTab("Output", 36);   // 50 wide
    model.AddTab("File", 16);     // 30 wide
    model.Select(0);
    model.SetFloating(1);
    struct Case {
        int x;
        int tab;
    };
    // Slots start at x 2 and are 14 wider than their titles: 2 to 41, 42 to 91, 92 to 121. Tab 1
    // floats yet still answers for its 50 pixels, so tab 2 does not slide left.
    const Case cases[] = {{0, -1}, {1, -1}, {2, 0}, {41, 0}, {42, 1}, {91, 1}, {92, 2}, {121, 2}, {122, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(model.TabAt(c.x), c.tab) << "x " << c.x;
    EXPECT_EQ(model.TabLeft(2), 92);
    EXPECT_EQ(model.StripExtent(), 142);
}

TEST_F(GrViewMasterModelTest, WindowMenuEntriesAreNumberedFromOne)
{
    EXPECT_EQ(GrViewMasterModel::MenuEntryText(1, "Output"), "&2 Output\tAlt+2");
    EXPECT_EQ(GrViewMasterModel::MenuEntryText(4, "Memory"), "&5 Memory\tAlt+5");
    EXPECT_EQ(GrViewMasterModel::MenuCommandId(101, 0), 101);
    EXPECT_EQ(GrViewMasterModel::MenuCommandId(101, 4), 105);
}

}  // namespace
