// The memory family's steps of the debugger's screenshot tour, over the main window with the demo
// program stopped at its breakpoint: the register pane, the memory window on code memory and on
// internal RAM, and the Change Register, Edit Memory and region dialogs shown without blocking.
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "debugger/app/frame/CDebrixDoc.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DMemoryEditModel.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/panes/DRegView.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/tour/TourDialogs.h"
#include "debugger/app/ui/dialogs/MemoryDialogs.h"
#include "debugger/core/DParser.h"

namespace {

using tour_dialogs::Show;

// The closing action of the steps that put their dialog up through Show. The pane steps do without
// it because they open no dialog.
void CloseDialog() { tour_dialogs::Close(); }

// Carries the main window from a step's opening action to its closing action, which is called
// without a window. The QPointer turns null when the window is destroyed, so a late closing action
// finds null and not a dangling pointer. Being a function-local static, it is built on first use.
QPointer<DMainWindow>& LastMain()
{
    static QPointer<DMainWindow> main;
    return main;
}

// The cast gives null when the window's widget is not a DMainWindow, and that null is stored too,
// so LastMain() stands for the latest step that asked and not for the last success. Callers have
// to test the result.
DMainWindow* MainWindow(DebuggerWindow& window)
{
    LastMain() = qobject_cast<DMainWindow*>(window.Widget());
    return LastMain();
}

// MEM at `address`, the Memory tab in front; the main window is the picture.
QWidget* MemoryAt(DebuggerWindow& window, const char* address)
{
    DMainWindow* main = MainWindow(window);
    // Tested before the command goes out, so a window without a memory pane is left as it was.
    if (!main || !main->findChild<DMemView*>())
        return nullptr;
    // Any result other than 0 counts as failure and the step then gives no picture, since the pane
    // would still show some earlier address.
    if (window.IssueCommand(std::string("MEM ") + address, false) != 0)
        return nullptr;
    // Only reached after the command succeeded. The tab is brought forward first and the pane
    // refreshed after it, so the window handed back shows the requested address.
    main->SelectView(DMainWindow::MemoryTab, false);
    if (DMemView* view = main->findChild<DMemView*>())
        view->RefreshNow();
    return main;
}

// The register a dialog starts at: the accumulator's cell when the pane shows one.
int StartRegister(DRegView& pane)
{
    // The result is the cell's registerIndex, not its position in the list, because the dialog's
    // model is given a register number. An empty pane, or one with no cell named "A", falls
    // through to 0.
    for (const DRegisterPaneModel::Cell& cell : pane.Model().Cells()) {
        if (cell.name == "A")
            return cell.registerIndex;
    }
    return 0;
}

// Each entry holds a name, a caption, an opening action that returns the widget to picture, and a
// closing action that may be empty. An opening action returns null when what it needs is not
// there. The order matters for the two memory window steps, which share the Memory tab.
void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    steps.push_back({"register-pane", "The register pane after the run to the breakpoint: changed values highlighted",
                     [](DebuggerWindow& window) -> QWidget* {
                         DMainWindow* main = MainWindow(window);
                         DRegView* pane = main ? main->findChild<DRegView*>() : nullptr;
                         return pane;
                     },
                     {}});
    // The closing action is empty because the next step wants the Memory tab in front as well;
    // that step is the one that goes back to the Data tab.
    steps.push_back({"memory-window-code", "The memory window on code memory (MEM c:0)",
                     [](DebuggerWindow& window) { return MemoryAt(window, "c:0"); }, {}});
    steps.push_back({"memory-window-internal-ram", "The memory window on internal RAM (MEM 0:0)",
                     [](DebuggerWindow& window) { return MemoryAt(window, "0:0"); },
                     [] {
                         // The steps that follow start from the Data tab, as the tour left it.
                         if (LastMain())
                             LastMain()->SelectView(DMainWindow::DataTab, false);
                     }});
    steps.push_back({"change-register", "Change Register at the accumulator",
                     [](DebuggerWindow& window) -> QWidget* {
                         DMainWindow* main = MainWindow(window);
                         DRegView* pane = main ? main->findChild<DRegView*>() : nullptr;
                         // Both tests are needed: Registers() is a pointer that is dereferenced
                         // below to build the model, and it can be null even when the pane exists.
                         if (!pane || !pane->Model().Registers())
                             return nullptr;
                         CMainFrame& frame = window.Frame();
                         auto model = std::make_unique<DChangeRegisterDialogModel>(
                             frame, *pane->Model().Registers(), frame.DialogMemory().RegisterValues(),
                             StartRegister(*pane));
                         // The dialog is built over the model by reference, so it has to be
                         // created before the model is moved into Show. Moving the unique_ptr
                         // leaves the object at its address, and the dialog's reference stays
                         // good.
                         auto* dialog = new DChangeRegisterDialog(*model, window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"memory-edit", "Edit Memory stepping through an array of structures",
                     [](DebuggerWindow& window) -> QWidget* {
                         DParser parser("shapes");
                         // A reference into the frame's dialog memory, so assigning to it changes
                         // what the Edit Memory dialog remembers after this step too.
                         TypedValue& remembered = window.Frame().DialogMemory().MemoryEdit().target;
                         // The parser works on a copy. When "shapes" cannot be resolved, the
                         // negative result ends the step and the remembered target keeps its
                         // former value.
                         TypedValue target = remembered;
                         if (parser.GetTypedValue(&target, true) < 0)
                             return nullptr;
                         // Has to come before the model is opened: the model is given only the
                         // frame, so the target reaches it through the dialog memory.
                         remembered = target;
                         auto model = std::make_unique<DMemoryEditModel>(window.Frame());
                         model->Open();
                         // Steps two places on from where Open() started. If the first Next()
                         // fails, the second is not tried; either way the unique_ptr frees the
                         // model, and no dialog exists yet that would need deleting.
                         if (model->Next() != 0 || model->Next() != 0)
                             return nullptr;
                         auto* dialog = new DMemoryEditDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"memory-region-save", "Save Memory Region (SAVE without arguments)",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DMemoryRegionDialogModel>(
                             window.Frame(), DMemoryRegionDialogModel::Kind::Save);
                         // The fields are filled as the text a user would type, before the dialog
                         // is built over the model. The meaning of ThirdText depends on the kind:
                         // here it is the file to write, for Copy it is the destination address.
                         model->AddressText() = "c:0";
                         model->SizeText() = "800";
                         model->ThirdText() = "records.hex";
                         model->Format() = DMemoryRegionDialogModel::SaveFormat::Intel;
                         auto* dialog = new DMemoryRegionDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"memory-region-copy", "Copy Memory (COPY without arguments)",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DMemoryRegionDialogModel>(
                             window.Frame(), DMemoryRegionDialogModel::Kind::Copy);
                         model->AddressText() = "c:0";
                         model->SizeText() = "100";
                         // The same field that held a file name for Save now holds the address to
                         // copy to.
                         model->ThirdText() = "x:0";
                         auto* dialog = new DMemoryRegionDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"memory-region-checksum", "Checksum of Memory (CHECKSUM without arguments)",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DMemoryRegionDialogModel>(
                             window.Frame(), DMemoryRegionDialogModel::Kind::Checksum);
                         // A checksum needs only a start and a size, so ThirdText stays untouched.
                         model->AddressText() = "c:0";
                         model->SizeText() = "800";
                         auto* dialog = new DMemoryRegionDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"memory-region-fill", "Fill Memory (FILL without arguments)",
                     [](DebuggerWindow& window) -> QWidget* {
                         // No field is filled in, so the picture shows the dialog as a fresh Fill
                         // model presents it.
                         auto model = std::make_unique<DMemoryRegionDialogModel>(
                             window.Frame(), DMemoryRegionDialogModel::Kind::Fill);
                         auto* dialog = new DMemoryRegionDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
}

// The comma expression calls RegisterTourSteps for its effect and yields true, so the constant
// exists only to run the registration during static initialization. C++ leaves the order of such
// initializers between source files open, so steps here must not count on another family's steps
// being registered first.
const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
