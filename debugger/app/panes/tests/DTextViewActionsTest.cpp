// The text panes' search, the text their context actions work on and the View pane's status text.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "debugger/app/panes/DTextViewActions.h"
#include "debugger/core/DParserLookup.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"

namespace {

class DTextViewActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        TypedValue value;
        value.value = MappedAddress(0, 0x1234);
        lookup.symbols.push_back({"counter_1", value});
        SetCurrentParserLookup(&lookup);
        for (const char* line : {"alpha beta alpha", "call counter_1 now", "ALPHA again", "  ++  "})
            store.Print((std::string(line) + "\n").c_str());
        pane.SetStore(&store);
        pane.Resize(40, 10);
    }
    void TearDown() override
    {
        SetCurrentParserLookup(nullptr);
        GrProfileStore::SetCurrent(nullptr);
    }

    GrMemoryProfileStore profile;
    FakeParserLookup lookup;
    GrTextLines store;
    GrScrollModel pane;
    DTextSearch search;
    bool openDialog = false;
};

TEST_F(DTextViewActionsTest, FindWithoutAnyTextAsksForTheDialog)
{
    EXPECT_EQ(search.Find(pane, "", 0, openDialog), 0);
    EXPECT_TRUE(openDialog);
    EXPECT_EQ(search.Again(pane, true, openDialog), 0);
    EXPECT_TRUE(openDialog);
    EXPECT_FALSE(pane.HasSelection());
}

TEST_F(DTextViewActionsTest, FindNextAndPreviousWalkTheMatchesAndReportTheEnds)
{
    ASSERT_EQ(search.Find(pane, "alpha", 1, openDialog), 0);
    EXPECT_FALSE(openDialog);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 0}));
    ASSERT_EQ(search.Again(pane, true, openDialog), 0);
    EXPECT_EQ(pane.Anchor(), (GrCell{11, 0}));
    // Case-blind by default: line 2's ALPHA is found too.
    ASSERT_EQ(search.Again(pane, true, openDialog), 0);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 2}));
    EXPECT_EQ(search.Again(pane, true, openDialog), GrError::NotFoundForward);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 2}));  // the selection stays
    // Previous from a selected match selects the one before it, not the match itself.
    ASSERT_EQ(search.Again(pane, false, openDialog), 0);
    EXPECT_EQ(pane.Anchor(), (GrCell{11, 0}));
    ASSERT_EQ(search.Again(pane, false, openDialog), 0);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 0}));
    EXPECT_EQ(search.Again(pane, false, openDialog), GrError::NotFoundBackward);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 0}));
    // Again does not change the remembered direction; Find with a direction does.
    EXPECT_TRUE(search.Forward());
    EXPECT_EQ(search.Find(pane, "", -1, openDialog), GrError::NotFoundBackward);
    EXPECT_FALSE(search.Forward());
}

TEST_F(DTextViewActionsTest, TheCaseFlagIsStoredOnlyWhenTheDialogChangesIt)
{
    search.Remember("ALPHA", true, false);
    int unchanged = 0;
    EXPECT_FALSE(profile.ReadInteger("Settings", "Case Sensitive Search", unchanged));
    search.Remember("ALPHA", true, true);
    int value = 0;
    ASSERT_TRUE(profile.ReadInteger("Settings", "Case Sensitive Search", value));
    EXPECT_EQ(value, 1);
    ASSERT_EQ(search.Again(pane, true, openDialog), 0);
    EXPECT_EQ(pane.Anchor(), (GrCell{0, 2}));  // only the upper-case one matches

    // A new run starts case-blind and reads the stored flag when the dialog opens.
    DTextSearch next;
    EXPECT_FALSE(next.MatchCase());
    next.LoadCaseFlag();
    EXPECT_TRUE(next.MatchCase());
}

TEST_F(DTextViewActionsTest, SelectedTextIsTheOneLineSelectionElseTheWordUnderTheRightClick)
{
    struct Case {
        GrCell anchor, end, rightClick;
        std::string expected;
    };
    const Case cases[] = {
        {{6, 0}, {10, 0}, {0, 1}, "beta"},          // a selection on one line wins
        {{6, 0}, {3, 1}, {8, 1}, "counter_1"},      // over two lines: the word at the click
        {{0, 0}, {0, 0}, {13, 1}, "counter_1"},     // no selection, click on the word's last character
        {{0, 0}, {0, 0}, {4, 1}, ""},               // a blank
        {{0, 0}, {0, 0}, {3, 3}, ""},               // punctuation
        {{0, 0}, {0, 0}, {-1, -1}, ""},             // no right click yet
        {{0, 0}, {0, 0}, {0, 9}, ""},               // below the text
    };
    for (const Case& c : cases) {
        pane.SetSelection(c.anchor, c.end);
        EXPECT_EQ(TextViewSelectedText(pane, store, c.rightClick), c.expected)
            << c.rightClick.column << "," << c.rightClick.line;
    }
}

TEST_F(DTextViewActionsTest, ContextActionsQualifyOnlyWholeExpressions)
{
    struct Case {
        std::string text;
        bool watch;
        bool source;
    };
    const Case cases[] = {
        {"counter_1", true, true}, {"8000", true, true}, {"counter_1+2", true, true},
        {"", false, false},        {"call counter_1", false, false}, {"no_such", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextIsExpression(c.text, false), c.watch) << c.text;
        EXPECT_EQ(AddWatchCommand(c.text).empty(), !c.watch) << c.text;
        EXPECT_EQ(ViewSourceCommand(c.text).empty(), !c.source) << c.text;
    }
    EXPECT_EQ(AddWatchCommand("counter_1"), "WATCH counter_1");
    EXPECT_EQ(ViewSourceCommand("counter_1"), "SOURCE counter_1");
    EXPECT_EQ(AddWatchLabel("x"), "&Add Watch of x");
    EXPECT_EQ(ViewSourceLabel("x"), "&View Source at x");
}

TEST_F(DTextViewActionsTest, FileViewStatusNamesTheFirstVisibleLine)
{
    EXPECT_EQ(FileViewStatusText(0, "main.c"), "Line 1  in main.c");
    EXPECT_EQ(FileViewStatusText(41, "a b.txt"), "Line 42  in a b.txt");
    EXPECT_EQ(FileViewStatusText(5, ""), "");
}

}  // namespace
