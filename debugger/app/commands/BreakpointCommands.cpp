// BREAKPOINT in all its forms. The table itself (numbering, overlap checks, writing into the target)
// is DBreakTable; this reads the arguments and picks the operation. The removal forms return what
// the removal returned, so a breakpoint whose bytes could not be restored is reported, and stays.
#include "debugger/app/commands/BreakpointCommands.h"

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

namespace {

int RemoveBreakpoint(DParser& parser, DBreakTable& table, DCommandContext& frame)
{
    if (parser.GetChar('#')) {
        int number = 0;
        if (parser.GetInteger(&number, 10) < 0)
            return GrError::NoSuchBreakpoint;
        const int index = table.FindNumber(number);
        if (index < 0)
            return index;
        return table.Remove(index, frame);
    }
    parser.EatWhite();
    if (parser.IsEmpty())
        return table.Remove(-1, frame);
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    const int index = table.Find(address);
    if (index < 0)
        return index;
    return table.Remove(index, frame);
}

}  // namespace

int CmdBreakpoint(DCommandContext& frame)
{
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty()) {
        DBreakpointDialogModel dialog(frame);
        frame.Ui().RunDialog(dialog);
        return 0;
    }
    DBreakTable& table = DModel::BreakTable();
    if (parser.GetChar('-'))
        return RemoveBreakpoint(parser, table, frame);
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    return table.Insert(address, frame);
}
