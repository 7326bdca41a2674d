#include "platform/ProcessGroup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Starts `/bin/sh -c script` as the leader of its own group; the group id is the shell's pid.
pid_t StartShellGroup(const char* script)
{
    const pid_t pid = fork();
    if (pid == 0) {
        platform::BecomeProcessGroupLeader();
        execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool WaitForMembers(int groupId, std::size_t count)
{
    // Only a guard against a hang: a loaded machine may take long to start the shell's children.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (platform::LiveProcessGroupMembers(groupId).size() < count) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(ProcessGroup, EndingTheGroupEndsTheShellsChildrenToo)
{
    struct Case {
        const char* name;
        const char* script;
        bool needsKill;  // SIGTERM alone does not end it
    };
    const Case cases[] = {
        {"a background and a foreground child", "sleep 30 & sleep 30; wait", false},
        {"a shell and children that ignore SIGTERM", "trap '' TERM; sleep 30 & sleep 30; wait", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t shell = StartShellGroup(c.script);
        ASSERT_GT(shell, 0);
        // The shell and its two sleeps.
        ASSERT_TRUE(WaitForMembers(shell, 3));
        EXPECT_EQ(getpgid(shell), shell);

        // A group that SIGTERM ends gets a grace far longer than it needs, however slow the machine;
        // one that ignores it gets a short one, which it always outlasts.
        const auto grace = c.needsKill ? std::chrono::milliseconds(300) : std::chrono::milliseconds(60s);
        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(platform::EndProcessGroup(shell, grace));
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_EQ(took >= grace, c.needsKill);
        EXPECT_TRUE(platform::LiveProcessGroupMembers(shell).empty());
        EXPECT_FALSE(platform::ProcessGroupExists(shell));

        int status = 0;
        ASSERT_EQ(waitpid(shell, &status, 0), shell);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.needsKill ? SIGKILL : SIGTERM);
    }
}

TEST(ProcessGroup, AGroupThatIsGoneOrInvalidIsNotSignalled)
{
    const pid_t shell = StartShellGroup("exit 0");
    ASSERT_GT(shell, 0);
    int status = 0;
    ASSERT_EQ(waitpid(shell, &status, 0), shell);
    EXPECT_FALSE(platform::ProcessGroupExists(shell));
    EXPECT_FALSE(platform::RequestProcessGroupEnd(shell));
    EXPECT_TRUE(platform::EndProcessGroup(shell, 10ms));
    // 0 is our own group, 1 init's and -1 everything we may signal: never sent.
    for (int refused : {0, 1, -1})
        EXPECT_FALSE(platform::KillProcessGroup(refused)) << refused;
}

// A program ended by a signal ends the groups it registered: here a child process that started a
// tool group, registered it and waits to be killed. The same when the program watches for end
// requests itself and ends as the signal asks: one way of taking the signals serves both.
TEST(ProcessGroup, AProgramEndedBySIGTERMEndsTheGroupsItRegistered)
{
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "the program watches for end requests" : "no watcher");
        int ids[2];
        ASSERT_EQ(pipe(ids), 0);
        const pid_t program = fork();
        if (program == 0) {
            close(ids[0]);
            const pid_t tool = StartShellGroup("sleep 30 & sleep 30; wait");
            platform::EndGroupWithProgram(tool);
            if (watching)
                static platform::EndRequestWatcher watcher([](int signalNumber) { platform::EndAsSignalled(signalNumber); });
            [[maybe_unused]] const ssize_t written = write(ids[1], &tool, sizeof tool);
            for (;;)
                pause();
        }
        close(ids[1]);
        pid_t tool = 0;
        ASSERT_EQ(read(ids[0], &tool, sizeof tool), static_cast<ssize_t>(sizeof tool));
        close(ids[0]);
        ASSERT_TRUE(WaitForMembers(tool, 3));

        ASSERT_EQ(kill(program, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 60s;  // a hang guard
        while (platform::ProcessGroupExists(tool) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(platform::LiveProcessGroupMembers(tool).empty());
        if (!platform::LiveProcessGroupMembers(tool).empty())
            platform::KillProcessGroup(tool);
    }
}

TEST(ProcessGroup, OnlyGroupsOfTheirOwnAreRegistered)
{
    // 0 and 1 would make the handler signal our own group or init's.
    EXPECT_FALSE(platform::EndGroupWithProgram(0));
    EXPECT_FALSE(platform::EndGroupWithProgram(1));
}

}  // namespace
