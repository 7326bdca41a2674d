// Timing commands: DELAY, WAIT, TIME. They sleep and read time only through the frame's clock.
#include <algorithm>
#include <cstdio>

#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/DCommandContext.h"
#include "platform/Clock.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

constexpr int kLongestDelayMs = 60000;
// WAIT sleeps in steps of this many ms, so that Cancel is seen between them.
constexpr int kWaitStepMs = 500;

}  // namespace

int CmdDelay(DCommandContext& frame)
{
    int delayMs = 0;
    if (int rc = frame.CommandParser().GetInteger(&delayMs, 10); rc < 0)
        return rc;
    // A negative delay would become weeks as an unsigned sleep.
    if (delayMs < 0 || delayMs > kLongestDelayMs)
        return GrError::ValueTooLarge;
    frame.SetDelay(static_cast<uint32_t>(delayMs));
    return 0;
}

int CmdWait(DCommandContext& frame)
{
    int waitMs = 0;
    if (int rc = frame.CommandParser().GetInteger(&waitMs, 10); rc < 0)
        return rc;
    if (waitMs < 0)
        return GrError::NegativeValue;
    if (waitMs == 0)
        return 0;
    CLongOperation progress(StrId::Wait, waitMs);
    for (int position = 0; position < waitMs; position += kWaitStepMs) {
        // The last step sleeps only what is left, so WAIT 700 waits 700 ms.
        frame.Clock().SleepMs(static_cast<uint32_t>(std::min(kWaitStepMs, waitMs - position)));
        if (!progress.SetPos(position))
            break;  // cancelled: still a success
    }
    return 0;
}

int CmdTime(DCommandContext& frame)
{
    const uint64_t now = frame.Clock().TickMs();
    uint64_t& last = frame.LastTimeTick();
    const uint64_t elapsedMs = last == 0 ? 0 : now - last;
    last = now;
    char text[64];
    std::snprintf(text, sizeof text, "Elapsed time %llu.%03u seconds. ",
                  static_cast<unsigned long long>(elapsedMs / 1000), static_cast<unsigned>(elapsedMs % 1000));
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Append(std::string(text) + frame.CommandParser().String());
    frame.UpdateViews(ViewNotice::Text(data, true));
    return 0;
}
