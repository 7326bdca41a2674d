#include "platform/EndRequests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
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

}  // namespace
}  // namespace platform
