#include "debugger/app/WatchCommand.h"

#include "debugger/app/CMainFrame.h"
#include "debugger/core/DParser.h"
#include "grlib/GrErrors.h"

int CmdWatch(CMainFrame& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    // No command can add a watch yet, so the watch set is always empty: refreshing it and deleting
    // all of it succeed with nothing to do. LASTFILELOADED issues WATCH - whenever a new program is
    // loaded, so this form must succeed even on a frame without windows.
    if (parser.IsEmpty() || parser.PeekChar() == '-')
        return 0;
    return GrError::NotSupported;
}
