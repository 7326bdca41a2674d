#include "platform/EndRequests.h"

#include <mutex>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Guarded by s_lock: the watching thread calls the handler under it, so a watcher that goes waits for
// a call in progress.
std::mutex s_lock;
std::function<void(int)> s_handler;
bool s_threadStarted = false;

sigset_t EndSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : kEndSignals)
        sigaddset(&set, signalNumber);
    return set;
}

void WatchEndSignals(sigset_t set)
{
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&set, &signalNumber) != 0)
            continue;
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_handler)
            EndAsSignalled(signalNumber);
        s_handler(signalNumber);
    }
}

}  // namespace

EndRequestWatcher::EndRequestWatcher(std::function<void(int signalNumber)> requested)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_handler = std::move(requested);
    if (s_threadStarted)
        return;
    const sigset_t set = EndSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WatchEndSignals, set).detach();
    s_threadStarted = true;
}

EndRequestWatcher::~EndRequestWatcher()
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_handler = nullptr;
}

void EndAsSignalled(int signalNumber) noexcept
{
    ::signal(signalNumber, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signalNumber);
    // Only a signal whose default is to go on gets here.
    _exit(128 + signalNumber);
}

}  // namespace platform
