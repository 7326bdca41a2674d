#pragma once
#include <vector>

// Notices of a changed document part (FrameUi::UpdateViews) held while commands run, so that the
// window refreshes a pane once per frame or per command rather than once per line a command
// writes (a long DUMP writes thousands). A held notice is kept once, where the first of its kind
// arrived; a notice that is not held is applied after the held ones, so panes see notices in order.
class DViewNoticeBatch {
public:
    struct Notice {
        int hint;
        const void* changed;
        bool operator==(const Notice&) const = default;
    };

    // The dispatcher starts and ends a command line (nested command-file lines included).
    void CommandStarted() { ++m_commandDepth; }
    void CommandFinished();
    bool InCommand() const { return m_commandDepth > 0; }

    // Holds `notice` while a command runs; false when none runs (the caller applies it at once).
    // The caller offers only notices that may wait: new text in a store, not a part that may be gone
    // by the time the held notices are applied.
    bool Hold(const Notice& notice);
    bool HasHeld() const { return !m_held.empty(); }
    // The held notices in arrival order; none are held afterwards.
    std::vector<Notice> TakeHeld();

private:
    int m_commandDepth = 0;
    std::vector<Notice> m_held;
};
