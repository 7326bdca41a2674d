/*
 * Runs the library loader, the version stamp reader and the plug-in listing against real shared
 * objects from DEBRIX_TEST_PLUGIN_DIR and against throwaway files. Whether a library is loaded is
 * judged by the process's own memory map, not only by what the loader reports. That makes the
 * tests depend on each other's tidiness: a plug-in left loaded by one would fail another's check
 * that the file is not mapped.
 */
#include "platform/DynamicLibrary.h"

#include "platform/VersionStamp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

using EnumerateFunction = const char* (*)(int index, int processorType);
using SumFunction = int (*)(int a, int b);

std::string PluginPath(const char* name)
{
    return std::string(DEBRIX_TEST_PLUGIN_DIR) + "/" + name + ".so";
}

// Whether a file is mapped into this process, that is, loaded.
bool IsMapped(const std::string& path)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    // The map lists resolved paths, so links in `path` are resolved before the search. canonical
    // throws for a file that does not exist, so callers must pass an existing one.
    return text.str().find(fs::canonical(path).string()) != std::string::npos;
}

// The process id and the test's name keep folders of parallel runs apart. An object must be made
// inside a running test, because current_test_info is null elsewhere.
class TempFolder {
public:
    TempFolder()
        : m_path(fs::temp_directory_path() /
                 ("DynamicLibraryTest-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string File(const std::string& name, const std::string& text = "") const
    {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream((m_path / name).string(), std::ios::binary) << text;
        return (m_path / name).string();
    }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

TEST(DynamicLibrary, LoadsAPluginCallsItsExportsAndUnloadsIt)
{
    const std::string path = PluginPath("DComTestCurrent");
    ASSERT_TRUE(fs::exists(path)) << path;
    // Without this the later check that the file is mapped could not show that Open loaded it.
    ASSERT_FALSE(IsMapped(path));
    {
        DynamicLibrary library;
        ASSERT_EQ(library.Open(path), kLibraryLoaded) << library.LastError();
        EXPECT_TRUE(library.IsOpen());
        EXPECT_EQ(library.Path(), path);
        EXPECT_TRUE(IsMapped(path));

        const auto sum = library.Function<SumFunction>("TestPluginSum");
        ASSERT_NE(sum, nullptr) << library.LastError();
        EXPECT_EQ(sum(40, 2), 42);
        const auto enumerate = library.Function<EnumerateFunction>("EnumerateDComm3");
        ASSERT_NE(enumerate, nullptr);
        EXPECT_STREQ(enumerate(0, 4), "DComTestCurrent");
        EXPECT_EQ(enumerate(1, 4), nullptr);

        // A missing export gives null and an error text.
        EXPECT_EQ(library.Symbol("MakeDComm2"), nullptr);
        EXPECT_FALSE(library.LastError().empty());

        library.Close();
        EXPECT_FALSE(library.IsOpen());
        EXPECT_FALSE(IsMapped(path));
        EXPECT_EQ(library.Symbol("TestPluginSum"), nullptr);
    }
    {
        // The destructor unloads too, and ownership moves with the object.
        DynamicLibrary moved;
        {
            DynamicLibrary library;
            ASSERT_EQ(library.Open(path), kLibraryLoaded);
            // `library` is destroyed at the end of this block. If it still held the handle, its
            // destructor would unload the plug-in and the checks on `moved` below would fail.
            moved = std::move(library);
            EXPECT_FALSE(library.IsOpen());
        }
        EXPECT_TRUE(IsMapped(path));
        ASSERT_NE(moved.Function<SumFunction>("TestPluginSum"), nullptr);
        EXPECT_EQ(moved.Function<SumFunction>("TestPluginSum")(1, 1), 2);
    }
    // Close was not called on `moved`, so its destructor must have done the unloading.
    EXPECT_FALSE(IsMapped(path));
}

TEST(DynamicLibrary, NamesTheBinaryThatHoldsAnAddress)
{
    const std::string path = PluginPath("DComTestUnstamped");
    DynamicLibrary library;
    ASSERT_EQ(library.Open(path), kLibraryLoaded) << library.LastError();
    EXPECT_EQ(BinaryPathOf(library.Symbol("TestPluginSum")), fs::canonical(path).string());

    // A static object lies in the program's own image; a local one would be on the stack, which
    // belongs to no binary.
    static const int kInThisProgram = 0;
    EXPECT_EQ(BinaryPathOf(&kInThisProgram), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(BinaryPathOf(nullptr), "");
}

TEST(DynamicLibrary, ReportsFilesThatDoNotLoad)
{
    TempFolder folder;
    struct BadLibrary {
        const char* name;
        std::string path;
    };
    const BadLibrary cases[] = {
        {"missing file", folder.Path() + "/DComMissing.so"},
        {"text file named like a plug-in", folder.File("DComText.so", "not a library\n")},
        {"name without a folder, which the system would search for", "DComTestCurrent.so"},
        {"empty name", ""},
    };
    for (const BadLibrary& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicLibrary library;
        EXPECT_EQ(library.Open(c.path), kLibraryNotLoaded);
        EXPECT_FALSE(library.IsOpen());
        EXPECT_FALSE(library.LastError().empty());
        EXPECT_EQ(library.Symbol("EnumerateDComm3"), nullptr);
    }
}

TEST(DynamicLibrary, ReadsEachPluginsVersionWithoutLoadingIt)
{
    TempFolder folder;
    struct VersionCase {
        const char* name;
        std::string path;
        int result;
        VersionNumber version;
        bool isCompatible;
    };
    const VersionCase cases[] = {
        {"plug-in of this suite", PluginPath("DComTestCurrent"), kVersionStampFound, SuiteVersion(), true},
        {"plug-in of another version", PluginPath("DComTestOther"), kVersionStampFound,
         {DEBRIX_OTHER_PLUGIN_VERSION_MAJOR, DEBRIX_OTHER_PLUGIN_VERSION_MINOR, DEBRIX_OTHER_PLUGIN_VERSION_PATCH},
         false},
        {"plug-in built without a stamp", PluginPath("DComTestUnstamped"), kNoVersionStamp, {}, false},
        {"plain text file", folder.File("DComNotes.so", "DCom plug-in 1.0.0\n"), kNoVersionStamp, {}, false},
        // This program holds the reading code but no stamp: the reader must not take its own key for one.
        {"the reading program itself", fs::read_symlink("/proc/self/exe").string(), kNoVersionStamp, {}, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        VersionNumber found;
        EXPECT_EQ(ReadVersionStamp(c.path, found.major, found.minor, found.patch), c.result);
        // `found` starts as 0.0.0 and the cases without a stamp expect just that, so a failed read
        // must leave the three numbers untouched.
        EXPECT_EQ(found, c.version);
        // The result is tested first so that the 0.0.0 of a failed read is not compared as if it
        // were a version.
        EXPECT_EQ(c.result == kVersionStampFound && IsCompatibleVersion(found, SuiteVersion()), c.isCompatible);
        // The running program is itself mapped, so the check is limited to files in the plug-in
        // folder.
        if (c.path.find(DEBRIX_TEST_PLUGIN_DIR) == 0) {
            EXPECT_FALSE(IsMapped(c.path));
        }
    }
    EXPECT_FALSE(SuiteVersion() == (VersionNumber{DEBRIX_OTHER_PLUGIN_VERSION_MAJOR, DEBRIX_OTHER_PLUGIN_VERSION_MINOR,
                                                  DEBRIX_OTHER_PLUGIN_VERSION_PATCH}));
}

TEST(DynamicLibrary, ListsPluginFilesIgnoringCase)
{
    TempFolder folder;
    // Only DComA.so and dcomb.SO qualify: other.so and libDComC.so do not begin with the prefix,
    // DComX.txt and DComA.so.1 do not finish with the ending.
    for (const char* name : {"DComA.so", "dcomb.SO", "other.so", "DComX.txt", "DComA.so.1", "libDComC.so"})
        folder.File(name);
    // A folder whose name fits the pattern must still be left out.
    fs::create_directory(fs::path(folder.Path()) / "DComFolder.so");

    // Comparing whole vectors checks the order of the result as well as its contents.
    const std::vector<std::string> expected = {folder.Path() + "/DComA.so", folder.Path() + "/dcomb.SO"};
    EXPECT_EQ(ListPluginFiles(folder.Path()), expected);
    EXPECT_TRUE(ListPluginFiles(folder.Path() + "/missing").empty());
}

TEST(DynamicLibrary, TellsPluginFileNames)
{
    struct NameCase {
        const char* name;
        bool isPlugin;
    };
    // The shortest name accepted is the bare prefix with the ending, as in dcom.so; DCo.so is one
    // letter short of the prefix and DCom lacks the ending.
    const NameCase cases[] = {
        {"DComSerial.so", true}, {"DCOMSERIAL.SO", true}, {"dcom.so", true},     {"DCom.so", true},
        {"DCo.so", false},       {"DComSerial.s", false}, {"xDCom.so", false},   {"DComSerial.so.1", false},
        {"", false},             {"DCom", false},         {"DComSerial.dll", false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPluginFileName(c.name), c.isPlugin);
    }
}

}  // namespace
}  // namespace platform
