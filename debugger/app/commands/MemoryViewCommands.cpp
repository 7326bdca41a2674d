// The memory window's and memory edit's commands: MEM (M) and EDIT (E). Both read their arguments
// before they touch anything; given nothing to work on they open their dialog.
#include "debugger/app/commands/MemoryViewCommands.h"

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/app/dialogs/DMemoryEditModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

int CmdMem(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty()) {
        // The dialog issues MEM with the entered address when it closes with OK.
        DAddressDialogModel dialog(frame, StrId::EditMemoryCaption, StrId::Mem);
        frame.Ui().RunDialog(dialog);
        return 0;
    }
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    frame.MemoryView().SetAddress(address);
    return 0;
}

int CmdEdit(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    MemoryEditMemory& remembered = frame.DialogMemory().MemoryEdit();
    TypedValue target = remembered.target;
    parser.EatWhite();
    if (!parser.IsEmpty() && *parser.String() != '%') {
        if (int rc = parser.GetTypedValue(&target, true); rc < 0)
            return rc;
    }
    parser.EatWhite();
    if (parser.GetChar('%')) {
        int type = 0;
        if (int rc = DModel::TypeTable().ParseType(parser, &type); rc < 0)
            return rc;
        target.typeIndex = type;
    }
    remembered.target = target;
    parser.EatWhite();
    if (parser.IsEmpty()) {
        DMemoryEditModel dialog(frame);
        dialog.Open();
        frame.Ui().RunDialog(dialog);
        dialog.Close();
        return 0;
    }
    // Values: the value is read first (unless the dialog's Skip read is on), and each element
    // writes only its own bytes, so members not given keep what memory holds.
    DTypedBuffer buffer(DModel::TypeTable());
    const bool skipRead = remembered.skipRead;
    if (int rc = DMemoryEditModel::SetBuffer(buffer, target, DModel::Model(), skipRead); rc != 0)
        return rc;
    const int rc = DMemoryEditModel::WriteValues(buffer, target, DModel::Model(), parser, skipRead);
    remembered.target = target;
    return rc;
}
