#pragma once
#include <memory>

#include "debugger/app/dialogs/DTargetCommDialogModel.h"

class CDebrixApp;
class CMainFrame;

// The Target Communications menu entry: the dialog over the application's current choice, and the
// change of interface its OK asks for.

// The dialog's model on `current`, listing the application's default interface first. Usable before
// the main frame exists (the first start asks for an interface before it makes the frame).
std::unique_ptr<DTargetCommDialogModel> MakeTargetCommDialog(CDebrixApp& app, const DCommChoice& current);

// The entry is enabled unless the interface refuses requests because the target runs.
bool TargetCommunicationsEnabled();

// Runs the dialog through the frame's windows; on OK the chosen interface replaces the one in use
// (the new one is made and installed before the old one is destroyed), is opened, and the debugger
// synchronises with the target (VERSION, REGISTER). Returns 0 when cancelled or done; -131 while the
// target runs (no dialog); otherwise the error of the change or of the open, already shown.
int RunTargetCommunications(CMainFrame& frame);
