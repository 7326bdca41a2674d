#include "platform/EndRequests.h"

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// Only a hang guard: each request is answered as soon as the watching thread runs.
constexpr auto kHangGuard = std::chrono::seconds(30);

TEST(EndRequestWatcher, EachRequestReachesTheWatcherOnItsThreadWithItsSignal)
{
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<int> signals;
    bool onOwnThread = true;
    const pthread_t mainThread = pthread_self();
    {
        EndRequestWatcher watcher([&](int signalNumber) {
            std::lock_guard<std::mutex> guard(lock);
            signals.push_back(signalNumber);
            onOwnThread = onOwnThread && !pthread_equal(pthread_self(), mainThread);
            arrived.notify_all();
        });
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(signalNumber);
            // The watcher's thread writes the list under the lock, so it is read under it too.
            std::unique_lock<std::mutex> guard(lock);
            const size_t before = signals.size();
            ASSERT_EQ(::kill(::getpid(), signalNumber), 0);
            ASSERT_TRUE(arrived.wait_for(guard, kHangGuard, [&] { return signals.size() > before; }));
            EXPECT_EQ(signals.back(), signalNumber);
        }
    }
    EXPECT_TRUE(onOwnThread);
    EXPECT_EQ(signals.size(), 3u);
}

TEST(EndRequestWatcher, EndAsSignalledEndsTheProgramAsTheSignalWould)
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Blocked as a watcher leaves it, and still ended by it.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, signalNumber);
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            EndAsSignalled(signalNumber);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signalNumber);
    }
}

// True when `thread`'s mask (read on that thread) blocks none of the end signals.
bool BlocksNoEndSignal()
{
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        if (sigismember(&mask, signalNumber))
            return false;
    return true;
}

// The signals are taken without blocking them anywhere: no thread, and no program a thread starts,
// inherits them blocked.
TEST(EndRequestWatcher, BlocksNoSignalInAnyThread)
{
    EndRequestWatcher watcher([](int) {});
    EXPECT_TRUE(BlocksNoEndSignal());
    bool inThread = false;
    std::thread([&] { inThread = BlocksNoEndSignal(); }).join();
    EXPECT_TRUE(inThread);
}

// A wait for another program ends when this program is asked to end: the program is ended too.
TEST(EndRequestWatcher, AWaitForAProgramEndsOnARequestAndEndsTheProgram)
{
    std::mutex lock;
    std::condition_variable arrived;
    int requested = 0;
    EndRequestWatcher watcher([&](int signalNumber) {
        std::lock_guard<std::mutex> guard(lock);
        requested = signalNumber;
        arrived.notify_all();
    });
    EXPECT_EQ(EndRequestSignal(), 0);
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(std::vector<std::string>{"sleep", "100"}, error)) << error;
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(arrived.wait_for(guard, kHangGuard, [&] { return requested != 0; }));
    }
    EXPECT_EQ(EndRequestSignal(), SIGTERM);
    // Far shorter than the program's sleep, far longer than its end takes.
    EXPECT_TRUE(child.Wait({}, 60000));
    EXPECT_FALSE(child.IsRunning());
    EXPECT_FALSE(child.RequestEnd()) << "reaped";
}

TEST(EndRequestWatcher, ARequestIsForgottenWithItsWatcher)
{
    {
        std::mutex lock;
        std::condition_variable arrived;
        bool got = false;
        EndRequestWatcher watcher([&](int) {
            std::lock_guard<std::mutex> guard(lock);
            got = true;
            arrived.notify_all();
        });
        ASSERT_EQ(::kill(::getpid(), SIGHUP), 0);
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(arrived.wait_for(guard, kHangGuard, [&] { return got; }));
        EXPECT_EQ(EndRequestSignal(), SIGHUP);
    }
    EXPECT_EQ(EndRequestSignal(), 0);
}

}  // namespace
}  // namespace platform
