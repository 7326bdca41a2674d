// Saving a file keeps what the file is beyond its bytes: links, hard links, owner, permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <utility>

#include "platform/FileSave.h"

namespace {

namespace fs = std::filesystem;

// An owner this program is not; only a program with every right can give a file to it.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

class FileSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("file-save-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
    }
    void TearDown() override
    {
        platform::SetFileCommitHook({});
        platform::SetFileSaveStepHook({});
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

public:
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static struct stat Status(const std::string& path)
    {
        struct stat status {};
        ::stat(path.c_str(), &status);
        return status;
    }
    // The names in the folder, so a test sees that no temporary file is left behind.
    std::size_t EntryCount() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder))
            ++count;
        return count;
    }

    fs::path folder;
};

TEST_F(FileSave, LinksStayLinksAndTheFileTheyNameIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(FileSave&)> make;  // makes "f" (and what it names)
        std::string written;                  // the file that must hold the new text
    };
    const Case cases[] = {
        {"a link to a file", [](FileSave& t) {
             Write(t.Path("real/a"), "old");
             fs::create_symlink("real/a", t.Path("f"));
         }, "real/a"},
        {"a dangling link: the file it names is made", [](FileSave& t) { fs::create_symlink("real/new", t.Path("f")); },
         "real/new"},
        {"a chain of links, one of them absolute", [](FileSave& t) {
             Write(t.Path("real/c"), "old");
             fs::create_symlink(t.Path("real/c"), t.Path("real/l2"));
             fs::create_symlink("real/l2", t.Path("f"));
         }, "real/c"},
        {"a dangling link through a link", [](FileSave& t) {
             fs::create_symlink("gone", t.Path("real/l2"));
             fs::create_symlink("real/l2", t.Path("f"));
         }, "real/gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
        c.make(*this);
        const std::size_t entries = EntryCount();
        std::string error;
        ASSERT_TRUE(platform::SaveFileContent(Path("f"), "new", &error)) << error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("f"))));
        EXPECT_EQ(Read(Path(c.written)), "new");
        EXPECT_EQ(Read(Path("f")), "new");
        EXPECT_LE(EntryCount(), entries + 1) << "no temporary file is left";
    }
}

TEST_F(FileSave, AHardLinkedFileStaysOneFile)
{
    Write(Path("f"), "old text");
    fs::create_hard_link(Path("f"), Path("real/other"));
    const ino_t inode = Status(Path("f")).st_ino;
    ASSERT_TRUE(platform::SaveFileContent(Path("f"), "new"));
    EXPECT_EQ(Status(Path("f")).st_ino, inode);
    EXPECT_EQ(Read(Path("real/other")), "new") << "the other name sees the new text";
    EXPECT_EQ(Read(Path("f")), "new");
    EXPECT_EQ(fs::hard_link_count(Path("f")), 2u);
}

