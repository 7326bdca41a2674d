// The entry and settings dialogs in the Debrix51 screenshot tour: each opened over the running main
// window with the demo program loaded, then closed.
#include <QDialog>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/dialogs/DCallAddressDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/dialogs/DLoadFileDialogModel.h"
#include "debugger/app/dialogs/DViewFileDialogModel.h"
#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"
#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/app/ui/dialogs/BreakpointDialog.h"
#include "debugger/app/ui/dialogs/DCallAddressDialog.h"
#include "debugger/app/ui/dialogs/DMemoryAssembleDialog.h"
#include "debugger/app/ui/dialogs/DViewFileDialog.h"
#include "debugger/app/ui/dialogs/DWatchTimerDialog.h"
#include "debugger/app/ui/dialogs/LoadFileDialog.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/dialogs/EntryDialogs.h"
#include "debugger/app/ui/dialogs/SettingsDialogs.h"
#include "debugger/app/ui/tour/TourDialogs.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"

namespace {

// The steps follow one pattern: make the model, fill in sample values, build the dialog over the
// model, then give both to Show, which returns the widget to picture. Building the dialog must
// precede the move, because afterwards the local pointer is null. The steps share no local state,
// and each one closes with tour_dialogs::Close, so a new step can be added anywhere in the list.
void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    using Step = debugger_windows::TourStep;
    steps.push_back(Step{"dialog-go-from", "Run > Go From...: the address dialog with its history", [](DebuggerWindow& w) {
        auto model = std::make_unique<DAddressDialogModel>(w.Frame(), StrId::GoFromCaption, StrId::Go);
        // Set before the dialog is built, so the field already has its text when the dialog reads
        // the model.
        model->AddressText() = "main";
        auto* dialog = new AddressDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-value-of", "Symbols > Value of...: the expression dialog", [](DebuggerWindow& w) {
        // The same model and dialog classes as for Go From, switched by the last argument to their
        // expression variant. The other address steps leave that argument at its default.
        auto model = std::make_unique<DAddressDialogModel>(w.Frame(), StrId::ValueOfCaption, StrId::Value,
                                                           DAddressDialogModel::Template::Expression);
        auto* dialog = new AddressDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-call", "CALL without arguments: the address of the function to call", [](DebuggerWindow& w) {
        // CALL passes one string id for both texts, where Go From has a different one for each.
        auto model = std::make_unique<DAddressDialogModel>(w.Frame(), StrId::Call, StrId::Call);
        model->AddressText() = "finish";
        auto* dialog = new AddressDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-input-from-port", "IN without arguments: the port to read", [](DebuggerWindow& w) {
        // Nothing is filled in, so the picture shows the field as the model starts it.
        auto model = std::make_unique<DAddressDialogModel>(w.Frame(), StrId::In, StrId::In);
        auto* dialog = new AddressDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-output-to-port", "OUT without arguments: port and value", [](DebuggerWindow& w) {
        // Two values are needed here, a port and what to send to it, so this step has its own
        // model and dialog instead of the address pair used for IN.
        auto model = std::make_unique<DOutputToPortDialogModel>(w.Frame(), StrId::Out, StrId::Out);
        auto* dialog = new OutputToPortDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-goto-line", "Edit > Goto Line...: the number dialog", [](DebuggerWindow& w) {
        // The number dialog serves several purposes, and the template value picks the line number
        // form.
        auto model = std::make_unique<DNumberDialogModel>(w.Frame(), DNumberDialogModel::Template::GotoLine, 1, StrId::Line);
        auto* dialog = new NumberDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-record-commands", "RECORD without arguments: Record Commands", [](DebuggerWindow& w) {
        auto model = std::make_unique<DRecordCommandsDialogModel>(w.Frame());
        // These are plain data members, unlike the accessor functions that other models offer for
        // their fields. They too must be set before the dialog is built.
        model->fileName = "session.dbr";
        model->breakpoints = true;
        auto* dialog = new RecordCommandsDialog(*model, w, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-animate", "Run > Animate...: delay, steps and the three step buttons", [](DebuggerWindow& w) {
        auto model = std::make_unique<DAnimateDialogModel>(w.Frame());
        auto* dialog = new AnimateDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-extensions", "Options > Extensions...: the programs the debugger starts", [](DebuggerWindow& w) {
        auto model = std::make_unique<DExtensionsDialogModel>();
        // This model is created without a frame and so has no way to find the options itself.
        // Without the copy the dialog would show a default-constructed model and not the
        // application's current settings.
        model->CopyFrom(w.Frame().App().Options());
        auto* dialog = new ExtensionsDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-fonts-and-colors", "Options > Fonts and Colors...: the pane fonts and colours", [](DebuggerWindow& w) {
        std::vector<GrFontAndColor*> categories;
        // The loop variable has to be a reference: the addresses collected must be those of the
        // application's own entries, and with a copy each pointer would dangle after its turn. For
        // the same reason the application's list must not be reallocated while the dialog is open.
        for (GrFontAndColor& category : w.Frame().App().FontsAndColors())
            categories.push_back(&category);
        // Moving the vector hands over only the pointers; the categories stay where the
        // application keeps them.
        auto model = std::make_unique<DFontAndColorDialogModel>(std::move(categories));
        auto* dialog = new FontAndColorDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-timed-update", "Options > Timed Update...: interval, panes and target states", [](DebuggerWindow& w) {
        // The main window's settings; the defaults over a window that keeps none.
        auto* main = qobject_cast<DMainWindow*>(w.Widget());
        // A copy in both cases, so the dialog starts from values that do not depend on the main
        // window's own settings object.
        const DTimedRefresh::Settings values = main ? main->TimedRefresh().Values() : DTimedRefresh::Settings{};
        // The first test guards the second: the target's communication object is asked about
        // talking while running only when such an interface exists. Without one the answer is
        // false.
        const bool talks = DModel::HasCommInterface() && DModel::TargetComm().HasTalkWhileRunning();
        auto* dialog = new DWatchTimerDialog(values, talks, w.Widget());
        // This dialog takes its values directly and has no model, so Show is given null in the
        // model's place.
        return tour_dialogs::Show(nullptr, dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-load", "LOAD without arguments: the file dialog with its options page", [](DebuggerWindow& w) {
        CMainFrame& frame = w.Frame();
        // The file dialog's description is looked up by name among the application's file dialogs,
        // while the offset text comes from the frame's dialog memory and so shows what was last
        // remembered there.
        auto model = std::make_unique<DLoadFileDialogModel>(frame.App().FileDialogs().Spec("LoadSpec"), frame.DialogMemory().LoadOffsetText());
        auto* dialog = new LoadFileDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-view", "VIEW without arguments: the file dialog with its two options", [](DebuggerWindow& w) {
        // Looks up its description in the same way under a different name; VIEW has no offset to
        // remember, so the description is the only argument.
        auto model = std::make_unique<DViewFileDialogModel>(w.Frame().App().FileDialogs().Spec("ViewSpec"));
        auto* dialog = new DViewFileDialog(*model, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-breakpoints", "BREAKPOINT without arguments: the Breakpoints list", [](DebuggerWindow& w) {
        auto model = std::make_unique<DBreakpointDialogModel>(w.Frame());
        // The debugger window and its widget are passed separately: the first gives the dialog
        // access to the debugger, the second is the Qt parent.
        auto* dialog = new BreakpointDialog(*model, w, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-assemble-into-memory", "ASSEMBLE without arguments: Assemble Into Memory",
                         [](DebuggerWindow& w) {
        // The address comes from the frame, so the dialog opens at the place the debugger
        // currently assembles to and not at a fixed sample address.
        auto model = std::make_unique<DMemoryAssembleDialogModel>(w.Frame(), w.Frame().AssembleAddress());
        // A sample instruction, only put into the input field; the step itself does not submit it.
        model->InstructionText() = "MOV A,#12";
        auto* dialog = new DMemoryAssembleDialog(*model, w, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
    steps.push_back(Step{"dialog-call-breakpoint-address", "CALL without a call address: CALL Needs a Breakpoint Address",
                         [](DebuggerWindow& w) {
        // The model starts from the call address held in the target information, the value this
        // dialog exists to ask for.
        auto model = std::make_unique<DCallAddressDialogModel>(w.Frame(), DModel::TargetInfo().CallAddress());
        auto* dialog = new DCallAddressDialog(*model, w, w.Widget());
        return tour_dialogs::Show(std::move(model), dialog);
    }, &tour_dialogs::Close});
}

// The initializer registers the steps before any tour can run and then yields true. Removing the
// constant as unused would silently drop these dialogs from the tour.
const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
