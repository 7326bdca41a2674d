#pragma once

#include "debugger/app/frame/DMenuTable.h"

class CMainFrame;

// The frame's half of a menu row's route: the dialog a Dialog row names, opened through
// FrameUi::RunDialog (the windows' one registry of dialogs, the same way a command given without
// arguments opens its dialog). Command rows go to the interpreter and Window rows to the window.
namespace debrix_menu {

// Whether the row's route can run in this frame: a Dialog row needs a window registered for its
// dialog (and Change Register a register model); the other rows always can.
bool HasRoute(CMainFrame& frame, const Row& row);

// Opens the dialog of a Dialog row; its OK issues the row's command with the entry. 0 whatever the
// user chose, as the commands that open a dialog return; nothing for the other rows.
int RunDialogRoute(CMainFrame& frame, const Row& row);

}  // namespace debrix_menu
