/*
 * Keeps the latest state, counts and one ordered event list for progress calls, so tests can check
 * results and call order; the wait cursor is kept as state only.
 */
#include "GrProgressUiFake.h"

void RecordingProgressUi::ShowProgress()
{
    visible = true;
    ++showCount;
    events.push_back("show");
}

void RecordingProgressUi::HideProgress()
{
    visible = false;
    ++hideCount;
    events.push_back("hide");
}

void RecordingProgressUi::SetProgressCaption(std::string_view text)
{
    caption = text;
    events.push_back("caption:" + caption);
}

void RecordingProgressUi::SetProgressPercent(int value)
{
    percent = value;
    events.push_back("percent:" + std::to_string(value));
}

void RecordingProgressUi::PumpMessages()
{
    ++pumpCount;
    events.push_back("pump");
    if (!onPump)
        return;
    // The copy stays valid when onPump is cleared here or replaced by the action itself while it
    // runs.
    std::function<void()> action = onPump;
    if (onPumpOnce)
        onPump = nullptr;
    action();
}

void RecordingProgressUi::SetWaitCursor(bool on)
{
    waitCursor = on;
}

void RecordingProgressUi::PostCloseRequest()
{
    ++closeRequests;
    events.push_back("close");
}
