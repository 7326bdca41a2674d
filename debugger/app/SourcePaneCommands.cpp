/*
 * Reads an optional display mode, passes it to the source text with the pane's current top line
 * and height, and scrolls to the line that comes back.
 */
#include "debugger/app/SourcePaneCommands.h"

#include "debugger/app/CMainFrame.h"
#include "debugger/core/DParser.h"
#include "debugger/app/DSourceLines.h"
#include "debugger/core/FrameUi.h"
#include "grlib/GrErrors.h"

int CmdMode(CMainFrame& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty())
        return 0;
    // The mode is decimal whatever the entry radix: command files set RADIX 10 or 16 before it.
    unsigned mode = 0;
    if (int rc = parser.GetUINT(&mode, 10); rc < 0)
        return rc;
    // Source only is the highest mode, so 2 passes and 3 is refused; an unsigned value needs no
    // lower check.
    if (mode > DSourceLines::kSourceOnly)
        return GrError::IllegalValue;
    FrameUi& ui = frame.Ui();
    const int line =
        frame.SourceText().SetPreferredMode(static_cast<int>(mode), ui.SourcePaneTopLine(), ui.SourcePaneVisibleLines());
    // A negative line is an error code, and the pane stays where it was.
    if (line < 0)
        return line;
    ui.ScrollSourcePane(line);
    return 0;
}
