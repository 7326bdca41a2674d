/*
 * Fixes the rules by which ini files are read and changed, down to the exact bytes. Most tests
 * write a small file, go through the Profile functions, which do one read or one write per call,
 * and compare the value returned or the whole file afterwards. ProfileFile is the batched form: it
 * reads once, collects changes in memory and writes them on Save. Other tests look at the save
 * itself, which fills a temporary file and renames it, yet must keep permissions, links and the
 * owner. The last test reads paths that are not plain files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "platform/FileSave.h"
#include "workbench/IniFile.h"
#include "workbench/Profile.h"

namespace {

// Adds nothing to WorkbenchTest but a suite name. Googletest does not allow TEST and TEST_F under
// one suite name, so the test without a fixture further down uses another.
class IniFile : public WorkbenchTest {};

TEST_F(IniFile, ReadsValuesByTheRules)
{
    struct Case {
        const char* name;
        const char* fileText;
        const char* section;
        const char* key;
        const char* expected;  // nullptr: missing, so the default is read
    };
    // Blanks around a value are trimmed before one matching pair of quotes is removed, which is
    // why blanks inside the quotes survive. The first equals sign splits the line, so key=a=b
    // gives a=b. The letter e after \xDF is written as \x65 because a hex escape takes in every
    // hex digit that follows it.
    const Case cases[] = {
        {"plain value", "[Main]\nkey=value\n", "Main", "key", "value"},
        {"section name without regard to case", "[Main]\nkey=value\n", "mAIN", "key", "value"},
        {"key name without regard to case", "[Main]\nKeyName=value\n", "Main", "KEYNAME", "value"},
        {"blanks around the equals sign", "[Main]\n  key \t=  value  \n", "Main", "key", "value"},
        {"blanks inside the brackets", "[ Main ]\nkey=value\n", "Main", "key", "value"},
        {"double quotes removed", "[Main]\nkey=\" spaced value \"\n", "Main", "key", " spaced value "},
        {"single quotes removed", "[Main]\nkey='x'\n", "Main", "key", "x"},
        {"unmatched quotes kept", "[Main]\nkey=\"x'\n", "Main", "key", "\"x'"},
        {"one quote alone kept", "[Main]\nkey=\"\n", "Main", "key", "\""},
        {"empty value is empty, not missing", "[Main]\nkey=\n", "Main", "key", ""},
        {"missing key", "[Main]\nother=1\n", "Main", "key", nullptr},
        {"missing section", "[Other]\nkey=1\n", "Main", "key", nullptr},
        {"key of another section", "[Main]\n[Other]\nkey=1\n", "Main", "key", nullptr},
        {"first of duplicate keys", "[Main]\nkey=first\nkey=second\n", "Main", "key", "first"},
        {"first of duplicate sections", "[Main]\nkey=first\n[main]\nkey=second\n", "Main", "key", "first"},
        {"CR LF line ends", "[Main]\r\nkey=value\r\nnext=2\r\n", "Main", "key", "value"},
        {"no line end on the last line", "[Main]\nkey=value", "Main", "key", "value"},
        {"comment line is no key", "[Main]\n;key=value\n", "Main", "key", nullptr},
        {"value with an equals sign", "[Main]\nkey=a=b\n", "Main", "key", "a=b"},
        {"Windows-1252 bytes as they are", "[Main]\nkey=Gr\xFC\xDF\x65\n", "Main", "key", "Gr\xFC\xDF\x65"},
        {"line without equals sign is no key", "[Main]\nkey\n", "Main", "key", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(IniPath("t.ini"), c.fileText);
        // The default is passed with two trailing blanks and comes back without them. An empty
        // value in the file must give an empty string, so only a nullptr row expects the default.
        EXPECT_EQ(ProfileGetString("t.ini", c.section, c.key, "default  "), c.expected ? c.expected : "default");
    }
}

TEST_F(IniFile, MissingFileGivesTheDefaultWithoutTrailingBlanks)
{
    // Only spaces at the end of a default are cut. The last space goes, the tab before it stops
    // the trimming, and the leading blanks stay.
    EXPECT_EQ(ProfileGetString("none.ini", "Main", "key", "  value \t "), "  value \t");
    EXPECT_EQ(ProfileGetUInt("none.ini", "Main", "key", 42), 42u);
}

TEST_F(IniFile, CutsValuesAt2999Characters)
{
    const std::string value(3000, 'x');
    ASSERT_EQ(ProfilePutString("t.ini", "Main", "key", value), 1);
    // The limit applies to reading, not writing: all 3000 characters reach the file, and 2999 come
    // back. A default that is too long is cut in the same way.
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "[Main]\nkey=" + value + "\n");
    EXPECT_EQ(ProfileGetString("t.ini", "Main", "key", ""), std::string(2999, 'x'));
    EXPECT_EQ(ProfileGetString("t.ini", "Main", "other", std::string(3000, 'd')), std::string(2999, 'd'));
}

TEST_F(IniFile, WritesInPlaceKeepingEveryOtherLine)
{
    struct Case {
        const char* name;
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // A replaced line keeps everything up to its equals sign and its own line end, so "  Key =
    // old" becomes "  Key =new". A new key goes after the section's last key, not at the section's
    // end, so comments and empty lines that follow stay below it. A new section is set off by one
    // empty line unless the file already ends with one. Added lines take the line ends the file
    // uses.
    const Case cases[] = {
        {"new file", nullptr, "Main", "key", "v", "[Main]\nkey=v\n"},
        {"empty file", "", "Main", "key", "v", "[Main]\nkey=v\n"},
        {"existing key replaced in its line", "; c\n[Main]\na=1\nkey=old\nb=2\n", "main", "KEY", "new",
         "; c\n[Main]\na=1\nkey=new\nb=2\n"},
        {"the file's spelling of the key stays", "[Main]\n  Key = old\n", "Main", "key", "new", "[Main]\n  Key =new\n"},
        {"missing key after the section's last key", "[Main]\na=1\n; note\n\n[Next]\nb=2\n", "Main", "key", "v",
         "[Main]\na=1\nkey=v\n; note\n\n[Next]\nb=2\n"},
        {"missing key right after a header without keys", "[Main]\n; note\n[Next]\n", "Main", "key", "v",
         "[Main]\nkey=v\n; note\n[Next]\n"},
        {"missing section appended after an empty line", "[A]\na=1\n", "Main", "key", "v", "[A]\na=1\n\n[Main]\nkey=v\n"},
        {"no second empty line before a new section", "[A]\na=1\n\n", "Main", "key", "v", "[A]\na=1\n\n[Main]\nkey=v\n"},
        {"CR LF file stays CR LF", "[A]\r\na=1\r\n", "Main", "key", "v", "[A]\r\na=1\r\n\r\n[Main]\r\nkey=v\r\n"},
        {"CR LF kept on a replaced line", "[A]\r\na=1\r\n", "A", "a", "2", "[A]\r\na=2\r\n"},
        {"last line without a line end gets one", "[A]\na=1", "A", "b", "2", "[A]\na=1\nb=2\n"},
        {"replaced last line keeps having none", "[A]\na=1", "A", "a", "2", "[A]\na=2"},
        {"duplicate keys: the first one is written", "[A]\na=1\na=2\n", "A", "a", "3", "[A]\na=3\na=2\n"},
        {"Windows-1252 bytes kept", "[A]\nx=\xE9t\xE9\n", "A", "a", "\xFC", "[A]\nx=\xE9t\xE9\na=\xFC\n"},
        {"empty value", "[A]\na=1\n", "A", "a", "", "[A]\na=\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name, so what the case before left must go, or the nullptr row
        // would not start without a file.
        std::filesystem::remove(IniPath("t.ini"));
        if (c.before)
            WriteTextFile(IniPath("t.ini"), c.before);
        EXPECT_EQ(ProfilePutString("t.ini", c.section, c.key, c.value), 1);
        EXPECT_EQ(ReadTextFile(IniPath("t.ini")), c.after);
    }
}

TEST_F(IniFile, StaleKeysSurviveAShorterSave)
{
    for (int n = 1; n <= 5; ++n)
        ProfilePutString("t.ini", "FILES", "file_" + std::to_string(n), "f" + std::to_string(n));
    ProfilePutUInt("t.ini", "FILES", "count", 5);
    ProfilePutUInt("t.ini", "FILES", "count", 3);
    ProfilePutString("t.ini", "FILES", "file_1", "g1");
    // Writing a smaller count removes nothing: file_4 and file_5 stay although count is 3. Whoever
    // reads such a list has to stop at the count. The count line sits last because it was added
    // after the five entries and was then replaced in place.
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "[FILES]\nfile_1=g1\nfile_2=f2\nfile_3=f3\nfile_4=f4\nfile_5=f5\ncount=3\n");
}

TEST_F(IniFile, NeverCreatesAFolder)
{
    // A relative name is looked up in the ini folder, a full path is used as it stands. In both
    // cases a missing parent folder makes the write return 0.
    EXPECT_EQ(ProfilePutString("sub/t.ini", "A", "a", "1"), 0);
    EXPECT_FALSE(PathExists(Folder() + "ini/sub"));
    EXPECT_EQ(ProfilePutString(Folder() + "missing/t.ini", "A", "a", "1"), 0);
    EXPECT_FALSE(PathExists(Folder() + "missing"));
}

TEST_F(IniFile, RefusesWhatWouldBreakTheFile)
{
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would read back as something else. The first value would add a section B, the
    // key a=b would be read as key a with the value b=1, and ;a would turn into a comment. The
    // write is refused as a whole and the file keeps its bytes; nothing is escaped or shortened.
    const Case cases[] = {
        {"line break in a value", "A", "a", "1\n[B]\nb=2"},
        {"carriage return in a value", "A", "a", "1\r"},
        {"line break in a key", "A", "a\nb", "1"},
        {"equals sign in a key", "A", "a=b", "1"},
        {"empty key", "A", "", "1"},
        {"key starting with a semicolon", "A", ";a", "1"},
        {"key starting with a bracket", "A", "[a", "1"},
        {"closing bracket in a section", "A]B", "a", "1"},
        {"line break in a section", "A\nB", "a", "1"},
    };
    const std::string before = "[A]\na=0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTextFile(IniPath("t.ini"), before);
        EXPECT_EQ(ProfilePutString("t.ini", c.section, c.key, c.value), 0);
        EXPECT_EQ(ReadTextFile(IniPath("t.ini")), before);
    }
}

TEST_F(IniFile, AWriteStoppedBeforeTheRenameLeavesTheWholeOldFile)
{
    const std::string before = "[A]\na=1\nb=2\n";
    WriteTextFile(IniPath("t.ini"), before);
    std::string seenTemp;
    std::string seenTarget;
    platform::SetFileCommitHook([&](const std::string& tempPath, const std::string& targetPath) {
        // The moment a crash could strike: the new text is whole in the temporary file, the old
        // one whole under the file's name.
        seenTemp = ReadTextFile(tempPath);
        seenTarget = ReadTextFile(targetPath);
        // Returning false stops the save before the rename, so the put returns 0 and the target is
        // never touched.
        return false;
    });
    EXPECT_EQ(ProfilePutString("t.ini", "A", "a", "changed"), 0);
    EXPECT_EQ(seenTemp, "[A]\na=changed\nb=2\n");
    EXPECT_EQ(seenTarget, before);
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder() + "ini"))
        ++files;
    EXPECT_EQ(files, 1u) << "the abandoned temporary file is removed";

    // The hook refers to seenTemp and seenTarget, locals of this test, so it must be taken out
    // before they go. The same write then succeeds, which shows that the stopped one left nothing
    // in the way.
    platform::SetFileCommitHook({});
    EXPECT_EQ(ProfilePutString("t.ini", "A", "a", "changed"), 1);
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "[A]\na=changed\nb=2\n");
}

TEST_F(IniFile, AWriteKeepsTheFilesPermissions)
{
    namespace fs = std::filesystem;
    WriteTextFile(IniPath("t.ini"), "[A]\na=1\n");
    fs::permissions(IniPath("t.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The renamed file is a new one with a mode of its own, so the old mode has to be carried over
    // to it. Without that, a file closed to other users could become readable to them after a
    // save.
    ASSERT_EQ(ProfilePutString("t.ini", "A", "a", "2"), 1);
    EXPECT_EQ(fs::status(IniPath("t.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFile, NumbersAre32BitUnsigned)
{
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t expected;
    };
    // Parsing stops at the first character that is not a digit and gives 0 if there was none. A
    // minus sign wraps modulo 2^32, so -1 becomes 4294967295, while a number too large is held at
    // that same maximum: 4294967296 does not wrap to 0.
    const Case cases[] = {
        {"decimal", "15", 15},
        {"leading blanks", "  7", 7},
        {"digits up to the first other character", "12abc", 12},
        {"no digits", "abc", 0},
        {"empty", "", 0},
        {"plus sign", "+3", 3},
        {"minus one wraps", "-1", 4294967295u},
        {"largest", "4294967295", 4294967295u},
        {"beyond 32 bits", "4294967296", 4294967295u},
        {"far beyond", "99999999999999999999999", 4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileTextToUInt(c.text), c.expected);
        WriteTextFile(IniPath("n.ini"), std::string("[N]\nn=") + c.text + "\n");
        // The default 99 is for a missing key only. A key that is present with empty text or
        // letters gives 0.
        EXPECT_EQ(ProfileGetUInt("n.ini", "N", "n", 99), c.expected);
    }
    ASSERT_EQ(ProfilePutUInt("n.ini", "N", "n", 4294967295u), 1);
    EXPECT_EQ(ProfileGetString("n.ini", "N", "n", ""), "4294967295");
}

}  // namespace

namespace {

namespace fs = std::filesystem;

TEST_F(IniFile, AFileNobodyMayWriteIsNeverReplaced)
{
    const std::string before = "[A]\na=1\n";
    WriteTextFile(IniPath("t.ini"), before);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(IniPath("t.ini"), readOnly);
    // A rename needs write access to the folder, not to the file, so it would replace a read-only
    // file without complaint. The save therefore has to refuse by itself. This must hold for root
    // too, whom the system lets write regardless of the mode.
    EXPECT_EQ(ProfilePutString("t.ini", "A", "a", "2"), 0);
    EXPECT_EQ(ProfilePutString("t.ini", "A", "a", "1"), 0) << "not even with the value it holds";
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), before);
    EXPECT_EQ(fs::status(IniPath("t.ini")).permissions(), readOnly);
    EXPECT_EQ(ProfileGetString("t.ini", "A", "a", ""), "1") << "it is still read";
}

TEST_F(IniFile, AWriteThroughALinkWritesTheFileItNames)
{
    fs::create_directory(Folder() + "real");
    WriteTextFile(Folder() + "real/t.ini", "[A]\na=1\n");
    // The link's target is relative to the folder that holds the link. The save has to follow the
    // link first, because a rename onto the link's own name would put a plain file in its place
    // and leave real/t.ini with a=1.
    fs::create_symlink("../real/t.ini", IniPath("t.ini"));
    ASSERT_EQ(ProfilePutString("t.ini", "A", "a", "2"), 1);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(IniPath("t.ini"))));
    EXPECT_EQ(ReadTextFile(Folder() + "real/t.ini"), "[A]\na=2\n");
}

// Every file the programs keep (settings, lexer, tool and project files) is saved so: a hard
// link, a link to a file not made yet and another user's owner stay as they were.
TEST_F(IniFile, AWriteKeepsHardLinksDanglingLinksAndTheOwner)
{
    fs::create_directory(Folder() + "real");
    WriteTextFile(IniPath("hard.ini"), "[A]\na=1\n");
    fs::create_hard_link(IniPath("hard.ini"), Folder() + "real/other.ini");
    // Both names must still lead to one file. A rename would give hard.ini a new file, so
    // other.ini would keep a=1 and the link count would drop to 1.
    ASSERT_EQ(ProfilePutString("hard.ini", "A", "a", "2"), 1);
    EXPECT_EQ(ReadTextFile(Folder() + "real/other.ini"), "[A]\na=2\n");
    EXPECT_EQ(fs::hard_link_count(IniPath("hard.ini")), 2u);

    // The link names a file that does not exist yet. The write must create that file in the real
    // folder and leave the link as it is.
    fs::create_symlink("../real/new.ini", IniPath("dangling.ini"));
    ASSERT_EQ(ProfilePutString("dangling.ini", "A", "a", "1"), 1);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(IniPath("dangling.ini"))));
    EXPECT_EQ(ReadTextFile(Folder() + "real/new.ini"), "[A]\na=1\n");

    // Giving a file to another user takes root rights. GTEST_SKIP leaves the test at once, so
    // checks that should run for every user belong above this line.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a program with every right can make a file of another user's here";
    WriteTextFile(IniPath("owned.ini"), "[A]\na=1\n");
    ASSERT_EQ(::chown(IniPath("owned.ini").c_str(), 65534, 65534), 0);
    ASSERT_EQ(ProfilePutString("owned.ini", "A", "a", "2"), 1);
    struct stat status {};
    ASSERT_EQ(::stat(IniPath("owned.ini").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(ReadTextFile(IniPath("owned.ini")), "[A]\na=2\n");
}

TEST_F(IniFile, AByteOrderMarkIsNoPartOfTheFirstSection)
{
    WriteTextFile(IniPath("t.ini"), "\xEF\xBB\xBF[Main]\r\nkey=v\r\n");
    EXPECT_EQ(ProfileGetString("t.ini", "Main", "key", ""), "v");
    ASSERT_EQ(ProfilePutString("t.ini", "Main", "other", "w"), 1);
    // The mark is passed over when the section name is matched but stays in the file, and the
    // added line ends in CR LF like the others.
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "\xEF\xBB\xBF[Main]\r\nkey=v\r\nother=w\r\n");
}

TEST_F(IniFile, ACarriageReturnInsideAValueIsDroppedAsItIsRead)
{
    // Such a value could not be written back: a save of what was read would fail.
    WriteTextFile(IniPath("t.ini"), "[A]\na=x\ry\nb=z\r");
    EXPECT_EQ(ProfileGetString("t.ini", "A", "a", ""), "xy");
    EXPECT_EQ(ProfileGetString("t.ini", "A", "b", ""), "z") << "a CR ending the last line without a LF";
    ASSERT_EQ(ProfilePutString("t.ini", "A", "a", ProfileGetString("t.ini", "A", "a", "")), 1);
}

TEST_F(IniFile, ManyReadsAndWritesOfOneFileMeetOneReadAndOneWrite)
{
    WriteTextFile(IniPath("t.ini"), "[A]\na=1\n; end\n[B]\nb=2\n");
    ProfileFile file("t.ini");
    // Section and key names are compared without regard to case, so section a finds [A] and key A
    // finds a.
    EXPECT_EQ(file.GetString("a", "A", ""), "1");
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(file.PutUInt("A", "n_" + std::to_string(n), static_cast<std::uint32_t>(n)));
    ASSERT_TRUE(file.PutString("C", "c", "3"));
    EXPECT_EQ(file.GetString("A", "n_2", ""), "2") << "reads see the writes";
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "[A]\na=1\n; end\n[B]\nb=2\n") << "nothing written before Save";
    ASSERT_TRUE(file.Save());
    // Each new key goes after the section's last key at that moment, so n_1 to n_3 follow a=1 in
    // the order they were put, all above the comment.
    EXPECT_EQ(ReadTextFile(IniPath("t.ini")), "[A]\na=1\nn_1=1\nn_2=2\nn_3=3\n; end\n[B]\nb=2\n\n[C]\nc=3\n");

    // A refused put is remembered: the next put is still accepted in memory, but Save then returns
    // false and writes nothing. The value is read back through ProfileGetString, which goes to the
    // disk and finds the old 1.
    EXPECT_FALSE(file.PutString("A", "bad", "two\nlines"));
    EXPECT_TRUE(file.PutString("A", "a", "changed"));
    EXPECT_FALSE(file.Save()) << "one refused value stops the whole save";
    EXPECT_EQ(ProfileGetString("t.ini", "A", "a", ""), "1");
}

TEST_F(IniFile, NumberedEntriesAreTheKeysPresentUpToTheCount)
{
    struct Case {
        const char* name;
        const char* section;
        std::vector<std::uint32_t> expected;
    };
    WriteTextFile(IniPath("t.ini"), "[Huge]\ncount=4294967295\nw_999999999=z\nw_1=a\nw_2=b\n"
                                    "[Gap]\ncount=9\nw_1=a\nw_4=d\nw_04=x\nw_x=y\nW_3=c\nw_10=j\n"
                                    "[Less]\ncount=1\nw_1=a\nw_2=b\n"
                                    "[None]\ncount=5\n"
                                    "[Long]\ncount=99999999999\nw_4294967295=x\nw_4294967296=y\nw_2=b\n");
    // The result holds the numbers in ascending order, whatever their order in the file. In Gap,
    // W_3 counts because case is ignored, w_04 is left out for its leading zero, w_x for having no
    // number, and w_10 for lying above the count of 9. In Long the count is held at 4294967295, so
    // that entry is included and 4294967296 is not.
    const Case cases[] = {
        {"a count far beyond the entries, one entry far out", "Huge", {1, 2, 999999999}},
        {"gaps, a leading zero, a key that is no number, another case", "Gap", {1, 3, 4}},
        {"a count below the entries", "Less", {1}},
        {"no entries", "None", {}},
        {"the largest count, and a number beyond it", "Long", {2, 4294967295u}},
        {"no section", "Missing", {}},
    };
    const ProfileFile file("t.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The work has to follow the keys present, not the count: stepping from 1 to 4294967295
        // for Huge would take billions of lookups to find three entries.
        EXPECT_EQ(file.NumberedEntries(c.section, "count", "w_"), c.expected);
    }
}

}  // namespace

namespace {

// A name that points at a device, a pipe or a folder reads as an unreadable file, at once: a
// project's lexer name is the user's text, and reading /dev/zero or a pipe nobody writes never ends.
TEST(IniFileSpecial, OnlyPlainFilesAreRead)
{
    // mkdtemp replaces the six X characters in place and creates the folder, so name must be
    // writable and holds the real path afterwards.
    std::string name = (std::filesystem::temp_directory_path() / "ini_special_XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const std::filesystem::path folder = name;
    const std::string pipe = (folder / "pipe.ini").string();
    ASSERT_EQ(std::system(("mkfifo '" + pipe + "'").c_str()), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing, so a wrong
    // order of checks shows up here as a test that hangs, not as one that fails.
    for (const std::string& path : {std::string("/dev/zero"), pipe, folder.string()}) {
        std::string bytes;
        bool exists = false;
        EXPECT_FALSE(ReadIniFileBytes(path, bytes, exists)) << path;
        // exists tells a path that is there but cannot be read from one that is missing, although
        // both give no bytes.
        EXPECT_TRUE(exists) << path;
        EXPECT_TRUE(bytes.empty()) << path;
        EXPECT_EQ(ProfileGetString(ExactPath{path}, "MAIN", "key", "default"), "default") << path;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
