#include "debugger/app/commands/WatchCommand.h"

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/DParser.h"
#include "grlib/GrErrors.h"

// WATCH: refresh (no argument), delete all ("-" alone), or add a watch, in the document's watch
// model, with a window or without one.
int CmdWatch(DCommandContext& frame)
{
    DWatchView* pane = &frame.Watches();
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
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