TEST_F(FileSave, AFileKeepsItsOwnerAndPermissions)
{
    Write(Path("f"), "old");
    fs::permissions(Path("f"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(platform::SaveFileContent(Path("f"), "new"));
    EXPECT_EQ(fs::status(Path("f")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Read(Path("f")), "new");

    if (::geteuid() != 0)
        GTEST_SKIP() << "only a program with every right can make a file of another user's here";
    ASSERT_EQ(::chown(Path("f").c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_TRUE(platform::SaveFileContent(Path("f"), "newer"));
    EXPECT_EQ(Status(Path("f")).st_uid, kOtherUser);
    EXPECT_EQ(Status(Path("f")).st_gid, kOtherGroup);
    EXPECT_EQ(fs::status(Path("f")).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Read(Path("f")), "newer");
}

// A file the program may write in a folder it may not write in: no temporary file can be made
// beside it, so it is written where it stands.
TEST_F(FileSave, AWritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    Write(Path("real/f"), "old text");
    fs::permissions(folder / "real", fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_TRUE(platform::SaveFileContent(Path("real/f"), "new", &error)) << error;
    EXPECT_EQ(Read(Path("real/f")), "new");
    fs::permissions(folder / "real", fs::perms::owner_all);
}

TEST_F(FileSave, WhatCannotBeSavedIsLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(FileSave&)> make;  // makes "f"
    };
    const Case cases[] = {
        {"a file nobody may write", [](FileSave& t) {
             Write(t.Path("f"), "old");
             fs::permissions(t.Path("f"), fs::perms::owner_read | fs::perms::group_read);
         }},
        {"a loop of links", [](FileSave& t) {
             fs::create_symlink("g", t.Path("f"));
             fs::create_symlink("f", t.Path("g"));
         }},
        {"a folder", [](FileSave& t) { fs::create_directory(t.Path("f")); }},
        {"a link into a folder that does not exist", [](FileSave& t) { fs::create_symlink("none/x", t.Path("f")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
        c.make(*this);
        std::error_code ignored;
        const bool isFile = fs::is_regular_file(Path("f"), ignored);
        const std::string before = isFile ? Read(Path("f")) : "";
        const std::size_t entries = EntryCount();
        std::string error;
        EXPECT_FALSE(platform::SaveFileContent(Path("f"), "new", &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(EntryCount(), entries);
        if (isFile) {
            EXPECT_EQ(Read(Path("f")), before);
        }
    }
}

TEST_F(FileSave, ASaveStoppedBeforeTheRenameLeavesTheOldFile)
{
    Write(Path("f"), "old");
    std::string seenTemp;
    platform::SetFileCommitHook([&](const std::string& tempPath, const std::string& targetPath) {
        seenTemp = Read(tempPath);
        EXPECT_EQ(Read(targetPath), "old");
        return false;
    });
    EXPECT_FALSE(platform::SaveFileContent(Path("f"), "new"));
    EXPECT_EQ(seenTemp, "new");
    EXPECT_EQ(Read(Path("f")), "old");
    EXPECT_EQ(EntryCount(), 2u) << "the folder real/ and f: the temporary file is removed";
}

// The umask of this process, read the way that leaves it as it is.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// Nobody but the owner can read the new text before the file has its final permissions.
TEST_F(FileSave, TheTemporaryFileIsPrivateUntilWrittenAndThenGetsTheFilesPermissions)
{
    struct Case {
        const char* name;
        int oldMode;  // -1: no file yet
        mode_t finalMode;
    };
    const Case cases[] = {
        {"a file only its owner reads", 0600, 0600},
        {"a file its group reads", 0640, 0640},
        {"a file everyone reads", 0644, 0644},
        {"a new file", -1, static_cast<mode_t>(0666 & ~CurrentUmask())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("f"));
        if (c.oldMode >= 0) {
            Write(Path("f"), "old");
            ASSERT_EQ(::chmod(Path("f").c_str(), static_cast<mode_t>(c.oldMode)), 0);
        }
        int createdMode = -1;
        off_t createdSize = -1;
        platform::SetFileSaveStepHook([&](platform::FileSaveStep step, const std::string& path) {
            if (step != platform::FileSaveStep::TemporaryCreated)
                return;
            const struct stat status = Status(path);
            createdMode = static_cast<int>(status.st_mode & 07777);
            createdSize = status.st_size;
        });
        int committedMode = -1;
        platform::SetFileCommitHook([&](const std::string& tempPath, const std::string&) {
            committedMode = static_cast<int>(Status(tempPath).st_mode & 07777);
            return true;
        });
        ASSERT_TRUE(platform::SaveFileContent(Path("f"), "secret"));
        EXPECT_EQ(createdMode, 0600);
        EXPECT_EQ(createdSize, 0);
        EXPECT_EQ(committedMode, static_cast<int>(c.finalMode)) << "the mode comes before the name";
        EXPECT_EQ(static_cast<int>(Status(Path("f")).st_mode & 07777), static_cast<int>(c.finalMode));
        EXPECT_EQ(Read(Path("f")), "secret");
    }
}

// A file with a second hard link is written in place; what stands at its name when it is opened
// must be the file the save chose, never a link put there since nor another file.
TEST_F(FileSave, AFileWrittenInPlaceIsTheFileTheSaveChose)
{
    struct Case {
        const char* name;
        std::function<void(FileSave&)> replace;  // puts something else at "f"
        const char* other;                       // a file that must keep its text
        const char* otherText;
    };
    const Case cases[] = {
        {"a link to another file", [](FileSave& t) {
             fs::remove(t.Path("f"));
             fs::create_symlink(t.Path("victim"), t.Path("f"));
         }, "victim", "victim's text"},
        {"another file renamed over it", [](FileSave& t) {
             Write(t.Path("g"), "other file");
             fs::rename(t.Path("g"), t.Path("f"));
         }, "f", "other file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
        Write(Path("f"), "old text");
        fs::create_hard_link(Path("f"), Path("real/link"));
        Write(Path("victim"), "victim's text");
        bool replaced = false;
        platform::SetFileSaveStepHook([&](platform::FileSaveStep step, const std::string&) {
            if (step == platform::FileSaveStep::InPlaceOpen && !replaced) {
                replaced = true;
                c.replace(*this);
            }
        });
        std::string error;
        EXPECT_FALSE(platform::SaveFileContent(Path("f"), "new", &error));
        EXPECT_TRUE(replaced);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(Path(c.other)), c.otherText);
        EXPECT_EQ(Read(Path("real/link")), "old text");
    }
}

// A save that the system stops half-way (here a limit on the size of files) leaves the old bytes:
// in place they are written back, through a rename the old file was never touched. Run in a child
// process, which alone gets the limit.
TEST_F(FileSave, ASaveThatFailsHalfWayLeavesTheOldBytes)
{
    struct Case {
        const char* name;
        bool inPlace;  // a second hard link makes the save write in place
    };
    const Case cases[] = {{"in place", true}, {"through a rename", false}};
    constexpr rlim_t kLimit = 4096;
    const std::string oldText(100, 'o');
    const std::string newText(3 * kLimit, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
        Write(Path("f"), oldText);
        if (c.inPlace)
            fs::create_hard_link(Path("f"), Path("real/link"));
        const std::size_t entries = EntryCount();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Past the limit a write fails (EFBIG) instead of ending the process.
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{kLimit, kLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(2);
            std::string error;
            const bool saved = platform::SaveFileContent(Path("f"), newText, &error);
            ::_exit(saved ? 3 : error.empty() ? 4 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the save reported success, 4: no error text";
        EXPECT_EQ(Read(Path("f")), oldText);
        EXPECT_EQ(EntryCount(), entries) << "no temporary file is left";
        if (c.inPlace) {
            EXPECT_EQ(Read(Path("real/link")), oldText);
        }
    }
}

// What a shell command writes on its standard output, and whether it succeeded.
std::pair<bool, std::string> CommandOutput(const std::string& command)
{
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {false, text};
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, text};
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// An access-control list that keeps a user out of a file everyone else may read stays with the file
// after a save; a file without one does not get the one its folder gives new files.
TEST_F(FileSave, AFileKeepsItsAccessControlList)
{
    ASSERT_TRUE(CommandOutput("command -v setfacl && command -v getfacl").first)
        << "setfacl and getfacl come with the package acl";
    Write(Path("f"), "old");
    ASSERT_EQ(::chmod(Path("f").c_str(), 0644), 0);
    if (!CommandOutput("setfacl -m u:nobody:--- " + Quoted(Path("f")) + " 2>&1").first)
        GTEST_SKIP() << "the file system here refuses access-control lists";
    // A file made before its folder had a default list, so it has none of its own.
    Write(Path("real/plain"), "old");
    ASSERT_TRUE(CommandOutput("setfacl -d -m u:nobody:rw " + Quoted(Path("real")) + " 2>&1").first);
    const ino_t oldInode = Status(Path("f")).st_ino;

    std::string error;
    ASSERT_TRUE(platform::SaveFileContent(Path("f"), "new", &error)) << error;
    ASSERT_TRUE(platform::SaveFileContent(Path("real/plain"), "new", &error)) << error;

    EXPECT_EQ(Read(Path("f")), "new");
    const auto [listed, acl] = CommandOutput("getfacl -cp " + Quoted(Path("f")) + " 2>&1");
    ASSERT_TRUE(listed) << acl;
    EXPECT_NE(acl.find("user:nobody:---"), std::string::npos) << acl;
    EXPECT_NE(Status(Path("f")).st_ino, oldInode) << "saved through a rename";
    EXPECT_EQ(Status(Path("f")).st_mode & 07777, 0644u);
    // The rule of the folder is for files made new, not for one saved again.
    const auto [plainListed, plainAcl] = CommandOutput("getfacl -cp " + Quoted(Path("real/plain")) + " 2>&1");
    ASSERT_TRUE(plainListed) << plainAcl;
    EXPECT_EQ(plainAcl.find("user:nobody"), std::string::npos) << plainAcl;
    EXPECT_EQ(Read(Path("real/plain")), "new");
    EXPECT_EQ(EntryCount(), 3u) << "real/, real/plain and f: no temporary file is left";
}

TEST_F(FileSave, AFileKeepsItsExtendedAttributes)
{
    Write(Path("f"), "old");
    const std::string value = "from the bench, \x01 binary";
    if (::setxattr(Path("f").c_str(), "user.origin", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the file system here refuses extended attributes: " << std::strerror(errno);
    std::string error;
    ASSERT_TRUE(platform::SaveFileContent(Path("f"), "new", &error)) << error;
    EXPECT_EQ(Read(Path("f")), "new");
    char kept[64] = {};
    const ssize_t size = ::getxattr(Path("f").c_str(), "user.origin", kept, sizeof kept);
    ASSERT_GE(size, 0) << std::strerror(errno);
    EXPECT_EQ(std::string(kept, static_cast<size_t>(size)), value);
}

// A FIFO put in the file's place while the save looks at it never holds the save: it fails at
// once, as for any file it may not write.
TEST_F(FileSave, AFifoSwappedInFailsTheSaveWithoutBlocking)
{
    Write(Path("f"), "old");
    bool swapped = false;
    platform::SetFileSaveStepHook([&](platform::FileSaveStep step, const std::string& path) {
        if (step == platform::FileSaveStep::WritableCheckOpen && !swapped) {
            swapped = true;
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
    });
    auto saved = std::async(std::launch::async, [this] {
        std::string error;
        const bool ok = platform::SaveFileContent(Path("f"), "new", &error);
        return std::make_pair(ok, error);
    });
    // Only a hang guard: a save blocked in the open goes on once a reader opens the FIFO.
    const bool ended = saved.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!ended) {
        const int reader = ::open(Path("f").c_str(), O_RDONLY | O_NONBLOCK);
        saved.wait();
        ::close(reader);
    }
    const auto [ok, error] = saved.get();
    EXPECT_TRUE(ended) << "the save blocked on the FIFO";
    EXPECT_TRUE(swapped);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_fifo(Path("f")));
}

// Names up to the system's limit of 255 bytes save, new or not: the temporary file's name cannot
// always be the file's with more after it.
TEST_F(FileSave, AFileWhoseNameIsNearTheLimitSaves)
{
    struct Case {
        const char* name;
        size_t length;
        bool exists;
    };
    const Case cases[] = {
        {"a new file of 250 bytes", 250, false},
        {"a new file of 244 bytes", 244, false},
        {"a new file of 255 bytes", 255, false},
        {"a file of 250 bytes", 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
        const std::string name(c.length, 'n');
        if (c.exists)
            Write(Path(name), "old");
        std::string temporary;
        platform::SetFileSaveStepHook([&](platform::FileSaveStep step, const std::string& path) {
            if (step == platform::FileSaveStep::TemporaryCreated)
                temporary = path;
        });
        std::string error;
        ASSERT_TRUE(platform::SaveFileContent(Path(name), "new", &error)) << error;
        EXPECT_EQ(Read(Path(name)), "new");
        EXPECT_EQ(fs::path(temporary).parent_path(), folder) << "the temporary file is in the file's folder";
        EXPECT_EQ(EntryCount(), 2u) << "real/ and the file: no temporary file is left";
    }
}

}  // namespace
