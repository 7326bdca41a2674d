/*
 * Tests what the file dialogs remember and the rules applied on OK, without showing a dialog. The
 * first fixture makes a memory store the current profile; GrFileDialogSpec loads folder, last
 * file, filter index and custom pattern from it, offers them through Setup, takes the outcome in
 * Finish and writes it back in Save. GrCheckFileNameOnOk stands apart from that state: given the
 * entered name and the patterns in effect, it completes the extension and returns a verdict with a
 * message id. It is run on real files and on existence callbacks.
 */
#include "grlib/GrFileDialogSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"

namespace {

class GrFileDialogSpecTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    // Detached before the fixture and its store are destroyed, so the current-store pointer does
    // not dangle between tests.
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_store;
};

TEST_F(GrFileDialogSpecTest, FilterListsOfTheSixDialogsParse)
{
    // Expected contents for one row of kDebuggerFileDialogSpecs. The order must follow that table,
    // because both are walked with one index.
    struct Case {
        const char* section;
        std::size_t filterCount;
        const char* firstPatterns;
    };
    const Case cases[] = {
        {"LoadSpec", 5, "*.HEX;*.MOT;*.S19;*.SX;*.IHX;*.TEK;*.TKX"},
        {"SaveSpec", 4, "*.MOT;*.S19;*.SX"},
        {"PlaySpec", 2, "*.DBR;*.CMD"},
        {"RecordSpec", 2, "*.DBR;*.CMD"},
        {"ViewSpec", 4, "*.ASM;*.SRC;*.INC;*.MAC;*.S"},
        {"CaptureSpec", 2, "*.CAP"},
    };
    // Stops the test on a difference in size, which would otherwise let the loop read past the end
    // of the shorter table.
    ASSERT_EQ(std::size(kDebuggerFileDialogSpecs), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.section);
        const GrFileDialogSpecRow& row = kDebuggerFileDialogSpecs[i];
        EXPECT_STREQ(row.section, c.section);
        GrFileDialogSpec spec;
        ASSERT_EQ(spec.Load(row.section, row.filterId, row.defaultFilterIndex), 0);
        const std::vector<GrFileFilter> filters = GrParseFilterList(spec.Filter());
        ASSERT_EQ(filters.size(), c.filterCount);
        EXPECT_EQ(filters.front().patternText, c.firstPatterns);
        EXPECT_EQ(filters.back().description, "All files (*.*)");
        EXPECT_EQ(filters.back().patterns, std::vector<std::string>{"*.*"});
        // Nothing has been stored in this test, so Load has to fall back to the row's default.
        EXPECT_EQ(spec.FilterIndex(), row.defaultFilterIndex);
    }
    const std::vector<GrFileFilter> load = GrParseFilterList(GrFileDialogFilterText(129));
    EXPECT_EQ(load[1].description, "ImageCraft DBG files");
    EXPECT_EQ(load[0].patterns.size(), 7u);
    EXPECT_TRUE(GrParseFilterList("").empty());
    // A description with nothing after its bar gives no filter at all.
    EXPECT_TRUE(GrParseFilterList("No patterns|").empty());
}

