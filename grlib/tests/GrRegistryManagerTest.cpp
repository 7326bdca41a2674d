/*
 * Exercises the object that moves settings between variables and the current profile store, with
 * the same calls for both directions: the flag given at construction decides whether a call writes
 * the variable out or loads it. A value is stored either under its own name or as one field of a
 * packed text between BeginKey and EndKey. Routines passed to CallAtClose go into a list shared
 * between managers, and Flush calls them with true and empties it. That list outlives a test, so
 * the fixture flushes it.
 */
#include "grlib/GrRegistryManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grlib/GrProfileStore.h"

namespace {

// Every test gets a fresh in-memory profile as the current store and leaves no saver behind.
class GrRegistryManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    // The order matters: routines still registered run while m_store is the current store, and the
    // pointer is cleared before m_store is destroyed with the fixture.
    void TearDown() override
    {
        GrRegistryManager::Flush();
        GrProfileStore::SetCurrent(nullptr);
    }
    GrMemoryProfileStore m_store;
};

TEST_F(GrRegistryManagerTest, NamedValuesRoundTripAndMissingOnesKeepTheDefault)
{
    struct Case {
        const char* name;
        std::string text;
        int number;
        bool flag;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"ordinary values", "Courier New", 42, true, {1, 2, 3}},
        {"empty text, zero, false, no bytes", "", 0, false, {}},
        {"extremes", "a\tb=c;[d]\\e", -2147483647 - 1, true, {0, 255, 0}},
        {"largest integer", "x", 2147483647, false, {0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Clear();
        {
            // The calls take their variable by reference because a load writes through it, so the
            // constant row is copied first.
            std::string text = c.text;
            int number = c.number;
            bool flag = c.flag;
            std::vector<std::uint8_t> bytes = c.bytes;
            GrRegistryManager store("Settings", true);
            EXPECT_TRUE(store.IsStoring());
            store.String("Text", text);
            store.Integer("Number", number);
            store.Boolean("Flag", flag);
            store.Binary("Bytes", bytes);
        }
        // The presets differ from the values in the rows, so a load that left its variable alone
        // would fail the checks.
        std::string text = "other";
        int number = 99;
        bool flag = !c.flag;
        std::vector<std::uint8_t> bytes = {9, 9};
        GrRegistryManager load("Settings", false);
        EXPECT_FALSE(load.IsStoring());
        load.String("Text", text);
        load.Integer("Number", number);
        load.Boolean("Flag", flag);
        load.Binary("Bytes", bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(bytes, c.bytes);

        // The same names in another section are missing: every variable keeps its value.
        GrRegistryManager other("Target", false);
        // Each assignment runs before the call and yields the variable itself, so the load gets a
        // reference to a variable that already holds the preset.
        other.String("Text", text = "kept");
        other.Integer("Number", number = 7);
        other.Boolean("Flag", flag = true);
        other.Binary("Bytes", bytes = {5});
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(number, 7);
        EXPECT_TRUE(flag);
        EXPECT_EQ(bytes, std::vector<std::uint8_t>{5});
    }
}

TEST_F(GrRegistryManagerTest, BooleanLoadsAnyNonZeroNumberAsTrue)
{
    struct Case {
        const char* name;
        int stored;
        bool initial;
        bool expected;
    };
    // Each initial flag is the opposite of the expected one, so a load that does nothing cannot
    // pass.
    const Case cases[] = {
        {"5 written by another tool", 5, false, true},
        {"negative", -1, false, true},
        {"zero", 0, true, false},
        {"one", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.WriteInteger("Timed Update", "Update", c.stored);
        bool value = c.initial;
        // The temporary manager is gone at the end of the statement, but the load has already been
        // done through the reference.
        GrRegistryManager("Timed Update", false).Boolean("Update", value);
        EXPECT_EQ(value, c.expected);
    }
    // Stored booleans are the integers 1 and 0.
    bool on = true;
    GrRegistryManager("Timed Update", true).Boolean("Watch", on);
    int number = -1;
    EXPECT_TRUE(m_store.ReadInteger("Timed Update", "Watch", number));
    EXPECT_EQ(number, 1);
}

TEST_F(GrRegistryManagerTest, ValuesOfTheWrongTypeLoadAsMissing)
{
    // Both values are stored as text, and only the content decides: "sixteen" is no number and
    // leaves the preset 16, while "2" replaces the preset 0.
    m_store.WriteString("Settings", "Radix", "sixteen");
    m_store.WriteString("Settings", "Symbol Style", "2");
    int radix = 16;
    int style = 0;
    GrRegistryManager load("Settings", false);
    load.Integer("Radix", radix);
    load.Integer("Symbol Style", style);
    EXPECT_EQ(radix, 16);
    EXPECT_EQ(style, 2);  // an ini file keeps integers as text
}

TEST_F(GrRegistryManagerTest, PackedIntegersAreWrittenAsBlankSeparatedDecimals)
{
    int values[] = {1, -2, 3};
    GrRegistryManager store("Breakpoint List", true);
    // BeginKey names the packed value, each unnamed call then appends a blank and its number, and
    // EndKey writes the whole text. This is why the result starts with a blank.
    store.BeginKey("columns");
    for (int& value : values)
        store.Integer(value);
    store.EndKey();
    std::string text;
    ASSERT_TRUE(m_store.ReadString("Breakpoint List", "columns", text));
    EXPECT_EQ(text, " 1 -2 3");
}

TEST_F(GrRegistryManagerTest, PackedLoadsSetTheFieldsThatCanBeRead)
{
    // Fields are read from left to right, and the first one that fails ends the reading: in " 12 x
    // 7" the first field becomes 12, the "x" stops the rest, and the 7 is never taken. A packed
    // field also accepts forms that GrParseProfileInteger refuses, such as 0x10 for 16.
    struct Case {
        const char* name;
        const char* text;  // nullptr: no value stored
        std::vector<int> expected;
    };
    // Four integer fields, each preset to 100 + its index.
    const Case cases[] = {
        {"three of four fields", " 1 -2 3", {1, -2, 3, 103}},
        {"text that is no number stops the reads", " 12 x 7", {12, 101, 102, 103}},
        {"older value with fewer fields", " 5", {5, 101, 102, 103}},
        {"empty text", "", {100, 101, 102, 103}},
        {"missing value", nullptr, {100, 101, 102, 103}},
        {"decimal only, radix prefixes and suffixes as the parser reads them", " 10 0x10 20h", {10, 16, 32, 103}},
        {"extra fields are ignored", " 1 2 3 4 5", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Clear();
        // A null text leaves the value out of the store, while "" stores an empty one; both rows
        // have to leave the four presets as they are.
        if (c.text)
            m_store.WriteString("Scope List", "columns", c.text);
        std::vector<int> fields = {100, 101, 102, 103};
        GrRegistryManager load("Scope List", false);
        load.BeginKey("columns");
        for (int& field : fields)
            load.Integer(field);
        load.EndKey();
        EXPECT_EQ(fields, c.expected);
    }
}

TEST_F(GrRegistryManagerTest, PackedFieldsOfEveryKindRoundTrip)
{
    {
        std::string name = "Symbol";
        int width = -40;
        bool ascending = true;
        bool hidden = false;
        // Packed fields carry no names, so the load below must ask for the same kinds in the same
        // order as they are stored here. Booleans take one field each, as 1 or 0.
        GrRegistryManager store("Symbol List", true);
        store.BeginKey("layout");
        store.String(name);
        store.Integer(width);
        store.Boolean(ascending);
        store.Boolean(hidden);
        store.EndKey();
        EXPECT_EQ(store.PackedText(), " Symbol -40 1 0");
    }
    std::string name;
    int width = 0;
    bool ascending = false;
    bool hidden = true;
    std::string missing = "default";
    GrRegistryManager load("Symbol List", false);
    // Each call below sets its variable at once from the text fetched here, so the results can be
    // checked without an EndKey.
    load.BeginKey("layout");
    load.String(name);
    load.Integer(width);
    load.Boolean(ascending);
    load.Boolean(hidden);
    load.String(missing);
    EXPECT_EQ(name, "Symbol");
    EXPECT_EQ(width, -40);
    EXPECT_TRUE(ascending);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(missing, "default");  // the text is used up
}

TEST_F(GrRegistryManagerTest, PackedValueWithoutEndKeyIsNotWritten)
{
    int width = 3;
    GrRegistryManager store("Breakpoint List", true);
    store.BeginKey("columns");
    store.Integer(width);
    // The field is held in the manager until EndKey, so nothing has reached the store yet. The
    // check runs while the manager is still alive.
    EXPECT_FALSE(m_store.Contains("Breakpoint List", "columns"));
}

TEST_F(GrRegistryManagerTest, CopiedManagerReadsItsOwnPackedText)
{
    m_store.WriteString("Source List", "columns", " 1 2 3");
    int first = 0;
    int second = 0;
    int third = 0;
    auto load = std::make_unique<GrRegistryManager>("Source List", false);
    load->BeginKey("columns");
    load->Integer(first);
    // The copy is made after one field was read and must take along both the text and the reading
    // position: it goes on with 2, not 1. Destroying the original next shows that the copy does
    // not lean on the text inside it.
    GrRegistryManager copy = *load;
    load.reset();
    copy.Integer(second);
    copy.Integer(third);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
}

// A settings owner as the list layouts write theirs: registers itself, then names its values.
std::vector<bool> g_saverCalls;
// Flush calls the routine long after the first call has returned and passes nothing but true, so
// the values have to live outside the function.
int g_listWidth = 10;
int g_listHeight = 20;

// CallAtClose must come before the values: on a load it finds out whether the routine is
// registered already, and if so the calls after it leave the variables alone. When Flush calls
// with true, the same lines write the values, and the routine does not get back into the list.
void ListLayout(bool storing)
{
    g_saverCalls.push_back(storing);
    GrRegistryManager manager("Breakpoint List", storing);
    manager.CallAtClose(ListLayout);
    manager.Integer("Width", g_listWidth);
    manager.BeginKey("columns");
    manager.Integer(g_listHeight);
    manager.EndKey();
}

// Both routines write to one list, so their relative order can be checked.
std::vector<std::string> g_flushOrder;
void FirstSaver(bool storing)
{
    g_flushOrder.push_back(storing ? "first stores" : "first loads");
}
void SecondSaver(bool storing)
{
    g_flushOrder.push_back(storing ? "second stores" : "second loads");
}

TEST_F(GrRegistryManagerTest, RoutineRegisteredTwiceLoadsOnceAndIsFlushedOnce)
{
    g_saverCalls.clear();
    m_store.WriteInteger("Breakpoint List", "Width", 33);
    m_store.WriteString("Breakpoint List", "columns", " 44");

    ListLayout(false);  // first call of the run: registers and loads
    EXPECT_EQ(g_listWidth, 33);
    EXPECT_EQ(g_listHeight, 44);

    // Loading again would bring back 33 and 44 from the profile and lose these changes.
    g_listWidth = 55;  // changed in this run
    g_listHeight = 66;
    ListLayout(false);  // registered already: loads nothing
    EXPECT_EQ(g_listWidth, 55);
    EXPECT_EQ(g_listHeight, 66);

    GrRegistryManager::Flush();
    // The two false entries are the direct calls above, as the routine itself runs each time. Two
    // registrations still give a single call with true.
    EXPECT_EQ(g_saverCalls, (std::vector<bool>{false, false, true}));
    int width = 0;
    std::string columns;
    ASSERT_TRUE(m_store.ReadInteger("Breakpoint List", "Width", width));
    ASSERT_TRUE(m_store.ReadString("Breakpoint List", "columns", columns));
    EXPECT_EQ(width, 55);
    EXPECT_EQ(columns, " 66");

    // The list is gone: a second flush calls nothing.
    GrRegistryManager::Flush();
    EXPECT_EQ(g_saverCalls.size(), 3u);
}

TEST_F(GrRegistryManagerTest, FlushRunsRoutinesInRegistrationOrderWithTrue)
{
    // That nothing is registered at this point rests on the flush in TearDown after earlier tests.
    g_flushOrder.clear();
    GrRegistryManager::Flush();  // nothing registered: nothing happens
    EXPECT_TRUE(g_flushOrder.empty());

    // A registration outlives the temporary manager that made it. The repeated FirstSaver keeps
    // its first place and does not move behind SecondSaver.
    GrRegistryManager("Breakpoint List", false).CallAtClose(FirstSaver);
    GrRegistryManager("Scope List", false).CallAtClose(SecondSaver);
    GrRegistryManager("Breakpoint List", false).CallAtClose(FirstSaver);
    GrRegistryManager::Flush();
    EXPECT_EQ(g_flushOrder, (std::vector<std::string>{"first stores", "second stores"}));
    GrRegistryManager::Flush();
    EXPECT_EQ(g_flushOrder.size(), 2u);
}

TEST_F(GrRegistryManagerTest, ProfileKeyIsReadAtEveryAccess)
{
    m_store.SetApplicationName("Debrix51");
    m_store.SetRegistryKey("Debrix\\Bench");
    GrRegistryManager store("Settings", true);  // made before the key changes
    int radix = 10;
    store.Integer("Radix", radix);

    m_store.SetRegistryKey("Debrix");  // the shared key, as for values common to all settings sets
    // The same manager now writes 16 under Debrix/Debrix51/Settings, while the 10 stays under
    // Debrix/Bench/Debrix51/Settings. The loads below find each of them again by switching the
    // key.
    radix = 16;
    store.Integer("Radix", radix);

    int loaded = 0;
    GrRegistryManager load("Settings", false);
    load.Integer("Radix", loaded);
    EXPECT_EQ(loaded, 16);
    m_store.SetRegistryKey("Debrix\\Bench");
    load.Integer("Radix", loaded);
    EXPECT_EQ(loaded, 10);
    m_store.SetRegistryKey("Debrix\\Other");
    // Nothing was stored under this key, so the preset must survive; 8 differs from both stored
    // numbers.
    loaded = 8;
    load.Integer("Radix", loaded);
    EXPECT_EQ(loaded, 8);
}

TEST_F(GrRegistryManagerTest, WithoutAStoreLoadsKeepDefaultsAndStoresAreDropped)
{
    // This takes away the store that SetUp made current. The m_store object still exists, so its
    // count of 0 at the end shows that the write did not reach it.
    GrProfileStore::SetCurrent(nullptr);
    std::string text = "kept";
    int number = 4;
    bool flag = true;
    GrRegistryManager("Settings", true).String("Text", text);
    GrRegistryManager load("Settings", false);
    load.String("Text", text);
    load.Integer("Number", number);
    load.Boolean("Flag", flag);
    load.BeginKey("columns");
    load.Integer(number);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 4);
    EXPECT_TRUE(flag);
    EXPECT_EQ(m_store.ValueCount(), 0u);
}

}  // namespace
