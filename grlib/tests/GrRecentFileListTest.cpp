// The generic recent-file list: a capacity set later cuts the list, and no profile keeps nothing.
#include <gtest/gtest.h>

#include "grlib/GrProfileStore.h"
#include "grlib/GrRecentFileList.h"

namespace {

TEST(GrRecentFileList, ASmallerCapacityDropsTheOldestEntries)
{
    GrRecentFileList files(4);
    for (const char* path : {"/a", "/b", "/c", "/d"})
        files.Add(path);
    files.SetCapacity(2);
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.At(0), "/d");
    EXPECT_EQ(files.At(1), "/c");
    files.SetCapacity(-3);
    EXPECT_EQ(files.Count(), 0);
}

TEST(GrRecentFileList, WithoutAProfileLoadsEmptyAndStoresNothing)
{
    GrProfileStore::SetCurrent(nullptr);
    GrRecentFileList files(4);
    files.Add("/a");
    files.Store();
    files.Load();
    EXPECT_EQ(files.Count(), 0);

    // The same list through a profile: a name stored twice comes back once.
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    profile.WriteString("Recent File List", "File1", "/x");
    profile.WriteString("Recent File List", "File2", "/x");
    profile.WriteString("Recent File List", "File3", "/y");
    files.Load();
    ASSERT_EQ(files.Count(), 2);
    EXPECT_EQ(files.At(1), "/y");
    GrProfileStore::SetCurrent(nullptr);
}

}  // namespace
