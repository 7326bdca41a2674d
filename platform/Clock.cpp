/*
 * Reads ticks from the steady clock, which never runs backwards, and sleeps the calling thread.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

uint64_t SystemClock::TickMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::SleepMs(uint32_t delayMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
}

Clock& TheSystemClock()
{
    // Built on the first call, once even when threads race.
    static SystemClock clock;
    return clock;
}

}  // namespace platform
