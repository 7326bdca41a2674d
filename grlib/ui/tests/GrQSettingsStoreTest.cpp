/*
 * Runs the QSettings-backed store through GrRegistryManager, the way a program uses it, and then
 * looks at the files it leaves behind. A store is given its key and application name and made
 * current before a manager is built, because managers are not handed a store. The same manager
 * calls save or load depending on the flag given to the constructor, with variables passed by
 * reference in both directions. The key becomes a folder path and the application name the file,
 * so key "Debrix\\Bench" ends up in Debrix/Bench/Debrix51.ini below the root.
 */
#include "grlib/ui/GrQSettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "grlib/GrRegistryManager.h"

namespace {

// Every test writes below its own temporary folder, never into the user's config folder.
class GrQSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    // The current store is shared by the whole process, so it is reset here to keep one test's
    // store out of the next.
    void TearDown() override
    {
        GrRegistryManager::Flush();
        GrProfileStore::SetCurrent(nullptr);
    }

    // A store over the temporary folder as a program would set it up.
    std::unique_ptr<GrQSettingsStore> OpenStore(const std::string& key = "Debrix")
    {
        auto store = std::make_unique<GrQSettingsStore>(m_folder.path().toStdString());
        store->SetRegistryKey(key);
        store->SetApplicationName("Debrix51");
        GrProfileStore::SetCurrent(store.get());
        return store;
    }

    QTemporaryDir m_folder;
};

TEST_F(GrQSettingsStoreTest, EveryValueKindRoundTripsThroughTheFile)
{
    struct Case {
        const char* name;
        std::string text;
        int number;
        bool flag;
        std::vector<std::uint8_t> bytes;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
    // The "e" after \x9f is a separate literal, since a hex escape would otherwise take it in as
    // another digit.
    const Case cases[] = {
        {"plain", "Courier New", 10, true, {1, 2, 3}},
        {"empty", "", 0, false, {}},
        {"ini syntax in the text", "a, b = [c]; #d \\e \"f\"", -1, true, {0, 0, 0}},
        {"blanks at both ends", "  padded  ", 2147483647, false, {'\n', '\r'}},
        {"bytes that are no UTF-8", "\xff\xfe abc \x80", -2147483647 - 1, true, {0xFF}},
        {"UTF-8 text", "Gr\xc3\xbc\xc3\x9f" "e", 0x7F7F7F, false, {0xC3}},
        {"looks like a number", "12", 5, true, {'@'}},
        {"looks like a byte array", "@ByteArray(x)", 6, false, {'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Declared before the manager, so it is destroyed after it and is still there when the
            // manager closes.
            auto store = OpenStore();
            std::string text = c.text;
            int number = c.number;
            bool flag = c.flag;
            std::vector<std::uint8_t> bytes = c.bytes;
            GrRegistryManager manager("Target\\DComSerial", true);
            manager.String("Text", text);
            manager.Integer("Number", number);
            manager.Boolean("Flag", flag);
            manager.Binary("Bytes", bytes);
        }  // the store writes its file when it goes
        auto store = OpenStore();  // a new store reads the file
        // These starting values differ from those of every case, so a load that leaves a variable
        // alone fails the comparison.
        std::string text = "other";
        int number = 99;
        bool flag = !c.flag;
        std::vector<std::uint8_t> bytes = {9};
        GrRegistryManager manager("Target\\DComSerial", false);
        manager.String("Text", text);
        manager.Integer("Number", number);
        manager.Boolean("Flag", flag);
        manager.Binary("Bytes", bytes);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(bytes, c.bytes);

        // The parent section is another section: its values are missing.
        GrRegistryManager parent("Target", false);
        // The argument sets number to 3 and passes that same variable; it must still be 3 after
        // the call, as a missing value leaves the caller's default.
        parent.Integer("Number", number = 3);
        EXPECT_EQ(number, 3);
    }
}

TEST_F(GrQSettingsStoreTest, ValuesWrittenByAnotherToolLoadAsTheProfileSays)
{
    // QSettings splits its keys at the slash: the part before it is the section, the part after it
    // the value name.
    QSettings other(m_folder.path() + "/Debrix/Debrix51.ini", QSettings::IniFormat);
    other.setValue("Timed Update/Update", 5);
    other.setValue("Settings/Radix", "sixteen");
    other.setValue("Breakpoint List/columns", " 1 -2 3");
    // Puts the values on disk before the store under test opens the same file.
    other.sync();

    auto store = OpenStore();
    bool update = false;
    // The stored "sixteen" is no number, so this default must survive. The stored 5 for Update, in
    // contrast, loads as true.
    int radix = 16;
    GrRegistryManager settings("Timed Update", false);
    settings.Boolean("Update", update);
    GrRegistryManager("Settings", false).Integer("Radix", radix);
    EXPECT_TRUE(update);
    EXPECT_EQ(radix, 16);

    // One field more than the three numbers stored: the text runs out after 3, and the last field
    // keeps its 44.
    std::vector<int> fields = {0, 0, 0, 44};
    GrRegistryManager list("Breakpoint List", false);
    list.BeginKey("columns");
    for (int& field : fields)
        list.Integer(field);
    EXPECT_EQ(fields, (std::vector<int>{1, -2, 3, 44}));
}

TEST_F(GrQSettingsStoreTest, PackedValueIsOneTextInTheFile)
{
    {
        auto store = OpenStore();
        // Each number is written with a blank in front, which is why the expected text begins with
        // one.
        int values[] = {1, -2, 3};
        GrRegistryManager manager("Symbol List", true);
        manager.BeginKey("columns");
        for (int& value : values)
            manager.Integer(value);
        manager.EndKey();
    }
    QSettings file(m_folder.path() + "/Debrix/Debrix51.ini", QSettings::IniFormat);
    EXPECT_EQ(file.value("Symbol List/columns").toString().toStdString(), " 1 -2 3");
}

TEST_F(GrQSettingsStoreTest, ProfileKeyChangesTakeEffectAtTheNextAccess)
{
    // The key is switched back and forth on one open store, and the manager built under the first
    // key is kept across the switch.
    auto store = OpenStore("Debrix\\Bench");
    const std::string benchFile = store->Location();
    int radix = 10;
    GrRegistryManager manager("Settings", true);
    manager.Integer("Radix", radix);

    store->SetRegistryKey("Debrix");
    const std::string sharedFile = store->Location();
    EXPECT_NE(benchFile, sharedFile);
    radix = 16;
    manager.Integer("Radix", radix);  // the same manager now writes under the shared key

    store->SetRegistryKey("Debrix\\Bench");
    int loaded = 0;
    // Reads 10 although 16 was written last, which shows that the second write went to the other
    // file.
    GrRegistryManager("Settings", false).Integer("Radix", loaded);
    EXPECT_EQ(loaded, 10);
    store->SetRegistryKey("Debrix");
    GrRegistryManager("Settings", false).Integer("Radix", loaded);
    EXPECT_EQ(loaded, 16);
    store->Sync();

    EXPECT_EQ(QFileInfo(QString::fromStdString(benchFile)).absoluteFilePath(),
              QFileInfo(m_folder.path() + "/Debrix/Bench/Debrix51.ini").absoluteFilePath());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(benchFile)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(sharedFile)));
}

