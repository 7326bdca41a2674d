#pragma once
#include <vector>

#include "debugger/core/ViewNotice.h"

// Notices of a changed document part (FrameUi::UpdateViews) held while commands run (and while a
// posted message such as a target's stop is handled), so that the window walks its panes once per
// command, stop or frame rather than once per line a command writes (a long DUMP writes
// thousands) or per part a stop refreshes. A held notice is kept once, where the first of its kind
// arrived.
class DViewNoticeBatch {
public:
    using Notice = ViewNotice;

    // The dispatcher starts and ends a command line (nested command-file lines included).
    void CommandStarted() { ++m_commandDepth; }
    void CommandFinished();
    bool InCommand() const { return m_commandDepth > 0; }

    // Holds `notice` while a command runs; false when none runs (the caller applies it at once).
    bool Hold(const Notice& notice);
    bool HasHeld() const { return !m_held.empty(); }
    // The held notices in arrival order; none are held afterwards.
    std::vector<Notice> TakeHeld();

private:
    int m_commandDepth = 0;
    std::vector<Notice> m_held;
};
