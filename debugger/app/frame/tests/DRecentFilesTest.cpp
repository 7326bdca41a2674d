// The recent-file list: order, the cap, the profile and the menu texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "debugger/app/frame/DRecentFiles.h"
#include "grlib/GrProfileStore.h"

namespace {

// With room for three, adding a, b, c and a again gives a, c, b: the repeated file moves to the
// front without taking a second place.
TEST(RecentFiles, MostRecentFirstAndAFileOpenedAgainMovesUp)
{
    DRecentFiles files(3);
    files.Add("/a.ihx");
    files.Add("/b.dbr");
    files.Add("/c.c");
    files.Add("/a.ihx");
    ASSERT_EQ(files.Count(), 3);
    EXPECT_EQ(files.At(0), "/a.ihx");
    EXPECT_EQ(files.At(1), "/c.c");
    EXPECT_EQ(files.At(2), "/b.dbr");
    // The fourth distinct file pushes the oldest out; names differing in case are two files.
    files.Add("/A.ihx");
    ASSERT_EQ(files.Count(), 3);
    EXPECT_EQ(files.At(0), "/A.ihx");
    EXPECT_EQ(files.At(2), "/c.c");
    files.Remove(0);
    EXPECT_EQ(files.At(0), "/a.ihx");
    // An index past the end is ignored and the two remaining entries stay.
    files.Remove(7);
    EXPECT_EQ(files.Count(), 2);
}

TEST(RecentFiles, ARelativeNameIsKeptAsTheAbsolutePathItNamesNow)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // The temporary folder may be reached through a symbolic link; the canonical path is what the
    // list is expected to hold once the name is made absolute.
    const std::filesystem::path folder = std::filesystem::canonical(std::filesystem::temp_directory_path());
    std::filesystem::current_path(folder);
    DRecentFiles files(4);
    files.Add("prog.ihx");
    // The sub part is resolved away in the name, so the entry reads as demo.dbr in the folder
    // itself.
    files.Add("sub/../demo.dbr");
    files.Add((folder / "prog.ihx").string());
    // Restored ahead of the ASSERT, which would otherwise leave later tests in the wrong folder
    // when it fails.
    std::filesystem::current_path(before);
    ASSERT_EQ(files.Count(), 2);
    // The same file given relative and absolute is one entry.
    EXPECT_EQ(files.At(0), (folder / "prog.ihx").string());
    EXPECT_EQ(files.At(1), (folder / "demo.dbr").string());
}

TEST(RecentFiles, KeptInTheProfileWithItsLengthFromTheSettings)
{
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    // Load takes the length from this value, so with 2 the third file added pushes out the first.
    profile.WriteInteger("Settings", "MRU Count", 2);
    DRecentFiles files;
    files.Load();
    EXPECT_EQ(files.Capacity(), 2);
    files.Add("/x/one.dbr");
    files.Add("/x/two.dbr");
    files.Add("/x/three.dbr");
    files.Store();
    DRecentFiles again;
    again.Load();
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.At(0), "/x/three.dbr");
    EXPECT_EQ(again.At(1), "/x/two.dbr");
    // Out-of-range lengths are held to 0..16; 0 keeps nothing.
    profile.WriteInteger("Settings", "MRU Count", 99);
    again.Load();
    EXPECT_EQ(again.Capacity(), DRecentFiles::kMaxCount);
    profile.WriteInteger("Settings", "MRU Count", 0);
    again.Load();
    // With a capacity of 0, Add must leave the list empty and not fail.
    again.Add("/y");
    EXPECT_EQ(again.Count(), 0);
    GrProfileStore::SetCurrent(nullptr);
}

// A single & would mark a menu shortcut, so the one in R&D is doubled. The limit of 30 covers the
// name without its "&2 ": 17 characters of folder, 3 dots and 10 for "/blink.ihx".
TEST(RecentFiles, MenuTextNumbersTheEntryAndShortensLongFolders)
{
    DRecentFiles files(10);
    files.Add("/home/user/projects/firmware/very/deep/folder/blink.ihx");
    files.Add("/tmp/R&D.dbr");
    EXPECT_EQ(files.MenuText(0), "&1 /tmp/R&&D.dbr");
    const std::string text = files.MenuText(1, 30);
    EXPECT_EQ(text, "&2 /home/user/projec.../blink.ihx");
    EXPECT_EQ(text.size(), 3u + 30u);
}

}  // namespace
