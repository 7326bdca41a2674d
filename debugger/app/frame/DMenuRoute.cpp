/*
 * Checks whether a Dialog row can be opened in a given frame, and opens it. HasRoute answers the
 * first question from the frame's registered windows and the state of the debugger model;
 * RunDialogRoute then turns the row's command name, title id and value into a dialog model and
 * hands it to FrameUi. Nothing is kept between calls: the models are locals that live as long as
 * their dialog runs.
 */
#include "debugger/app/frame/DMenuRoute.h"

#include <string>

#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"

namespace debrix_menu {

namespace {

// SYMBOL and VALUE take any expression; the other address rows a target address.
DAddressDialogModel::Template AddressTemplate(const std::string& command)
{
    return command == "SYMBOL" || command == "VALUE" ? DAddressDialogModel::Template::Expression
                                                     : DAddressDialogModel::Template::Address;
}

}  // namespace

bool HasRoute(CMainFrame& frame, const Row& row)
{
    if (row.action != Action::Dialog)
        return true;
    if (!row.dialog || !frame.Ui().CanRunDialog(*row.dialog))
        return false;
    // The register dialog is built on DModel::Registers(), so a registered window is not enough
    // for it.
    return *row.dialog != DialogId::ChangeRegister || DModel::GoodModel();
}

int RunDialogRoute(CMainFrame& frame, const Row& row)
{
    if (row.action != Action::Dialog || !row.dialog)
        return 0;
    const std::string command = row.command;
    // Address and Number models take the command as a string id, so the name must match an entry
    // exactly; an unknown name gives 0.
    const int commandId = CommandNameId(command);
    // The entry dialogs issue their command themselves when the user ends them with OK.
    switch (*row.dialog) {
    case DialogId::Address: {
        DAddressDialogModel model(frame, row.titleId, commandId, AddressTemplate(command));
        frame.Ui().RunDialog(model);
        return 0;
    }
    case DialogId::Number: {
        const bool delay = command == "DELAY";
        // One dialog serves two commands. DELAY starts with the frame's current delay; the Goto
        // Line row starts with its own value, 1 in the table.
        DNumberDialogModel model(frame, delay ? DNumberDialogModel::Template::Delay
                                              : DNumberDialogModel::Template::GotoLine,
                                 delay ? frame.Delay() : static_cast<unsigned>(row.value), commandId);
        frame.Ui().RunDialog(model);
        return 0;
    }
    case DialogId::Animate: {
        DAnimateDialogModel model(frame);
        frame.Ui().RunDialog(model);
        return 0;
    }
    case DialogId::MemoryRegion: return RunMemoryRegionDialog(frame, DMemoryRegionDialogModel::Kind::Dump);
    case DialogId::AddWatch: return OpenAddWatchDialog(frame);
    case DialogId::DefineSymbol: return OpenDefineSymbolDialog(frame);
    case DialogId::ChangeRegister: {
        // Tested again here because RunDialogRoute can be called without HasRoute, and the next
        // line reads the registers.
        if (!DModel::GoodModel())
            return 0;
        DChangeRegisterDialogModel model(frame, DModel::Registers(), frame.DialogMemory().RegisterValues(), 0);
        // Unlike the entry dialogs, this one is applied by the caller: Accept runs only when
        // RunDialog reports true, so cancelling leaves the registers as they were.
        if (frame.Ui().RunDialog(model))
            model.Accept();
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace debrix_menu
