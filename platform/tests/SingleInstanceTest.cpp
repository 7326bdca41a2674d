// One instance per name, with real processes: children take the lock, are killed, and send.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"

namespace {

using platform::SingleInstance;

// Waits (at most `timeoutMs`) until a descriptor of `instance` is readable and takes the messages,
// as the first instance's window does; empty when none came in time.
std::vector<std::string> WaitForMessages(SingleInstance& instance, int timeoutMs)
{
    for (int waitedMs = 0; waitedMs < timeoutMs; waitedMs += 10) {
        std::vector<pollfd> watched;
        for (const int descriptor : instance.WatchedDescriptors())
            watched.push_back({descriptor, POLLIN, 0});
        ::poll(watched.data(), watched.size(), 10);
        std::vector<std::string> messages = instance.TakeMessages();
        if (!messages.empty())
            return messages;
    }
    return {};
}

// A connection to the first instance's socket that sends what it is given and stays open.
int Connect(const SingleInstance& instance)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, instance.SocketPath().c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return socket;
}

// Sends `message` from `sender` on a thread of its own while this thread takes what `first`
// receives, as two programs would: the sender waits for the first to take its message.
std::pair<SingleInstance::Handed, std::vector<std::string>> SendBeside(SingleInstance& sender, const std::string& message,
                                                                      SingleInstance& first)
{
    auto sent = std::async(std::launch::async, [&] { return sender.Send(message); });
    std::vector<std::string> messages = WaitForMessages(first, 60000);
    return {sent.get(), messages};
}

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
            const std::vector<std::string> messages = WaitForMessages(instance, 5000);
            if (messages.empty())
                ::_exit(3);
            (void)!::write(reportPipe[1], messages[0].data(), messages[0].size());
            ::_exit(0);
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
    ASSERT_EQ(second.Send("[open(\"/tmp/x.dbr\")]"), SingleInstance::Handed::Taken);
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
    const auto [handed, messages] = SendBeside(third, "hello", next);
    EXPECT_EQ(handed, SingleInstance::Handed::Taken);
    EXPECT_EQ(messages, std::vector<std::string>{"hello"});
}

TEST_F(SingleInstanceTest, ConnectionsThatSendNothingHoldUpNoOtherSender)
{
    SingleInstance first("a", folder.string());
    ASSERT_EQ(first.Acquire(), SingleInstance::Role::First);
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i)
        idle.push_back(Connect(first));
    // One that has sent half a message and waits.
    const int halfway = Connect(first);
    ASSERT_EQ(::send(halfway, "[open(", 6, MSG_NOSIGNAL), 6);
    // Taking never waits for them: nothing is complete yet.
    EXPECT_TRUE(first.TakeMessages().empty());
    EXPECT_EQ(first.WatchedDescriptors().size(), 22u);
    SingleInstance second("a", folder.string());
    const auto [handed, messages] = SendBeside(second, "[go]", first);
    EXPECT_EQ(handed, SingleInstance::Handed::Taken);
    EXPECT_EQ(messages, std::vector<std::string>{"[go]"});
    // The half message completes when its sender finishes.
    ASSERT_EQ(::send(halfway, "\"x\")]", 5, MSG_NOSIGNAL), 5);
    ::close(halfway);
    EXPECT_EQ(WaitForMessages(first, 5000), std::vector<std::string>{"[open(\"x\")]"});
    for (const int socket : idle)
        ::close(socket);
}

TEST_F(SingleInstanceTest, AMessageOfTheMaximumSizeIsTakenAndALongerOneRefused)
{
    SingleInstance first("a", folder.string());
    ASSERT_EQ(first.Acquire(), SingleInstance::Role::First);
    struct Case {
        const char* name;
        size_t bytes;
        bool taken;
    };
    const Case cases[] = {
        {"the maximum", SingleInstance::kMaxMessageBytes, true},
        {"one byte more", SingleInstance::kMaxMessageBytes + 1, false},
        {"one byte", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message(c.bytes, 'm');
        // The sender in a child: a message this long does not fit the socket's buffer at once.
        const pid_t child = ::fork();
        if (child == 0) {
            SingleInstance second("a", folder.string());
            ::_exit(second.Send(message) == SingleInstance::Handed::Taken ? 0 : 1);
        }
        const std::vector<std::string> messages = WaitForMessages(first, c.taken ? 60000 : 300);
        EXPECT_EQ(messages.size(), c.taken ? 1u : 0u);
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].size(), c.bytes);
        }
        // The sender knows whether its message was taken.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.taken ? 0 : 1);
        EXPECT_TRUE(first.WatchedDescriptors().size() == 1u);
    }
}

