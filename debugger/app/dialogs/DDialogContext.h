#pragma once
#include "debugger/app/panes/DPaneContext.h"

class DDialogMemory;

// What the dialog models ask of the frame they run in: the pane models' context, and a user's line
// (recorded as typed) and what the dialogs remember for the run.
// CMainFrame implements it; a dialog model never sees the frame itself.
class DDialogContext : public DPaneContext {
public:
    // A line the user gave through the dialog: recorded when `record`, then interpreted.
    virtual int UserCommand(const char* line, bool record) = 0;
    virtual DDialogMemory& DialogMemory() = 0;
};
