#pragma once
#include "debugger/core/CommandContext.h"

class DParser;
class DSourceLines;
class DSourceViewModel;
class DWatchItem;
class DWatchView;

// What the pane models ask of the frame they run in, beyond what a command's context offers: issue a
// command line, the command parser's settings, the source store and its view, and the dialog a pane
// opens over one of its items. CMainFrame implements it; a pane model never sees the frame itself.
class DPaneContext : public CommandContext {
public:
    // Interprets one line (a failure has been shown when this returns); the line of command
    // `commandId` (string id) alone or followed by a blank and `arguments`.
    virtual int InterpretCommand(const char* line) = 0;
    virtual int InterpretCommand(int commandId) = 0;
    virtual int InterpretCommand(int commandId, const char* arguments) = 0;
    // The parser of command lines: its radix is the one the user set.
    virtual DParser& CommandParser() = 0;

    // The document's source store and the source pane's model over it.
    virtual DSourceLines& SourceText() = 0;
    virtual DSourceViewModel& SourceView() = 0;
    // The document's watches.
    virtual DWatchView& Watches() = 0;
    // True when the watch pane shows the current function's locals by itself.
    virtual bool AutoWatchLocals() = 0;
    // "Modify Watched Value" over `item` of `watches`, modally.
    virtual void RunModifyWatchDialog(DWatchView& watches, DWatchItem& item) = 0;
};
