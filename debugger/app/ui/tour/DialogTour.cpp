// The entry and settings dialogs in the Debrix51 screenshot tour: each opened over the running main
// window with the demo program loaded, then closed.
#include <QDialog>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/app/ui/dialogs/BreakpointDialog.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/dialogs/EntryDialogs.h"
#include "debugger/app/ui/dialogs/SettingsDialogs.h"
#include "grlib/GrStrings.h"

namespace {

// One open dialog of the tour with the model it draws; the next step's close ends it.
struct TourDialog {
    std::shared_ptr<DialogModel> model;
    QDialog* dialog = nullptr;
};
TourDialog& Current()
{
    static TourDialog current;
    return current;
}

void CloseCurrent()
{
    TourDialog& current = Current();
    delete current.dialog;
    current.dialog = nullptr;
    current.model.reset();
}

template <typename Model>
QWidget* Show(std::shared_ptr<Model> model, QDialog* dialog)
{
    Current().model = std::move(model);
    Current().dialog = dialog;
    dialog->show();
    dialog->adjustSize();
    return dialog;
}

void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    using Step = debugger_windows::TourStep;
    steps.push_back(Step{"dialog-go-from", "Run > Go From...: the address dialog with its history", [](DebuggerWindow& w) {
        auto model = std::make_shared<DAddressDialogModel>(w.Frame(), StrId::GoFromCaption, StrId::Go);
        model->AddressText() = "main";
        return Show(model, new AddressDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-value-of", "Symbols > Value of...: the expression dialog", [](DebuggerWindow& w) {
        auto model = std::make_shared<DAddressDialogModel>(w.Frame(), StrId::ValueOfCaption, StrId::Value,
                                                           DAddressDialogModel::Template::Expression);
        return Show(model, new AddressDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-output-to-port", "OUT without arguments: port and value", [](DebuggerWindow& w) {
        auto model = std::make_shared<DAddressRangeDialogModel>(
            DialogId::OutputToPort, w.Frame(), DAddressRangeDialogModel::RangeTemplate::OutputToPort, StrId::Out, StrId::Out);
        return Show(model, new AddressRangeDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-goto-line", "Edit > Goto Line...: the number dialog", [](DebuggerWindow& w) {
        auto model = std::make_shared<DNumberDialogModel>(w.Frame(), DNumberDialogModel::Template::GotoLine, 1, StrId::Line);
        return Show(model, new NumberDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-record-commands", "RECORD without arguments: Record Commands", [](DebuggerWindow& w) {
        auto model = std::make_shared<DRecordCommandsDialogModel>(w.Frame());
        model->fileName = "session.dbr";
        model->breakpoints = true;
        return Show(model, new RecordCommandsDialog(*model, w, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-animate", "Run > Animate...: delay, steps and the three step buttons", [](DebuggerWindow& w) {
        auto model = std::make_shared<DAnimateDialogModel>(w.Frame());
        return Show(model, new AnimateDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-extensions", "Options > Extensions...: the programs the debugger starts", [](DebuggerWindow& w) {
        auto model = std::make_shared<DExtensionsDialogModel>();
        model->CopyFrom(w.Frame().App().Options());
        return Show(model, new ExtensionsDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-fonts-and-colors", "Options > Fonts and Colors...: the pane fonts and colours", [](DebuggerWindow& w) {
        std::vector<GrFontAndColor*> categories;
        for (GrFontAndColor& category : w.Frame().App().FontsAndColors())
            categories.push_back(&category);
        auto model = std::make_shared<DFontAndColorDialogModel>(std::move(categories));
        return Show(model, new FontAndColorDialog(*model, w.Widget()));
    }, &CloseCurrent});
    steps.push_back(Step{"dialog-breakpoints", "BREAKPOINT without arguments: the Breakpoints list", [](DebuggerWindow& w) {
        auto model = std::make_shared<DBreakpointDialogModel>(w.Frame());
        return Show(model, new BreakpointDialog(*model, w, w.Widget()));
    }, &CloseCurrent});
}

const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
