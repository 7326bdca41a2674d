/*
 * Exercises the font and colour settings of a pane against an in-memory profile store. Load names
 * a section and fills the object from the current store, SetFont and SetColor change it and write
 * through, and Store writes the whole set. GetColor and SetColor treat a bad index differently:
 * reading falls back to the normal colour, while writing is refused. The store is reached through
 * the global current-store pointer, so it has to be set before the first Load.
 */
#include "grlib/GrFontAndColor.h"

#include <gtest/gtest.h>

#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"

namespace {

// The pointer set here is global, so TearDown clears it while m_store still exists; gtest destroys
// the fixture, and the store with it, only after TearDown. A fresh fixture per test also means
// that no test sees values written by another.
class GrFontAndColorTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_store;
};

TEST_F(GrFontAndColorTest, DefaultsWhenTheProfileIsEmpty)
{
    GrFontAndColor pane(3);
    ASSERT_TRUE(pane.Load("Source Window"));
    EXPECT_EQ(pane.FaceName(), "Courier New");
    EXPECT_EQ(pane.PointSize(), 10);
    EXPECT_EQ(pane.GetColor(1), 0x000000u);
    EXPECT_EQ(pane.GetColor(2), 0x0000FFu);
    EXPECT_EQ(pane.GetColor(3), 0x7F7F7Fu);
    // 0x00BBGGRR: the default highlight is pure red.
    EXPECT_EQ(GrRedOf(pane.GetColor(2)), 0xFF);
    EXPECT_EQ(GrGreenOf(pane.GetColor(2)), 0);
    EXPECT_EQ(GrBlueOf(pane.GetColor(2)), 0);
    EXPECT_EQ(GrRgb(0xFF, 0, 0), 0x0000FFu);
    // Red sits in the lowest byte: 0x12 stays in bits 0 to 7, 0x34 moves up 8 bits and 0x56 moves
    // up 16, giving 0x563412.
    EXPECT_EQ(GrRgb(0x12, 0x34, 0x56), 0x563412u);
}

TEST_F(GrFontAndColorTest, GetColorByIndexAndColourCount)
{
    m_store.WriteInteger("Watch Window", "Normal Color", 0x111111);
    m_store.WriteInteger("Watch Window", "Highlight Color", 0x222222);
    m_store.WriteInteger("Watch Window", "Mixed Color", 0x333333);
    struct Case {
        const char* name;
        int colourCount;
        int index;
        GrColorRef expected;
    };
    // Indexes run from 1 to the colour count. Outside that range GetColor returns the normal
    // colour, even when the section holds a value for the index: with a count of two, index 3
    // gives 0x111111 although Mixed Color is stored as 0x333333.
    const Case cases[] = {
        {"normal", 2, 1, 0x111111},
        {"highlight within the count", 2, 2, 0x222222},
        {"mixed above a count of two gives normal", 2, 3, 0x111111},
        {"mixed within a count of three", 3, 3, 0x333333},
        {"highlight above a count of one gives normal", 1, 2, 0x111111},
        {"index 0 gives normal", 3, 0, 0x111111},
        {"index 4 gives normal", 3, 4, 0x111111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrFontAndColor pane(c.colourCount);
        pane.Load("Watch Window");
        EXPECT_EQ(pane.GetColor(c.index), c.expected);
    }
}

TEST_F(GrFontAndColorTest, EditsAreWrittenAndLoadBackInEveryPaneSection)
{
    struct Case {
        const char* section;
        int colourCount;
    };
    const Case cases[] = {
        {"Register Window", 2}, {"Source Window", 3}, {"Data Window", 2},
        {"Output Window", 1},   {"Watch Window", 2},  {"Memory Window", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        GrFontAndColor edited(c.colourCount);
        edited.Load(c.section);
        edited.SetFont("DejaVu Sans Mono", 12);
        for (int index = 1; index <= c.colourCount; ++index)
            EXPECT_EQ(edited.SetColor(index, GrRgb(10, 20, static_cast<std::uint8_t>(index))), 0);
        EXPECT_EQ(edited.SetColor(c.colourCount + 1, 0xFFFFFF), GrFontAndColor::kCancelled);

        // A second object reads the section again. Store was not called on the first one, so the
        // new values can be here only if SetFont and SetColor wrote them at once.
        GrFontAndColor loaded(c.colourCount);
        loaded.Load(c.section);
        EXPECT_EQ(loaded.FaceName(), "DejaVu Sans Mono");
        EXPECT_EQ(loaded.PointSize(), 12);
        for (int index = 1; index <= c.colourCount; ++index)
            EXPECT_EQ(loaded.GetColor(index), GrRgb(10, 20, static_cast<std::uint8_t>(index)));
        // A colour beyond the count was refused, so it was never written.
        if (c.colourCount < 3) {
            // With a count of one or two, the refused index is 2 or 3, which has a value name of
            // its own to look up. A count of three would ask for index 4, hence the condition.
            EXPECT_FALSE(m_store.Contains(c.section, GrFontAndColor::ColorValueName(c.colourCount + 1)));
        }
    }
}

TEST_F(GrFontAndColorTest, StoreWritesAllFiveValues)
{
    m_store.WriteString("Data Window", "Font", "Monospace");
    m_store.WriteInteger("Data Window", "Size", 9);
    m_store.WriteInteger("Data Window", "Mixed Color", 0xFFFFFF);
    GrFontAndColor pane(2);
    pane.Load("Data Window");
    GrMemoryProfileStore copy;
    // Pointing the current store at an empty one after Load means that what is found in it came
    // from Store. Mixed Color must be carried over although the pane has just two colours.
    GrProfileStore::SetCurrent(&copy);
    pane.Store();
    std::string face;
    int size = 0;
    int mixed = 0;
    int highlight = 0;
    EXPECT_TRUE(copy.ReadString("Data Window", "Font", face));
    EXPECT_TRUE(copy.ReadInteger("Data Window", "Size", size));
    EXPECT_TRUE(copy.ReadInteger("Data Window", "Mixed Color", mixed));
    EXPECT_TRUE(copy.ReadInteger("Data Window", "Highlight Color", highlight));
    EXPECT_EQ(face, "Monospace");
    EXPECT_EQ(size, 9);
    EXPECT_EQ(mixed, 0xFFFFFF);
    // No highlight was in the loaded section, so Store writes the default that Load put in its
    // place.
    EXPECT_EQ(highlight, 0x0000FF);
}

TEST_F(GrFontAndColorTest, SectionFromTheStringTableAndDialogCaptions)
{
    GrFontAndColor source(3);
    ASSERT_TRUE(source.Load(static_cast<unsigned>(StrId::SourceWindow)));
    EXPECT_EQ(source.Section(), "Source Window");
    EXPECT_EQ(source.ColorDialogCaption(2), "Source Window Highlight Color");
    EXPECT_EQ(source.ColorDialogCaption(1), "Source Window Normal Color");
    EXPECT_EQ(source.ColorDialogCaption(3), "Source Window Mixed Color");

    // A string number without an entry makes Load fail and leaves the section name empty.
    GrFontAndColor missing(1);
    EXPECT_FALSE(missing.Load(static_cast<unsigned>(1)));  // no string 1
    EXPECT_EQ(missing.Section(), "");
}

}  // namespace