// The function given to CallAtClose receives only the storing flag, so the text has to reach it
// through a global.
std::string* g_savedText = nullptr;

// One function for both directions: called directly with false it loads and registers itself, and
// Flush later has it store.
void SaveText(bool storing)
{
    GrRegistryManager manager("Source List", storing);
    manager.CallAtClose(SaveText);
    manager.String("Text", *g_savedText);
}

TEST_F(GrQSettingsStoreTest, FlushWritesTheFile)
{
    auto store = OpenStore();
    std::string text = "before";
    g_savedText = &text;
    SaveText(false);
    // Changed after the load, so the file can hold this text only if Flush ran the registered
    // function.
    text = "stored at close";
    GrRegistryManager::Flush();
    // The store is still open: the file must already hold the value.
    QSettings file(m_folder.path() + "/Debrix/Debrix51.ini", QSettings::IniFormat);
    EXPECT_EQ(file.value("Source List/Text").toString().toStdString(), "stored at close");
    g_savedText = nullptr;
}

TEST_F(GrQSettingsStoreTest, NativeFormatLivesWhereQSettingsSetPathPoints)
{
    // Must come before the stores are built, as QSettings applies a new path only to objects
    // created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    {
        GrQSettingsStore store;
        store.SetRegistryKey("Debrix\\Lab");
        store.SetApplicationName("Debrix51");
        GrProfileStore::SetCurrent(&store);
        std::string dll = "DComSerial.so";
        int index = 2;
        GrRegistryManager target("Target", true);
        target.String("CommunicationsDLL", dll);
        target.Integer("Interface", index);
        EXPECT_TRUE(QString::fromStdString(store.Location()).startsWith(m_folder.path()));
        // The store is a local here, so the current pointer is cleared before it goes out of
        // scope.
        GrProfileStore::SetCurrent(nullptr);
    }
    GrQSettingsStore store;
    store.SetRegistryKey("Debrix\\Lab");
    store.SetApplicationName("Debrix51");
    GrProfileStore::SetCurrent(&store);
    // Empty and 0 differ from what was saved, so the expected values can only come from the first
    // store's saved data.
    std::string dll;
    int index = 0;
    GrRegistryManager target("Target", false);
    target.String("CommunicationsDLL", dll);
    target.Integer("Interface", index);
    EXPECT_EQ(dll, "DComSerial.so");
    EXPECT_EQ(index, 2);
    GrProfileStore::SetCurrent(nullptr);
}

}  // namespace
