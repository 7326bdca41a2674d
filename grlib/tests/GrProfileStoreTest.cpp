/*
 * Checks the profile store through its in-memory version: how the registry key, application name
 * and section join into one path, what each kind of stored value reads back as, and which texts
 * count as integers. The last test sets and clears the current store, a pointer shared through
 * static functions. Tables drive most of the checks, and the trace text names the row in a
 * failure.
 */
#include "grlib/GrProfileStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GrProfileStore, SectionPathJoinsKeyApplicationAndSection)
{
    // Separators at the ends of a part are dropped and an empty part adds none, so "\Debrix\",
    // "Debrix51/" and "/LoadSpec" give "Debrix/Debrix51/LoadSpec" with single slashes.
    struct Case {
        const char* name;
        const char* key;
        const char* application;
        const char* section;
        const char* expected;
    };
    const Case cases[] = {
        {"settings set", "Debrix\\Bench", "Debrix51", "Target\\DComSerial", "Debrix/Bench/Debrix51/Target/DComSerial"},
        {"shared key", "Debrix", "Debrix51", "Settings", "Debrix/Debrix51/Settings"},
        {"no application name", "Debrix", "", "Windows", "Debrix/Windows"},
        {"stray separators", "\\Debrix\\", "Debrix51/", "/LoadSpec", "Debrix/Debrix51/LoadSpec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrMemoryProfileStore store;
        store.SetRegistryKey(c.key);
        store.SetApplicationName(c.application);
        EXPECT_EQ(store.SectionPath(c.section), c.expected);
    }
}

TEST(GrProfileStore, MemoryStoreReadsValuesAsTheIniStoreDoes)
{
    GrMemoryProfileStore store;
    store.WriteInteger("Settings", "Radix", 16);
    store.WriteString("Settings", "Count", "-12");
    store.WriteString("Settings", "Word", "12 apples");
    store.WriteBinary("Windows", "BAR", {1, 2});

    struct Case {
        const char* name;
        const char* section;
        const char* value;
        bool readsAsInteger;
        int integer;
        bool readsAsString;
        const char* text;
    };
    // Integers and text convert both ways: 16 written as an integer reads as "16", and "-12"
    // written as text reads as -12. Binary data reads as neither.
    const Case cases[] = {
        {"integer", "Settings", "Radix", true, 16, true, "16"},
        {"decimal text", "Settings", "Count", true, -12, true, "-12"},
        {"text with a number in front", "Settings", "Word", false, 0, true, "12 apples"},
        {"binary", "Windows", "BAR", false, 0, false, ""},
        {"missing", "Settings", "Nothing", false, 0, false, ""},
        {"other section", "Windows", "Radix", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These presets show up in the checks below if a failed read touches its output variable.
        int integer = 777;
        std::string text = "unchanged";
        EXPECT_EQ(store.ReadInteger(c.section, c.value, integer), c.readsAsInteger);
        EXPECT_EQ(integer, c.readsAsInteger ? c.integer : 777);
        EXPECT_EQ(store.ReadString(c.section, c.value, text), c.readsAsString);
        EXPECT_EQ(text, c.readsAsString ? c.text : "unchanged");
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(store.ReadBinary("Windows", "BAR", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(store.ReadBinary("Settings", "Radix", bytes));
}

TEST(GrProfileStore, ParseProfileIntegerTakesWholeDecimalsOnly)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The lowest integer is spelled as a subtraction because the literal 2147483648 does not fit
    // an int before the minus applies.
    const Case cases[] = {
        {"0", true, 0},          {"-2147483648", true, -2147483647 - 1},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0},
        {"", false, 0},          {" 1", false, 0},
        {"1 ", false, 0},        {"0x10", false, 0},
        {"+5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For a refused text such as "1 " the 0 must still be there afterwards, so no half-read 1
        // gets out.
        int value = 0;
        EXPECT_EQ(GrParseProfileInteger(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(GrProfileStore, CurrentStoreIsSettable)
{
    GrMemoryProfileStore store;
    GrProfileStore::SetCurrent(&store);
    EXPECT_EQ(GrProfileStore::Current(), &store);
    // The store is a local variable, so the pointer has to be cleared before the test returns.
    GrProfileStore::SetCurrent(nullptr);
    EXPECT_EQ(GrProfileStore::Current(), nullptr);
}

}  // namespace
