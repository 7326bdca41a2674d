/*
 * Checks how folders are read, sorted and looked up for a directory tree, with no tree widget
 * involved. The fixture builds a small real tree below the test folder, and the listing, expand
 * button and root tests run against it. The sorting, path text and child lookup tests use only
 * strings and touch no disk. Listings hold full paths, so the expected names are compared after
 * the root has been cut off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/DirectoryTree.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class DirectoryTree : public WorkbenchTest {
protected:
    // Folder() + "tree/" with the given folders (ending in "/") and empty files.
    std::string MakeTree(const Names& entries)
    {
        // The root ends in "/" so that entries can be appended directly. An entry must not be
        // empty, since its last character decides between folder and file, and a folder is listed
        // before the files in it.
        const std::string root = Folder() + "tree/";
        fs::create_directories(root);
        for (const std::string& entry : entries) {
            if (entry.back() == '/')
                fs::create_directories(root + entry);
            else
                WriteTextFile(root + entry, "");
        }
        return root;
    }

    static Names Names_(const std::vector<std::string>& paths, const std::string& root)
    {
        Names names;
        // Each path must begin with root, because only its length is used; substr throws for a
        // path shorter than that.
        for (const std::string& path : paths)
            names.push_back(path.substr(root.size()));
        return names;
    }
};

TEST(SortStrings, IsStableAndCaseBlind)
{
    struct Case {
        const char* name;
        Names input;
        Names expected;
    };
    // The underscore case fixes which way case is folded: "_" lies between the upper-case and the
    // lower-case letters in ASCII, so it comes before "a" only when names are compared in lower
    // case.
    const Case cases[] = {
        {"equal names keep their order", {"b", "A", "a", "B"}, {"A", "a", "b", "B"}},
        {"prefix first", {"abc", "AB", "a"}, {"a", "AB", "abc"}},
        {"underscore before letters", {"b", "_x", "a"}, {"_x", "a", "b"}},
        {"digits before letters", {"z", "9", "Z1"}, {"9", "z", "Z1"}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Names names = c.input;
        SortStrings(names);
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(DirectoryTree, ListsALevelSorted)
{
    const std::string root = MakeTree({"src/", "Doc/", ".git/", "b.c", "A.h", ".hidden"});
    const DirectoryLevel withFiles = ListDirectoryLevel(root, true);
    EXPECT_EQ(Names_(withFiles.folders, root), (Names{".git", "Doc", "src"}));
    EXPECT_EQ(Names_(withFiles.files, root), (Names{".hidden", "A.h", "b.c"}));
    // Without its final "/" the folder gives the same full paths, with a single "/" before each
    // name.
    const DirectoryLevel foldersOnly = ListDirectoryLevel(root.substr(0, root.size() - 1), false);
    EXPECT_EQ(Names_(foldersOnly.folders, root), (Names{".git", "Doc", "src"}));
    EXPECT_TRUE(foldersOnly.files.empty());
    EXPECT_TRUE(ListDirectoryLevel(root + "missing", true).folders.empty());
}

TEST_F(DirectoryTree, GivesAnExpandButtonOnlyWhenThereIsSomethingToShow)
{
    const std::string root =
        MakeTree({"empty/", "hiddenOnly/", "hiddenOnly/.profile", "fileOnly/", "fileOnly/x.c", "dirOnly/",
                  "dirOnly/.config/"});
    struct Case {
        const char* name;
        std::string folder;
        bool showFiles;
        bool expected;
    };
    // Hidden entries are treated differently by kind: .profile alone gives no button even with
    // files shown, while the folder .config gives one even with files not shown.
    const Case cases[] = {
        {"empty folder", "empty", true, false},
        {"only hidden files, files shown", "hiddenOnly", true, false},
        {"only hidden files, files not shown", "hiddenOnly", false, false},
        {"a file, files shown", "fileOnly", true, true},
        {"a file, files not shown", "fileOnly", false, false},
        {"a hidden folder counts", "dirOnly", false, true},
        {"missing folder", "missing", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasEntries(root + c.folder, c.showFiles), c.expected);
    }
}

TEST(DirectoryTreePaths, ItemTextsAndPaths)
{
    EXPECT_EQ(ItemText("/"), "/");
    EXPECT_EQ(ItemText("/usr/lib/"), "lib");
    EXPECT_EQ(ItemText("/usr"), "usr");
    EXPECT_EQ(ItemPath({"/"}), "/");
    // The root item already is a "/", so joining adds none after it, yet the result ends in one.
    // PathComponents goes the other way and drops the empty part between two slashes.
    EXPECT_EQ(ItemPath({"/", "usr", "lib"}), "/usr/lib/");
    EXPECT_EQ(PathComponents("/usr//lib/"), (Names{"usr", "lib"}));
    EXPECT_EQ(PathComponents("/"), Names{});
}

TEST(DirectoryTreePaths, FindsTheExactNameFirst)
{
    struct Case {
        const char* name;
        Names children;
        std::string component;
        int expected;
    };
    // The whole list is searched for the exact name before a case-blind match counts: "Lib" in
    // {"LIB", "Lib"} gives 1, although entry 0 matches without regard to case.
    const Case cases[] = {
        {"exact", {"Lib", "lib"}, "lib", 1},
        {"exact even after a case-blind match", {"LIB", "Lib"}, "Lib", 1},
        {"case-blind when no exact", {"Src", "LIB"}, "lib", 1},
        {"first case-blind match", {"LIB", "Lib"}, "lib", 0},
        {"none", {"a", "b"}, "c", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindChildByName(c.children, c.component), c.expected);
    }
}

TEST_F(DirectoryTree, KnowsPathsUnderTheRoot)
{
    const std::string root = MakeTree({"sub/", "file.c"});
    EXPECT_TRUE(PathIsUnderRoot(root + "sub", {"/"}));
    // Blanks after the path are ignored. The checks below need an existing folder, an absolute
    // path and a root that the path lies under.
    EXPECT_TRUE(PathIsUnderRoot(root + "sub/  ", {"/"}));
    EXPECT_FALSE(PathIsUnderRoot(root + "file.c", {"/"}));
    EXPECT_FALSE(PathIsUnderRoot(root + "missing", {"/"}));
    EXPECT_FALSE(PathIsUnderRoot("relative/sub", {"/"}));
    EXPECT_FALSE(PathIsUnderRoot(root + "sub", {"/elsewhere/"}));
}

}  // namespace
