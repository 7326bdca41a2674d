#pragma once

class QDialog;
class QWidget;

// "Set File and Function Scope" over the current source manager, not yet shown (FILE, FUNCTION
// and SCOPE without arguments run it modally through the dialog registry).
QDialog* CreateScopeDialog(QWidget* parent);
