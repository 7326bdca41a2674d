// The programs we start find their signals as a program expects: none blocked, each handled the
// default way, whatever the starting program does with them.
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

extern char** environ;

namespace {

// The "SigBlk" and "SigIgn" lines of /proc/<pid>/status.
std::string BlockedAndIgnored(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string lines;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
            lines += line + "\n";
    return lines;
}

constexpr const char* kNoneBlockedOrIgnored = "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n";

extern "C" void IgnoreSignal(int) {}

// Blocks, ignores and handles a few signals in the calling thread, as a program may before it
// starts another; puts them back when it goes.
class SignalsOfAStarter {
public:
    SignalsOfAStarter()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
            sigaddset(&blocked, signalNumber);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_mask);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_pipe);
        sigaction(SIGQUIT, &ignore, &m_quit);
        struct sigaction handle {};
        handle.sa_handler = IgnoreSignal;
        sigaction(SIGUSR2, &handle, &m_user2);
    }
    ~SignalsOfAStarter()
    {
        sigaction(SIGPIPE, &m_pipe, nullptr);
        sigaction(SIGQUIT, &m_quit, nullptr);
        sigaction(SIGUSR2, &m_user2, nullptr);
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }

private:
    sigset_t m_mask;
    struct sigaction m_pipe {};
    struct sigaction m_quit {};
    struct sigaction m_user2 {};
};

TEST(ChildProcess, AProgramStartsWithNoSignalBlockedOrIgnored)
{
    platform::ChildProcess child;
    {
        SignalsOfAStarter starter;
        std::string error;
        ASSERT_TRUE(child.Start(std::vector<std::string>{"sleep", "60"}, error)) << error;
    }
    // The start returns once the program runs in the child.
    EXPECT_EQ(BlockedAndIgnored(std::to_string(child.Pid())), kNoneBlockedOrIgnored);
    EXPECT_TRUE(child.RequestEnd());
    EXPECT_TRUE(child.Wait({}, 60000));
}

// What a caller that spawns a program itself (to send its output to a file, say) spawns it with.
TEST(ChildProcess, SpawnAttributesStartAProgramWithNoSignalBlockedOrIgnored)
{
    pid_t pid = 0;
    {
        SignalsOfAStarter starter;
        const platform::ProgramSpawnAttributes attributes;
        char sleep[] = "sleep";
        char sixty[] = "60";
        char* argv[] = {sleep, sixty, nullptr};
        ASSERT_EQ(::posix_spawnp(&pid, "sleep", nullptr, attributes.Get(), argv, environ), 0);
    }
    EXPECT_EQ(BlockedAndIgnored(std::to_string(pid)), kNoneBlockedOrIgnored);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
}

// What a child started by fork (a window toolkit's process, say) calls before it starts the program.
TEST(ChildProcess, ResettingTheSignalsForAProgramLeavesNoneBlockedIgnoredOrHandled)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SignalsOfAStarter starter;
        platform::ResetSignalsForProgram();
        struct sigaction user2 {};
        sigaction(SIGUSR2, nullptr, &user2);
        const bool ok = BlockedAndIgnored("self") == kNoneBlockedOrIgnored && user2.sa_handler == SIG_DFL;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
