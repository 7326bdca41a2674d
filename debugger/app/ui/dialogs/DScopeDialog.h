#pragma once

class DebuggerWindow;
class QDialog;

// "Set File and Function Scope" over the current source manager, not yet shown (FILE, FUNCTION
// and SCOPE without arguments run it modally through the dialog registry).
// Its column layout is the run's, in the dialogs' memory.
QDialog* CreateScopeDialog(DebuggerWindow& window);