TEST_F(GrFileDialogSpecTest, MatchesFilterByExtensionWithoutRegardToCase)
{
    // The file is compared with the whole filter list and not just the chosen entry: with index 2
    // throughout, both blink.ihx and a.695 match. The remembered custom pattern joins in only
    // while the index is 0, so x.ABC matches "*.abc" at 0 but not at 2.
    struct Case {
        const char* name;
        unsigned filterId;
        const char* customPattern;  // remembered custom pattern
        int filterIndex;
        const char* path;
        bool expected;
    };
    const Case cases[] = {
        {"sdcc's .ihx under *.IHX", 129, "", 2, "build/blink.ihx", true},
        {"lower-case .hex under *.HEX", 129, "", 2, "prog.hex", true},
        {"Windows path", 129, "", 2, "C:\\work\\PROG.S19", true},
        {"IEEE 695", 129, "", 2, "/tmp/a.695", true},
        {"*.* matches no file by itself", 129, "", 2, "notes.txt", false},
        {"no extension", 129, "", 2, "Makefile", false},
        {"a dot in the folder only", 129, "", 2, "dir.hex/file", false},
        {"command file", 130, "", 1, "startup.dbr", true},
        {"command file is no hex file", 129, "", 2, "startup.dbr", false},
        {"custom pattern while it is the chosen filter", 129, "*.abc", 0, "x.ABC", true},
        {"custom pattern when another filter is chosen", 129, "*.abc", 2, "x.ABC", false},
        {"second custom pattern", 129, "*.abc;*.lst", 0, "out.LST", true},
        {"typed pattern without '.' matches no extension", 129, "abc", 0, "x.abc", false},
        {"typed pattern without '.' and a file without extension", 129, "abc", 0, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the custom pattern of the case before has to go.
        m_store.Clear();
        m_store.WriteString("LoadSpec", "filter", c.customPattern);
        m_store.WriteInteger("LoadSpec", "filterIndex", c.filterIndex);
        GrFileDialogSpec spec;
        spec.Load("LoadSpec", c.filterId, 2);
        EXPECT_EQ(spec.MatchesFilter(c.path), c.expected);
    }
}

TEST_F(GrFileDialogSpecTest, MemoriesRoundTripThroughTheProfile)
{
    GrFileDialogSpec spec;
    spec.Load("ViewSpec", 131, 1);
    // With an empty store the texts are empty and the index is the default passed to Load.
    EXPECT_EQ(spec.Directory(), "");
    EXPECT_EQ(spec.PathName(), "");
    EXPECT_EQ(spec.CustomPattern(), "");
    EXPECT_EQ(spec.FilterIndex(), 1);

    spec.Finish(true, "/home/dev/fw/main.c", 2, "*.C;*.H");
    // Finish derives the folder from the path and keeps its trailing separator.
    EXPECT_EQ(spec.Directory(), "/home/dev/fw/");
    EXPECT_EQ(spec.PathName(), "/home/dev/fw/main.c");
    EXPECT_EQ(spec.FilterIndex(), 2);
    EXPECT_EQ(spec.CustomPattern(), "");  // the chosen filter's patterns are in the list
    EXPECT_EQ(spec.Save(), 0);

    // A second object proves that the values went through the store and were not just still held
    // by the first.
    GrFileDialogSpec loaded;
    loaded.Load("ViewSpec", 131, 1);
    EXPECT_EQ(loaded.Directory(), "/home/dev/fw/");
    EXPECT_EQ(loaded.PathName(), "/home/dev/fw/main.c");
    EXPECT_EQ(loaded.FilterIndex(), 2);
    EXPECT_EQ(loaded.QuotedPathName(), "\"/home/dev/fw/main.c\"");
    int index = 0;
    // Checks that the four keys exist under these names. Renaming one would cut users off from
    // what is already stored.
    EXPECT_TRUE(m_store.ReadInteger("ViewSpec", "filterIndex", index));
    std::string text;
    EXPECT_TRUE(m_store.ReadString("ViewSpec", "lastFile", text));
    EXPECT_TRUE(m_store.ReadString("ViewSpec", "directory", text));
    EXPECT_TRUE(m_store.ReadString("ViewSpec", "filter", text));
}

TEST_F(GrFileDialogSpecTest, TypedPatternIsRememberedAsTheCustomFilter)
{
    // Finish looks for the pattern in effect among the filters of the list. If it is there, or
    // empty, the custom pattern stays empty and the index passed in, 3, is kept; if not, it was
    // typed, so it is remembered and the index becomes 0. A '*' at the end of each part is cut,
    // turning "prog*;*.x*" into "prog;*.x".
    struct Case {
        const char* name;
        bool isOk;
        const char* patternInEffect;
        const char* expectedCustom;
        int expectedIndex;
    };
    const Case cases[] = {
        {"typed *.abc", true, "*.abc", "*.abc", 0},
        {"typed on a cancelled dialog", false, "*.lst", "*.lst", 0},
        {"trailing '*' dropped before ';' and at the end", true, "prog*;*.x*", "prog;*.x", 0},
        {"the chosen filter's patterns", true, "*.HEX;*.MOT;*.S19;*.SX;*.IHX;*.TEK;*.TKX", "", 3},
        {"all files is in the list", true, "*.*", "", 3},
        {"nothing in effect", true, "", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store.Clear();
        GrFileDialogSpec spec;
        spec.Load("LoadSpec", 129, 2);
        spec.Finish(c.isOk, "/fw/blink.ihx", 3, c.patternInEffect);
        EXPECT_EQ(spec.CustomPattern(), c.expectedCustom);
        EXPECT_EQ(spec.FilterIndex(), c.expectedIndex);
        // Cancelling keeps the typed pattern but not the file name.
        EXPECT_EQ(spec.PathName(), c.isOk ? "/fw/blink.ihx" : "");
    }
    GrFileDialogSpec spec;
    spec.Load("LoadSpec", 129, 2);
    // Index 1 is passed, yet the unlisted pattern switches it to 0, and that is what lets the
    // custom pattern take part in the match below.
    spec.Finish(true, "/fw/x.abc", 1, "*.abc");
    EXPECT_TRUE(spec.MatchesFilter("x.ABC"));
}

TEST_F(GrFileDialogSpecTest, DefaultFileNameIsBareInTheRememberedFolder)
{
    // The folder part of the last file is compared with the remembered folder, ignoring case and
    // treating both slashes alike. "C:\\work\\a.hex" under "c:/work/" therefore shrinks to
    // "a.hex"; from another folder the full path is needed to find the file again.
    struct Case {
        const char* name;
        const char* directory;
        const char* lastFile;
        const char* expected;
    };
    const Case cases[] = {
        {"same folder, other case", "c:\\WORK\\", "C:\\work\\a.hex", "a.hex"},
        {"other folder", "C:\\other\\", "C:\\work\\a.hex", "C:\\work\\a.hex"},
        {"POSIX folder", "/home/dev/", "/home/dev/a.ihx", "a.ihx"},
        {"mixed separators", "c:/work/", "C:\\work\\a.hex", "a.hex"},
        {"nothing remembered", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are overwritten in each case, so the store needs no clearing here.
        m_store.WriteString("LoadSpec", "directory", c.directory);
        m_store.WriteString("LoadSpec", "lastFile", c.lastFile);
        GrFileDialogSpec spec;
        spec.Load("LoadSpec", 129, 2);
        EXPECT_EQ(spec.DefaultFileName(), c.expected);
    }
}

TEST_F(GrFileDialogSpecTest, SetupCarriesTheMemories)
{
    m_store.WriteString("PlaySpec", "directory", "/fw/");
    m_store.WriteString("PlaySpec", "lastFile", "/fw/init.dbr");
    m_store.WriteString("PlaySpec", "filter", std::string(200, 'p'));
    m_store.WriteInteger("PlaySpec", "filterIndex", 0);
    GrFileDialogSpec spec;
    spec.Load("PlaySpec", 130, 1);
    const GrFileDialogSetup setup = spec.Setup(true, StrId::Play);
    EXPECT_TRUE(setup.isOpen);
    EXPECT_EQ(setup.title, "PLAY");
    EXPECT_EQ(setup.initialFolder, "/fw/");
    EXPECT_EQ(setup.fileName, "init.dbr");
    EXPECT_EQ(setup.filters.size(), 2u);
    EXPECT_EQ(setup.filterIndex, 0);
    // Of the 200 characters stored, 128 are kept.
    EXPECT_EQ(setup.customPattern, std::string(128, 'p'));
    // Title id 0 leaves the title empty; above, the id of a string supplied it.
    EXPECT_EQ(spec.Setup(false, 0).title, "");
}

TEST_F(GrFileDialogSpecTest, SetPathNameKeepsAFullPath)
{
    GrFileDialogSpec spec;
    spec.SetPathName("/abs/prog.hex");
    EXPECT_EQ(spec.PathName(), "/abs/prog.hex");
    // A drive letter path counts as full even where the platform's own path rules would call it
    // relative, so the current folder must not be put in front.
    spec.SetPathName("C:\\fw\\prog.hex");
    EXPECT_EQ(spec.PathName(), "C:\\fw\\prog.hex");
    spec.SetPathName("sub/prog.hex");
    // Computed at run time, because a relative name is completed from whatever folder the test
    // runs in.
    const std::string expected = (std::filesystem::current_path() / "sub/prog.hex").lexically_normal().string();
    EXPECT_EQ(spec.PathName(), expected);
}

// The OK rules against files that really exist in a temporary folder.
class GrFileNameOkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("grfiledialog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        // The mix of cases matters: two extensions in capitals and one in small letters, to be met
        // by patterns in capitals.
        for (const char* name : {"prog.S19", "out.MOT", "blink.ihx"})
            std::ofstream(m_folder / name) << "S9030000FC\n";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string In(const std::string& name) const { return (m_folder / name).string(); }
    std::filesystem::path m_folder;
};

TEST_F(GrFileNameOkTest, ExtensionFromTheFilterAndExistenceRules)
{
    using Verdict = GrFileNameCheck::Verdict;
    const std::string hex = "*.HEX;*.MOT;*.S19;*.SX;*.IHX;*.TEK;*.TKX";
    // Opening tries the extensions in order until a file exists: prog.HEX and prog.MOT are
    // missing, so prog.S19 is taken. Saving does not search; it adds the first extension and then
    // asks if that file exists. The rows with blink count on a case-sensitive file system: opening
    // adopts the spelling on disk, while saving as blink.IHX leaves blink.ihx alone.
    struct Case {
        const char* name;
        bool isOpen;
        std::string entered;
        std::string patterns;
        std::string expectedName;
        Verdict verdict;
        // 0 goes with Accept, 2069 with the question about overwriting and 3010 with a missing
        // file.
        int messageId;
    };
    const Case cases[] = {
        {"open takes the extension under which the file exists", true, In("prog"), hex, In("prog.S19"),
         Verdict::Accept, 0},
        {"save takes the first extension and asks before overwriting", false, In("out"), "*.MOT;*.S19;*.SX",
         In("out.MOT"), Verdict::ConfirmOverwrite, 2069},
        {"save of a new file", false, In("new"), "*.MOT;*.S19;*.SX", In("new.MOT"), Verdict::Accept, 0},
        {"all files: prog. does not exist", true, In("prog"), "*.*", In("prog"), Verdict::Missing, 3010},
        {"all files on save gives a trailing dot", false, In("dump"), "*.*", In("dump."), Verdict::Accept, 0},
        {"a name with an extension is kept", true, In("prog.S19"), hex, In("prog.S19"), Verdict::Accept, 0},
        {"a missing name with an extension", true, In("prog.HEX"), hex, In("prog.HEX"), Verdict::Missing, 3010},
        {"a quoted name gets no extension", true, "\"" + In("prog") + "\"", hex, "\"" + In("prog") + "\"",
         Verdict::Missing, 3010},
        {"patterns without '.' give nothing", false, In("x"), "Makefile|README", In("x"), Verdict::Accept, 0},
        {"'|' separates patterns too", true, In("prog"), "*.HEX|*.S19", In("prog.S19"), Verdict::Accept, 0},
        {"open finds a lower-case extension under *.IHX", true, In("blink"), hex, In("blink.ihx"), Verdict::Accept,
         0},
        {"open of a typed extension in other case", true, In("blink.IHX"), hex, In("blink.ihx"), Verdict::Accept,
         0},
        {"save beside a lower-case file overwrites nothing", false, In("blink"), "*.IHX", In("blink.IHX"),
         Verdict::Accept, 0},
        {"the base name must match exactly", true, In("BLINK"), hex, In("BLINK"), Verdict::Missing, 3010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GrFileNameCheck check = GrCheckFileNameOnOk(c.isOpen, c.entered, c.patterns);
        EXPECT_EQ(check.name, c.expectedName);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(check.messageId, c.messageId);
    }
}

// An Intel hex file as the 8051 compiler writes it: lower-case ".ihx" under the filter "*.IHX".
TEST_F(GrFileNameOkTest, CompilerOutputIsFoundAndMatched)
{
    // Where the compiler is not installed the command fails and the test is skipped, so the suite
    // still passes there.
    if (std::system("sdcc --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sdcc is not installed (Debian package sdcc)";
    std::ofstream(m_folder / "led.c") << "void main(void) { for (;;) ; }\n";
    // Changing into the folder first puts the compiler's output files there as well, where
    // TearDown removes them.
    const std::string command = "cd '" + m_folder.string() + "' && sdcc -mmcs51 led.c >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(m_folder / "led.ihx"));

    GrMemoryProfileStore store;
    GrProfileStore::SetCurrent(&store);
    GrFileDialogSpec load;
    load.Load("LoadSpec", 129, 2);
    // The store is a local and this fixture does not reset the pointer, so it is withdrawn right
    // after Load. The calls below work from what the spec has loaded.
    GrProfileStore::SetCurrent(nullptr);
    // The first filter lists the hex patterns, among them "*.IHX" in capitals, against the led.ihx
    // on disk.
    const GrFileFilter hex = load.Setup(true, 0).filters.front();
    const GrFileNameCheck check = GrCheckFileNameOnOk(true, In("led"), hex.patternText);
    EXPECT_EQ(check.verdict, GrFileNameCheck::Verdict::Accept);
    EXPECT_EQ(check.name, In("led.ihx"));
    EXPECT_TRUE(load.MatchesFilter(check.name));
}

TEST(GrFileNameOk, MessagesNameTheFile)
{
    // Passed in place of the file system lookup, these fix the answer so that the messages can be
    // tested without files.
    auto nothingExists = [](const std::string&) { return false; };
    auto everythingExists = [](const std::string&) { return true; };
    EXPECT_EQ(GrCheckFileNameOnOk(true, "a.hex", "*.HEX", nothingExists).Message(),
              "Cannot open file a.hex. This may indicate that the file does not exist, or that it is locked or "
              "open by another application.");
    // The extension is added before the lookup, so the question names a.HEX and not the "a" that
    // was entered.
    EXPECT_EQ(GrCheckFileNameOnOk(false, "a", "*.HEX", everythingExists).Message(),
              "The file a.HEX already exists.  Do you want to overwrite it?");
    // An accepted name has nothing to report.
    EXPECT_EQ(GrCheckFileNameOnOk(true, "a.hex", "*.HEX", everythingExists).Message(), "");
}

TEST(GrFileNameOk, ExtensionOnlyWhileTheNameFitsTheBuffer)
{
    // Records each path whose existence is asked about, since the returned name alone does not
    // show which candidates were tried.
    std::set<std::string> asked;
    auto exists = [&asked](const std::string& path) {
        asked.insert(path);
        return false;
    };
    const std::string name(256, 'n');
    // 256 + ".HEX" would need 261 bytes with the NUL; 256 + ".SX" fits in 260.
    const GrFileNameCheck check = GrCheckFileNameOnOk(false, name, "*.HEX;*.SX", exists);
    EXPECT_EQ(check.name, name + ".SX");
    // The candidate that is too long is passed over before any lookup, not looked up and then
    // rejected.
    EXPECT_EQ(asked.count(name + ".HEX"), 0u);
}

}  // namespace