TEST_F(SingleInstanceTest, SendWithoutAFirstInstanceFails)
{
    SingleInstance lonely("none", folder.string());
    EXPECT_EQ(lonely.Send("x", 100), SingleInstance::Handed::NotReached);
}

// A first instance that reads a message and drops it, or one that is sent more than it takes, is
// never taken for having received it.
TEST_F(SingleInstanceTest, AMessageTheFirstDropsIsNotReportedAsHandedOver)
{
    SingleInstance second("a", folder.string());
    // A listener in the first's place that reads everything and closes without a word.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, second.SocketPath().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    auto dropped = std::async(std::launch::async, [listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        char buffer[4096];
        size_t total = 0;
        ssize_t got;
        while ((got = ::read(connection, buffer, sizeof buffer)) > 0)
            total += static_cast<size_t>(got);
        ::close(connection);
        return total;
    });
    const std::string message(100000, 'm');
    EXPECT_EQ(second.Send(message), SingleInstance::Handed::Refused);
    EXPECT_EQ(dropped.get(), message.size());
    ::close(listener);
    // Longer than a first instance takes: not sent at all.
    EXPECT_EQ(second.Send(std::string(SingleInstance::kMaxMessageBytes + 1, 'm')), SingleInstance::Handed::Refused);
}

// A first instance that takes nothing (its window thread busy, or the program stopped with Ctrl+Z)
// never keeps a second one waiting beyond the time it gives the first to answer: the message, too
// long for the socket's buffer or not, is refused then. The first never reads, so no timing decides
// the outcome; the bound only keeps the test short.
TEST_F(SingleInstanceTest, AFirstThatNeverReadsRefusesTheMessageWithinTheBound)
{
    constexpr int kAnswerBoundMs = 200;
    struct Case {
        const char* name;
        bool stopped;  // the first is a process stopped with SIGSTOP, else an instance here that never reads
        size_t bytes;
    };
    const Case cases[] = {
        {"never reads, 100 KB", false, 100 * 1000},
        {"never reads, 1 MB", false, 1000 * 1000},
        {"stopped, 100 KB", true, 100 * 1000},
        {"stopped, 1 MB", true, 1000 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("idle-") + (c.stopped ? "s" : "r") + std::to_string(c.bytes);
        SingleInstance idle(name, folder.string());
        pid_t child = -1;
        if (c.stopped) {
            int report[2];
            ASSERT_EQ(::pipe(report), 0);
            child = ::fork();
            if (child == 0) {
                ::close(report[0]);
                SingleInstance first(name, folder.string());
                const char role = first.Acquire() == SingleInstance::Role::First ? 'F' : 'x';
                (void)!::write(report[1], &role, 1);
                for (;;)
                    ::pause();
            }
            ::close(report[1]);
            char role = 0;
            EXPECT_EQ(::read(report[0], &role, 1), 1);
            ::close(report[0]);
            ASSERT_EQ(role, 'F');
            ASSERT_EQ(::kill(child, SIGSTOP), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status));
        } else {
            ASSERT_EQ(idle.Acquire(), SingleInstance::Role::First);
        }
        SingleInstance second(name, folder.string());
        ASSERT_EQ(second.Acquire(), SingleInstance::Role::Second);
        const std::string message(c.bytes, 'm');
        auto handed = std::async(std::launch::async, [&] { return second.Send(message, 1500, kAnswerBoundMs); });
        // Only a hang guard: when the send waits on regardless, the first goes away so it ends.
        const bool ended = handed.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        if (c.stopped) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        } else {
            idle.Release();
        }
        const SingleInstance::Handed result = handed.get();
        EXPECT_TRUE(ended) << "the send waited for a first that never reads";
        EXPECT_EQ(result, SingleInstance::Handed::Refused);
    }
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
        ::_exit(intruder.Send("[open(\"/tmp/evil.dbr\")]", 500) == SingleInstance::Handed::Taken ? 0 : 1);
    }
    EXPECT_TRUE(WaitForMessages(first, 1000).empty());
    ::waitpid(child, nullptr, 0);
}

}  // namespace
