// One instance per name, with real processes: children take the lock, are killed, and send.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SingleInstance.h"

namespace {

using platform::SingleInstance;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("instance-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A child that takes the lock of `name`, tells through a pipe that it did, and then either
    // waits to be killed or passes on the first message it accepts.
    pid_t StartFirst(const std::string& name, int reportPipe[2])
    {
        EXPECT_EQ(::pipe(reportPipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(reportPipe[0]);
            SingleInstance instance(name, folder.string());
            const char role = instance.Acquire() == SingleInstance::Role::First ? 'F' : 'x';
            (void)!::write(reportPipe[1], &role, 1);
            for (;;) {
                std::string message;
                pollfd wait{instance.ListenDescriptor(), POLLIN, 0};
                if (::poll(&wait, 1, 5000) <= 0)
                    ::_exit(3);
                if (instance.AcceptMessage(message)) {
                    (void)!::write(reportPipe[1], message.data(), message.size());
                    ::_exit(0);
                }
            }
        }
        ::close(reportPipe[1]);
        char role = 0;
        EXPECT_EQ(::read(reportPipe[0], &role, 1), 1);
        EXPECT_EQ(role, 'F');
        return child;
    }
    std::string ReadAll(int descriptor)
    {
        std::string text;
        char buffer[256];
        ssize_t got;
        while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(got));
        ::close(descriptor);
        return text;
    }

    std::filesystem::path folder;
};

TEST_F(SingleInstanceTest, NamesDifferBySettingsName)
{
    EXPECT_NE(SingleInstance::InstanceName("Debrix51", "", "id"), SingleInstance::InstanceName("Debrix51", "lab", "id"));
    EXPECT_EQ(SingleInstance::InstanceName("Debrix51", "lab", "id"), SingleInstance::InstanceName("Debrix51", "lab", "id"));
}

TEST_F(SingleInstanceTest, SecondInstanceHandsItsMessageToTheFirst)
{
    int report[2];
    const pid_t first = StartFirst("a", report);
    SingleInstance second("a", folder.string());
    ASSERT_EQ(second.Acquire(), SingleInstance::Role::Second);
    ASSERT_TRUE(second.Send("[open(\"/tmp/x.dbr\")]"));
    EXPECT_EQ(ReadAll(report[0]), "[open(\"/tmp/x.dbr\")]");
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(SingleInstanceTest, AnotherNameRunsApart)
{
    int report[2];
    const pid_t first = StartFirst("a", report);
    SingleInstance other("b", folder.string());
    EXPECT_EQ(other.Acquire(), SingleInstance::Role::First);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::close(report[0]);
}

TEST_F(SingleInstanceTest, LockOfAKilledInstanceIsRecovered)
{
    int report[2];
    const pid_t first = StartFirst("a", report);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::close(report[0]);
    // Its lock file and socket are still there.
    SingleInstance next("a", folder.string());
    EXPECT_TRUE(std::filesystem::exists(next.SocketPath()));
    ASSERT_EQ(next.Acquire(), SingleInstance::Role::First);
    // And it listens: a third instance reaches it.
    SingleInstance third("a", folder.string());
    ASSERT_EQ(third.Acquire(), SingleInstance::Role::Second);
    ASSERT_TRUE(third.Send("hello"));
    std::string message;
    EXPECT_TRUE(next.AcceptMessage(message));
    EXPECT_EQ(message, "hello");
}

TEST_F(SingleInstanceTest, SendWithoutAFirstInstanceFails)
{
    SingleInstance lonely("none", folder.string());
    EXPECT_FALSE(lonely.Send("x", 100));
}

TEST_F(SingleInstanceTest, AnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to run as root to become another user";
    SingleInstance first("a", folder.string());
    ASSERT_EQ(first.Acquire(), SingleInstance::Role::First);
    // Open the folder to everybody, so only the credentials check stands in the way.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    ::chmod(first.SocketPath().c_str(), 0777);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        SingleInstance intruder("a", folder.string());
        ::_exit(intruder.Send("[open(\"/tmp/evil.dbr\")]", 500) ? 0 : 1);
    }
    std::string message;
    pollfd wait{first.ListenDescriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 5000), 1);
    EXPECT_FALSE(first.AcceptMessage(message));
    EXPECT_TRUE(message.empty());
    ::waitpid(child, nullptr, 0);
}

}  // namespace
