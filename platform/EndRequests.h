#pragma once
#include <functional>

namespace platform {

// Requests from outside to end the program: Ctrl+C in its terminal (SIGINT), SIGTERM and a hang-up
// (SIGHUP). They are taken by a thread of their own instead of a signal handler, so the program's
// answer may take locks and allocate, and it can write out what it holds before it ends.
//
// The first watcher blocks the three signals in the calling thread, and so in every thread started
// from it afterwards (make it before the program starts any thread), and starts the one thread that
// takes them. That thread lives as long as the program: a request that comes while no watcher is
// there ends the program at once, as it would have without one.
class EndRequestWatcher {
public:
    // `requested` runs on the watching thread with the signal's number, once per signal, until the
    // watcher is gone. It must not make or destroy a watcher.
    explicit EndRequestWatcher(std::function<void(int signalNumber)> requested);
    ~EndRequestWatcher();
    EndRequestWatcher(const EndRequestWatcher&) = delete;
    EndRequestWatcher& operator=(const EndRequestWatcher&) = delete;
};

// Ends the program as the signal does by default, so that its parent (a shell) sees it ended by that
// signal. Async-signal-safe.
[[noreturn]] void EndAsSignalled(int signalNumber) noexcept;

}  // namespace platform
