/*
 * Keeps one interface pointer, never deleted here, that messages go through; while null, a message
 * is dropped.
 */
#include "workbench/WorkbenchUi.h"

namespace {
WorkbenchUi* g_ui = nullptr;
}

WorkbenchUi* CurrentWorkbenchUi()
{
    return g_ui;
}

void SetWorkbenchUi(WorkbenchUi* ui)
{
    g_ui = ui;
}

void ShowWorkbenchMessage(const std::string& text)
{
    if (g_ui)
        g_ui->ShowMessage(text, "", WorkbenchUi::Icon::Warning);
}
