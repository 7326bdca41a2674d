#include "platform/EndRequests.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The groups to end with the program; 0 marks a free place. Read by the signal handler, hence
// lock-free atomics.
constexpr int kProgramGroupCount = 64;
std::atomic<int> g_programGroups[kProgramGroupCount];

// The handler's way to the watching thread: it writes each request's signal number as one byte.
// Both ends are made once, before the handler can use them, and never closed.
int g_requestPipe[2] = {-1, -1};
// True while a watcher is there: requests go to the watching thread instead of ending the program.
std::atomic<bool> g_watching{false};
// The first request the current watcher got; 0: none.
std::atomic<int> g_requestSignal{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler uses these");

// Guarded by s_lock: the watching thread calls the watcher under it, so a watcher that goes waits
// for a call in progress.
std::mutex s_lock;
std::function<void(int)> s_watcher;

// Async-signal-safe: kill and nanosleep only.
void EndProgramGroups() noexcept
{
    bool any = false;
    for (std::atomic<int>& group : g_programGroups) {
        const int id = group.load();
        if (id > 1) {
            ::kill(-id, SIGTERM);
            any = true;
        }
    }
    if (!any)
        return;
    timespec pause{0, 100 * 1000 * 1000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    for (std::atomic<int>& group : g_programGroups)
        if (const int id = group.load(); id > 1)
            ::kill(-id, SIGKILL);
}

extern "C" void TakeEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (signalNumber != SIGQUIT && g_watching.load()) {
        int none = 0;
        g_requestSignal.compare_exchange_strong(none, signalNumber);
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe holds requests enough already.
        static_cast<void>(::write(g_requestPipe[1], &byte, 1));
        errno = savedErrno;
        return;
    }
    EndAsSignalled(signalNumber);
}

void WatchRequests()
{
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(g_requestPipe[0], &byte, 1);
        if (got != 1)
            continue;  // interrupted
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_watcher)
            EndAsSignalled(byte);
        s_watcher(byte);
    }
}

// The handler for every end signal still at its default, once.
void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signalNumber : kEndSignals) {
            struct sigaction current {};
            if (::sigaction(signalNumber, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
                current.sa_handler != SIG_DFL)
                continue;
            struct sigaction taking {};
            taking.sa_handler = TakeEndSignal;
            sigemptyset(&taking.sa_mask);
            // A system call the signal interrupts goes on where it can, as it would without the handler.
            taking.sa_flags = SA_RESTART;
            ::sigaction(signalNumber, &taking, nullptr);
        }
    });
}

// The pipe and the watching thread, once; the thread lives as long as the program.
void StartWatchingThread()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (::pipe2(g_requestPipe, O_CLOEXEC) != 0)
            return;
        ::fcntl(g_requestPipe[1], F_SETFL, ::fcntl(g_requestPipe[1], F_GETFL) | O_NONBLOCK);
        std::thread(WatchRequests).detach();
    });
}

}  // namespace

void UnblockEndSignals() noexcept
{
    sigset_t taken;
    sigemptyset(&taken);
    for (int signalNumber : kEndSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 &&
            ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_IGN))
            sigaddset(&taken, signalNumber);
    }
    pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
}

EndRequestWatcher::EndRequestWatcher(std::function<void(int signalNumber)> requested)
{
    StartWatchingThread();
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_watcher = std::move(requested);
        g_requestSignal.store(0);
        // Without the pipe a request ends the program, as it would with no watcher.
        g_watching.store(g_requestPipe[1] >= 0);
    }
    InstallHandler();
    UnblockEndSignals();
}

EndRequestWatcher::~EndRequestWatcher()
{
    std::lock_guard<std::mutex> lock(s_lock);
    g_watching.store(false);
    g_requestSignal.store(0);
    s_watcher = nullptr;
}

int EndRequestSignal() noexcept
{
    return g_requestSignal.load();
}

void EndAsSignalled(int signalNumber) noexcept
{
    EndProgramGroups();
    ::signal(signalNumber, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signalNumber);
    // Only a signal whose default is to go on gets here.
    _exit(128 + signalNumber);
}

bool EndGroupWithProgram(int groupId)
{
    if (groupId <= 1)
        return false;
    InstallHandler();
    for (std::atomic<int>& group : g_programGroups) {
        int free = 0;
        if (group.compare_exchange_strong(free, groupId))
            return true;
    }
    return false;
}

void ForgetGroupAtProgramEnd(int groupId)
{
    for (std::atomic<int>& group : g_programGroups) {
        int expected = groupId;
        group.compare_exchange_strong(expected, 0);
    }
}

}  // namespace platform
