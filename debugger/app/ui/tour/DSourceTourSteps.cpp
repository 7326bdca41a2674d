// The source family's steps of the debugger's screenshot tour: the source pane as source and as
// disassembly, the source-file tree, FIND's Find dialog and the scope dialog, over the program the
// tour loaded.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DFindTextDialogModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "debugger/app/ui/dialogs/DFindDialog.h"
#include "debugger/app/ui/dialogs/DScopeDialog.h"
#include "debugger/app/ui/dialogs/DSourceFileTree.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DSourceView.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/DialogModel.h"

namespace {

// Links the scope step's opening action with its closing action, which has no arguments. It turns
// null if the dialog is destroyed in between, and deleting null does nothing, so the closing
// action needs no test.
QPointer<QDialog> s_scopeDialog;

// Switches the display mode by command, then refreshes the pane before looking it up, so the
// picture shows the new mode. The mode stays set after the step, which later steps have to allow
// for. A window without a widget or without a source pane gives null.
QWidget* SourcePaneIn(DebuggerWindow& window, const char* mode)
{
    window.IssueCommand(mode, false);
    window.Frame().RefreshSourceView();
    return window.Widget() ? window.Widget()->findChild<DSourceView*>() : nullptr;
}

// The three source pane steps run through the modes 2, 1 and 0. Each sets the mode it needs, so
// they do not depend on one another, and their closing actions are empty because a pane needs no
// closing.
void AddSteps(std::vector<debugger_windows::TourStep>& steps)
{
    steps.push_back({"debugger-source-pane", "The source pane at the program counter, source lines only",
                     [](DebuggerWindow& window) { return SourcePaneIn(window, "MODE 2"); }, [] {}});
    steps.push_back({"debugger-source-pane-mixed", "The source pane with source lines and their disassembly",
                     [](DebuggerWindow& window) { return SourcePaneIn(window, "MODE 1"); }, [] {}});
    steps.push_back({"debugger-source-pane-disassembly", "The source pane in disassembly mode",
                     [](DebuggerWindow& window) { return SourcePaneIn(window, "MODE 0"); }, [] {}});
    steps.push_back({"debugger-source-file-tree", "Select Source File: the program's files and functions",
                     [](DebuggerWindow& window) -> QWidget* {
                         // The disassembly step before this one leaves mode 0 behind, so source
                         // lines are switched back on behind the tree.
                         window.IssueCommand("MODE 2", false);
                         DSourceFileTree* tree = DSourceFileTree::Open(window);
                         // A collapsed tree would show only its top rows; the picture is meant to
                         // include the functions under their files.
                         tree->Tree()->expandAll();
                         return tree;
                     },
                     [] { DSourceFileTree::CloseIfOpen(); }});
    // FIND with nothing remembered: the Find dialog over the source pane, through FIND's runner.
    steps.push_back({"debugger-source-find", "FIND with nothing to search for: the Find dialog over the source pane",
                     [](DebuggerWindow& window) -> QWidget* {
                         // The model is made from the remembered search and the active text pane,
                         // the same two things the frame keeps for the command.
                         DFindTextDialogModel request(window.Frame().DialogMemory().Search(),
                                                      window.Frame().Ui().ActiveTextPane());
                         debugger_windows::RunDialog(request, window);
                         // The dialog is not taken from the runner but asked for afterwards. Null
                         // means that none is up, and the step then gives no picture.
                         DFindDialog* dialog = DFindDialog::Current();
                         if (dialog)
                             dialog->TextEdit()->setText(QStringLiteral("shapes"));
                         return dialog;
                     },
                     [] {
                         // Asked for again and not kept from the opening action, so a dialog that
                         // has gone in the meantime is simply not found.
                         if (DFindDialog* dialog = DFindDialog::Current())
                             dialog->close();
                     }});
    // VIEW with the V option: the program's source in the View tab.
    steps.push_back({"view-pane", "VIEW records.c V: a text file in the View tab",
                     [](DebuggerWindow& window) -> QWidget* {
                         auto* main = qobject_cast<DMainWindow*>(window.Widget());
                         // The order of the two tests matters: the command is not issued when the
                         // widget is not a DMainWindow, since there would be no View tab to bring
                         // forward.
                         if (!main || window.IssueCommand("VIEW records.c V", false) != 0)
                             return nullptr;
                         main->SelectView(DMainWindow::ViewTab, false);
                         return main;
                     },
                     [](/* the steps that follow start from the Data tab */) {
                         // The closing action receives no window, so the main window is found
                         // among the application's top-level widgets. Any other top-level widget
                         // fails the cast and is passed over.
                         for (QWidget* top : QApplication::topLevelWidgets()) {
                             if (auto* main = qobject_cast<DMainWindow*>(top))
                                 main->SelectView(DMainWindow::DataTab, false);
                         }
                     }});
    steps.push_back({"debugger-scope-dialog", "Set File and Function Scope",
                     [](DebuggerWindow& window) -> QWidget* {
                         // Stored before it is shown, so the closing action can reach it. show()
                         // returns at once, where exec() would hold up the tour until someone
                         // closed the dialog.
                         s_scopeDialog = CreateScopeDialog(window);
                         s_scopeDialog->show();
                         return s_scopeDialog;
                     },
                     [] { delete s_scopeDialog.data(); }});
}

// Runs the registration while static objects are initialized; the value itself carries nothing.
// The unnamed namespace keeps this constant and AddSteps private to the file, which lets the other
// step files use the same two names.
const bool registered = (debugger_windows::RegisterTourSteps(&AddSteps), true);

}  // namespace
