#pragma once
#include <string>

// The two modal questions every window asks: a message box with the error icon and an OK
// button, and a question with Yes and No. The Qt side shows real boxes; tests answer through a
// recording implementation, so no test ever waits on a box.
class GrMessageUi {
public:
    virtual ~GrMessageUi() = default;
    virtual void ErrorMessage(const std::string& text) = 0;
    // True for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
};
