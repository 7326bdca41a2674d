#pragma once
#include <functional>

namespace platform {

// Requests from outside to end the program: Ctrl+C in its terminal (SIGINT), SIGTERM and a hang-up
// (SIGHUP); SIGQUIT too where process groups are to end with the program. One signal handler takes
// them all, installed the first time a watcher is made or a group registered (below), for the
// signals whose handling the program left at the default (one it ignores stays ignored). No signal
// is blocked for it, so no thread and no program started from one inherits a blocked signal.
//
// The handler does only what is safe in a handler. With a watcher there, a request (INT, TERM or
// HUP) is handed to the one thread that watches, which calls the watcher; otherwise, and for
// SIGQUIT, the program ends at once as the signal asks (EndAsSignalled).
class EndRequestWatcher {
public:
    // `requested` runs on the watching thread with the signal's number, once per signal, until the
    // watcher is gone. It must not make or destroy a watcher, and must never wait for something the
    // program's other threads may hold while they wait themselves (a stream's lock, say): a thread
    // blocked in a write would keep every later request from being taken.
    explicit EndRequestWatcher(std::function<void(int signalNumber)> requested);
    ~EndRequestWatcher();
    EndRequestWatcher(const EndRequestWatcher&) = delete;
    EndRequestWatcher& operator=(const EndRequestWatcher&) = delete;
};

// Unblocks, in the calling thread, each end signal this program takes: those whose handling is not
// to ignore them (one ignored stays ignored, and blocked as it was). A program started with them
// blocked (by a parent that blocked them around its fork) would otherwise take no request until it
// ends. Meant for the start of main, before any thread is made, so every thread inherits the mask;
// a watcher does it for the thread that makes it.
void UnblockEndSignals() noexcept;

// The signal of the first request that reached the watcher there is now; 0 while none did, or
// while there is no watcher. Any thread. Waits for other programs end on it (ChildProcess::Wait).
int EndRequestSignal() noexcept;

// Ends the program as the signal does by default, so that its parent (a shell) sees it ended by that
// signal; the process groups registered below are ended first. Async-signal-safe.
[[noreturn]] void EndAsSignalled(int signalNumber) noexcept;

// Process groups that must not outlive the program (ProcessGroup.h says why): when the program ends
// through EndAsSignalled, by a request with no watcher there included, each is sent SIGTERM and, a
// tenth of a second later, SIGKILL. At most 64 at once; false when no place is left or the id is
// not a group's (0, 1 and negative ids name other processes).
bool EndGroupWithProgram(int groupId);
void ForgetGroupAtProgramEnd(int groupId);

}  // namespace platform
