/*
 * Keeps one process-wide pointer to the installed dialogs; replacing it deletes nothing.
 */
#include "debugger/app/RunDialogs.h"

namespace {
RunDialogs* s_runDialogs = nullptr;
}

RunDialogs* CurrentRunDialogs()
{
    return s_runDialogs;
}

void SetCurrentRunDialogs(RunDialogs* dialogs)
{
    s_runDialogs = dialogs;
}
