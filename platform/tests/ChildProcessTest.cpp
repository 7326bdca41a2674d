// The programs we start find their signals as a program expects: none blocked, each handled the
// default way, whatever the starting program does with them.
#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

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

namespace {

// The state letter and the process group of `pid` from /proc; state 0 when it is gone.
std::pair<char, int> StateAndGroup(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat))
        return {0, 0};
    const size_t close = stat.rfind(')');
    char state = 0;
    int parent = 0;
    int group = 0;
    if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &group) != 3)
        return {0, 0};
    return {state, group};
}

bool IsRunningProcess(int pid)
{
    const char state = StateAndGroup(pid).first;
    return state != 0 && state != 'Z' && state != 'X';
}

// A program leads a group of its own, and what it leaves running there when it ends is ended with
// it, unless it is to outlive this program.
TEST(ChildProcess, WhatAProgramLeavesInItsGroupEndsWithIt)
{
    struct Case {
        const char* name;
        platform::ChildLifetime lifetime;
        bool leftRunning;
    };
    const Case cases[] = {
        {"ends with the program", platform::ChildLifetime::EndsWithProgram, false},
        {"outlives the program", platform::ChildLifetime::OutlivesProgram, true},
    };
    const std::string pidFile = "/tmp/child-group-" + std::to_string(::getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(pidFile.c_str());
        platform::ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(std::vector<std::string>{"/bin/sh", "-c",
                                                          "sleep 41.5 & echo $! > \"$0\"; echo $$ >> \"$0\"", pidFile},
                                error, c.lifetime))
            << error;
        ASSERT_TRUE(child.Wait({}, 60000));
        EXPECT_EQ(child.ExitCode(), 0);
        std::ifstream written(pidFile);
        int background = 0;
        int shell = 0;
        written >> background >> shell;
        ASSERT_GT(background, 1);
        EXPECT_EQ(shell, child.Pid());
        const std::pair<char, int> left = StateAndGroup(background);
        EXPECT_EQ(IsRunningProcess(background), c.leftRunning) << "state " << left.first;
        if (left.first != 0) {
            EXPECT_EQ(left.second, child.Pid()) << "the background program is in the program's group";
        }
        if (IsRunningProcess(background))
            ::kill(background, SIGKILL);
    }
    std::remove(pidFile.c_str());
}

}  // namespace
