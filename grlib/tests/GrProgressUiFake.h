#pragma once
#include "grlib/CLongOperation.h"

#include <functional>
#include <string>
#include <vector>

// Records what long operations show, and runs a scripted action inside the message pump (standing in
// for a Cancel press, a close request or a command typed while an operation runs).
class RecordingProgressUi : public GrProgressUi {
public:
    RecordingProgressUi() { CLongOperation::SetUi(this); }
    ~RecordingProgressUi() override { CLongOperation::SetUi(nullptr); }

    void ShowProgress() override;
    void HideProgress() override;
    void SetProgressCaption(std::string_view text) override;
    void SetProgressPercent(int percent) override;
    void PumpMessages() override;
    void SetWaitCursor(bool on) override;
    void PostCloseRequest() override;

    bool visible = false;
    bool waitCursor = false;
    std::string caption;
    int percent = -1;
    int showCount = 0;
    int hideCount = 0;
    int pumpCount = 0;
    int closeRequests = 0;
    std::vector<std::string> events;  // "show", "hide", "caption:<text>", "percent:<n>", "pump", "close"
    // Runs once per pump while set; the pump clears it first when `onPumpOnce` is true.
    std::function<void()> onPump;
    bool onPumpOnce = false;
};
