/*
 * Looks up three X functions at run time, opens one display connection in the constructor and
 * keeps it for the reader's life. Read asks the server afresh on each call and splits the returned
 * mask into the three flags.
 */
#include "platform/LockKeys.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform {

namespace {

// From the X keyboard extension: the core keyboard's device, and the indicator bits the standard
// keymaps give the three lock keys.
constexpr unsigned kUseCoreKeyboard = 0x0100;
constexpr unsigned kCapsLockLight = 1u << 0;
constexpr unsigned kNumLockLight = 1u << 1;
constexpr unsigned kScrollLockLight = 1u << 2;
constexpr int kSuccess = 0;

}  // namespace

LockKeyReader::LockKeyReader()
{
    const char* displayName = std::getenv("DISPLAY");
    if (displayName == nullptr || *displayName == '\0')
        return;
    m_library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (m_library == nullptr)
        return;
    auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(m_library, "XOpenDisplay"));
    m_readIndicators = reinterpret_cast<int (*)(void*, unsigned, unsigned*)>(dlsym(m_library, "XkbGetIndicatorState"));
    m_closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(m_library, "XCloseDisplay"));
    // A display is opened only when all three functions were found, so a non-null m_display also
    // means that both stored pointers can be called.
    if (openDisplay && m_readIndicators && m_closeDisplay)
        m_display = openDisplay(displayName);
}

LockKeyReader::~LockKeyReader()
{
    // The display goes first: m_closeDisplay points into the library that is unloaded next.
    if (m_display)
        m_closeDisplay(m_display);
    if (m_library)
        dlclose(m_library);
}

bool LockKeyReader::Read(LockKeyState& state) const
{
    unsigned lights = 0;
    if (m_display == nullptr || m_readIndicators(m_display, kUseCoreKeyboard, &lights) != kSuccess)
        return false;
    // A mask of 3, for example, means caps lock and num lock on, scroll lock off.
    state.capsLock = (lights & kCapsLockLight) != 0;
    state.numLock = (lights & kNumLockLight) != 0;
    state.scrollLock = (lights & kScrollLockLight) != 0;
    return true;
}

}  // namespace platform
