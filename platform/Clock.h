#pragma once
#include <cstdint>

namespace platform {

// Time as the command language sees it: a millisecond tick and a sleep.
// Commands take a Clock& so that tests of timed commands never really wait.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; only differences mean anything.
    virtual uint64_t TickMs() = 0;
    virtual void SleepMs(uint32_t delayMs) = 0;
};

// The steady system clock and a real sleep.
class SystemClock : public Clock {
public:
    uint64_t TickMs() override;
    void SleepMs(uint32_t delayMs) override;
};

// One shared instance for programs that do not inject their own.
Clock& TheSystemClock();

}  // namespace platform
