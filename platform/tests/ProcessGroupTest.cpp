#include "platform/ProcessGroup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const auto deadline = std::chrono::steady_clock::now() + 5s;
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

        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(platform::EndProcessGroup(shell, 300ms));
        const auto took = std::chrono::steady_clock::now() - before;
        EXPECT_EQ(took >= 300ms, c.needsKill);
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

}  // namespace
