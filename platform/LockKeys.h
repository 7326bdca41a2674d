#pragma once

namespace platform {

// Which lock keys are on.
struct LockKeyState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
    bool operator==(const LockKeyState&) const = default;
};

// Reads the lock keys' lights from the X server the environment names (DISPLAY). The X library
// is loaded when the reader is made, not linked, so programs run where there is none; a desktop
// that lets no program read the keys (Wayland alone, no display) makes the reader unavailable.
class LockKeyReader {
public:
    LockKeyReader();
    ~LockKeyReader();
    LockKeyReader(const LockKeyReader&) = delete;
    LockKeyReader& operator=(const LockKeyReader&) = delete;

    bool IsAvailable() const { return m_display != nullptr; }
    // False, `state` unchanged, when the reader is unavailable or the server does not answer.
    bool Read(LockKeyState& state) const;

private:
    void* m_library = nullptr;
    void* m_display = nullptr;
    int (*m_readIndicators)(void* display, unsigned deviceSpec, unsigned* state) = nullptr;
    int (*m_closeDisplay)(void* display) = nullptr;
};

}  // namespace platform
