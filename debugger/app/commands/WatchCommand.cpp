#include "debugger/app/commands/WatchCommand.h"

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/DParser.h"
#include "grlib/GrErrors.h"

// WATCH: refresh (no argument), delete all ("-" alone), or add a watch. The watch pane is found
// through the document; a frame without one (no window, no in-memory pane) has no watches.
int CmdWatch(CMainFrame& frame)
{
    DWatchView* pane = frame.Document().WatchPane();
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    // LASTFILELOADED gives "WATCH -" whenever another program is loaded: with no pane there is
    // nothing to delete, and the load must not fail for it.
    if (!pane)
        return parser.PeekChar() == '-' ? 0 : GrError::NoSuchWatch;
    if (parser.IsEmpty()) {
        pane->RefreshAll();
        return 0;
    }
    if (parser.PeekChar() == '-') {
        parser.Next();
        parser.EatWhite();
        // Only a lone minus deletes: "- x" is no form of the command and does nothing.
        if (parser.IsEmpty())
            pane->DeleteWatch(nullptr);
        return 0;
    }
    return pane->AddWatchFromCommand(parser);
}
