// The watch family's steps of the debugger's screenshot tour. They run over the main window with
// the demo program stopped at its breakpoint: the Watch tab with an opened array of structures, then
// each dialog of the family, shown without blocking.
#include <QApplication>
#include <QPointer>
#include <QTreeWidget>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/panes/DWatchPane.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/tour/TourDialogs.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

// Opens the entries along `path` of top-level entry `top` (child indexes, depth first).
void OpenPath(DWatchTreeWidget& tree, int top, std::initializer_list<int> path)
{
    // For top 0 and the path {1, 1} this opens the first entry, its second child and that child's
    // second child. Out-of-range indexes give null in Qt, so a tree with fewer levels or rows is
    // opened as far as it goes. Each item is expanded before its child is asked for.
    QTreeWidgetItem* item = tree.topLevelItem(top);
    if (!item)
        return;
    item->setExpanded(true);
    for (const int index : path) {
        item = item->child(index);
        if (!item)
            return;
        item->setExpanded(true);
    }
}

// The main window's watch tree: the tree widget that draws the document's watches.
DWatchTreeWidget* WatchTree(DebuggerWindow& window)
{
    // Looked up by object name as well as by type. The result is null when there is no such tree,
    // but the window must have a widget, as that is dereferenced untested.
    return window.Widget()->findChild<DWatchTreeWidget*>(QStringLiteral("watchTree"));
}

using tour_dialogs::Show;

// Takes down the dialog that Show put up. The Watch tab step does not use it, since its watches
// have to stay for a later step.
void CloseDialog() { tour_dialogs::Close(); }

// The picture is of the main window: its Watch tab must be the one in front.
void BringTabToFront(QWidget& pane)
{
    // Climbs to the nearest tab widget around the pane and stops there; tab widgets further out
    // are left as they are, and a pane outside any tab changes nothing.
    for (QWidget* w = pane.parentWidget(); w; w = w->parentWidget()) {
        auto* tabs = qobject_cast<GrViewMaster*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->TabCount(); ++i) {
            QWidget* view = tabs->ViewAt(i);
            // A tab's view may be the pane itself or a container around it. isAncestorOf is false
            // for the widget itself, so both cases need their own test.
            if (view && (view == &pane || view->isAncestorOf(&pane)))
                tabs->SelectView(i, false);
        }
        return;
    }
}

// The order is part of the contract: the first step adds the watches, and the Modify Watched Value
// step reads them from the tree. Moved ahead of it, that step would find no entry and give no
// picture.
void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    steps.push_back({"watch-pane", "Watch tab: an opened array of structures with a nested structure",
                     [](DebuggerWindow& window) -> QWidget* {
                         CMainFrame& frame = window.Frame();
                         DWatchTreeWidget* tree = WatchTree(window);
                         if (!tree)
                             return nullptr;
                         // "shapes" is added before "totalSides" so that it becomes entry 0, the
                         // one opened below and used again by the Modify Watched Value step. This
                         // counts on the watch list being empty beforehand.
                         frame.InterpretCommand("WATCH shapes");
                         frame.InterpretCommand("WATCH totalSides");
                         OpenPath(*tree, 0, {1, 1});
                         BringTabToFront(*tree);
                         // Returns the window around the tree, so the picture shows the pane in
                         // its place and not the tree alone.
                         return tree->window();
                     },
                     {}});
    steps.push_back({"add-watch", "Add Watch dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto model = std::make_unique<DDefineWatchDialogModel>(window.Frame());
                         // The dialog refers to the model, so the model is made first and handed
                         // to Show last. The move passes on ownership without moving the object,
                         // which keeps the dialog's reference good.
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
                         // Walks to the third child of the second child of entry 0, for instance
                         // the third member of shapes[1]. Each link is tested, so an entry with
                         // fewer children ends in a null item and no dialog.
                         QTreeWidgetItem* element = tree->topLevelItem(0)->child(1);
                         QTreeWidgetItem* member = element ? element->child(2) : nullptr;
                         // Goes from the row on screen to the entry it stands for, and from there
                         // to the watch item in the model. The dialog works on that item and not
                         // on the row's text.
                         DWatchItem* item = member ? tree->Model().Tree().EntryItem(tree->EntryOf(member)) : nullptr;
                         if (!item)
                             return nullptr;
                         auto model = std::make_unique<DModifyWatchDialogModel>(tree->Model(), *item);
                         auto* dialog = new DModifyWatchDialog(*model, window.Widget());
                         return Show(std::move(model), dialog);
                     },
                     &CloseDialog});
    steps.push_back({"symbols", "Symbols dialog",
                     [](DebuggerWindow& window) -> QWidget* {
                         // The Symbols and Select Symbol steps share one model class and one
                         // dialog class; this flag is the only difference between them, false here
                         // and true for selecting.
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

// Initializing this constant is what enters the watch steps into the tour; nothing in the file
// calls AddSteps directly.
const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
