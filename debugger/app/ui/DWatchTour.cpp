// The watch family's steps of the debugger's screenshot tour. They run over the main window with
// the demo program stopped at its breakpoint: the Watch tab with an opened array of structures and
// an opened structure pointer, then each dialog of the family, shown without blocking.
#include <QApplication>
#include <QPointer>
#include <QTreeWidget>

#include "debugger/app/CMainFrame.h"
#include "debugger/app/DWatchDialogModels.h"
#include "debugger/app/DWatchItem.h"
#include "debugger/app/DWatchView.h"
#include "debugger/app/ui/DWatchDialogs.h"
#include "debugger/app/ui/DWatchPane.h"
#include "debugger/app/ui/DebuggerWindows.h"

namespace {

// Opens the entries along `path` of top-level entry `top` (child indexes, depth first).
void OpenPath(DWatchTreeWidget& tree, int top, std::initializer_list<int> path)
{
    // An index out of range gives null, so a watch that could not be added leaves the tree as it
    // is.
    QTreeWidgetItem* item = tree.topLevelItem(top);
    if (!item)
        return;
    item->setExpanded(true);
    for (const int index : path) {
        item = item->child(index);
        // A path that leads past the existing children stops here; the items opened so far stay
        // open.
        if (!item)
            return;
        item->setExpanded(true);
    }
}

// The main window's watch tree: the pane the document knows, drawn by the tree widget.
DWatchTreeWidget* WatchTree(DebuggerWindow& window)
{
    DWatchView* pane = window.Frame().Document().WatchPane();
    // The static cast has no check at run time: it holds only while the object behind the pane's
    // Tree() is this widget.
    return pane ? static_cast<DWatchTreeWidget*>(&pane->Tree()) : nullptr;
}

// Dialogs of a step live until the step closes them.
struct OpenDialog {
    // The dialog is built on this model and does not own it. The QPointer turns null by itself
    // once Qt has deleted the dialog.
    std::unique_ptr<DialogModel> model;
    QPointer<QDialog> dialog;
};
// Created on first use and shared by the dialog steps, so it holds one dialog at a time.
OpenDialog& Current()
{
    static OpenDialog open;
    return open;
}

// Takes over the model and shows the dialog without blocking. Storing the new model frees the
// previous one, so an earlier dialog has to be closed first, which is why each step that calls
// this also names CloseDialog.
QWidget* Show(std::unique_ptr<DialogModel> model, QDialog* dialog)
{
    Current().model = std::move(model);
    Current().dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

// Ends a dialog step. When the dialog has already been deleted, the QPointer is null and only the
// model is left to drop.
void CloseDialog()
{
    if (Current().dialog)
        Current().dialog->close();
    QApplication::processEvents();
    Current().model.reset();
}

// The order of the steps matters: modify-watch works on the array that watch-pane adds to the
// tree, so watch-pane comes first.
void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    steps.push_back({"watch-pane", "Watch tab: an opened array of structures and an opened structure pointer",
                     [](DebuggerWindow& window) -> QWidget* {
                         CMainFrame& frame = window.Frame();
                         DWatchTreeWidget* tree = WatchTree(window);
                         if (!tree)
                             return nullptr;
                         frame.InterpretCommand("WATCH shapes");
                         frame.InterpretCommand("WATCH totalSides");
                         // main's pointer, read in main's scope.
                         frame.InterpretCommand("SCOPE records#main");
                         frame.InterpretCommand("WATCH p");
                         // In a tree that was empty before, entry 0 is shapes, 1 is totalSides and
                         // 2 is p. This opens shapes, its child 1 and that item's child 1; the
                         // empty path below opens p alone.
                         OpenPath(*tree, 0, {1, 1});
                         OpenPath(*tree, 2, {});
                         // Yields the top-level window that holds the tree, not just the tree.
                         return tree->window();
                     },
                     {}});
    steps.push_back({"add-watch", "Add Watch dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DDefineWatchDialogModel>(window.Frame());
                         // The dialog is given the model by reference. Moving the unique_ptr into
                         // Show changes the owner but not the object's address, so the reference
                         // stays valid; the other dialog steps rely on the same thing.
                         auto* dialog = new DAddWatchDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"define-symbol", "Define Symbol dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DDefineSymbolDialogModel>(window.Frame());
                         auto* dialog = new DDefineSymbolDialog(*model, window.Frame(), window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"modify-watch", "Modify Watched Value dialog on a member of an array element",
                     [](DebuggerWindow& window) -> QWidget* {
                         DWatchTreeWidget* tree = WatchTree(window);
                         if (!tree || !tree->topLevelItem(0))
                             return nullptr;
                         // Positions count from 0, so this picks the third child of the first
                         // entry's second child. Each lookup can give null, and the step then ends
                         // without a dialog.
                         QTreeWidgetItem* element = tree->topLevelItem(0)->child(1);
                         QTreeWidgetItem* member = element ? element->child(2) : nullptr;
                         DWatchItem* item = member ? tree->EntryItem(DWatchTreeWidget::EntryOf(member)) : nullptr;
                         if (!item)
                             return nullptr;
                         auto model = std::make_unique<DModifyWatchDialogModel>(tree->Model(), *item);
                         auto* dialog = new DModifyWatchDialog(*model, window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"symbols", "Symbols dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         // The flag is false here and true in the select-symbol step; both use the
                         // same dialog class, so the model alone makes the difference.
                         auto model = std::make_unique<DSymbolListModel>(window.Frame(), false);
                         auto* dialog = new DSymbolListDialog(*model, window, window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"select-symbol", "Select Symbol dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DSymbolListModel>(window.Frame(), true);
                         auto* dialog = new DSymbolListDialog(*model, window, window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
}

// The comma operator runs the registration during static initialization and then gives true; the
// constant has no other use.
const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
