/*
 * Registers the steps of a screenshot tour and supplies prompts that answer by themselves. Each
 * step has a name, a description, a function that brings up a widget and returns it, and an
 * optional one that undoes this. Dialog steps share one TourState: showDialog puts the dialog in
 * it and closeDialog deletes it, while its project copy feeds the project dialogs and keeps the
 * tool fields to restore. The steps build on each other in the order they are added: find and
 * replace use the active view, and a close has to run before a later step reuses the state.
 */
#include "workbench/ui/QuorbelTour.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

#include "workbench/ui/DriveTree.h"
#include "workbench/ui/FindReplaceDialogs.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/ui/ToolRunner.h"
#include "workbench/ui/WordHelpPopup.h"
#include "workbench/ui/WorkbenchFileDialog.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "workbench/IdeLexer.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WordHelp.h"
#include "workbench/ToolRun.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// Each question is declined at once and ExecDialog returns without running the dialog, so no
// nested event loop waits for a user who is not there.
class TourPrompts : public QuorbelPrompts {
public:
    void ShowMessage(const std::string& text, const std::string&, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    std::string AskFileName(const FileDialogRequest&) override { return ""; }
    bool AskYesNo(const std::string&) override { return false; }
    SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::No; }
    int ExecDialog(QDialog&) override { return QDialog::Rejected; }
};

// What the dialogs of the tour hold between their open and close steps.
struct TourState {
    // Owned here and not by the open function, so that the widget stays alive until the close
    // function runs.
    std::unique_ptr<QWidget> dialog;
    // A copy of theProject or a reset project, overwritten by each step that needs it; while the
    // tool step is open it holds the fields to put back.
    CProjectInfo project;
};

// Opens the first project file whose name without its folder equals `name`; nullptr when the
// project lists none. PathToQt carries an entry that is not UTF-8 through unchanged.
QuorbelView* OpenProjectFile(QuorbelMainWindow& window, const char* name)
{
    for (const std::string& file : theProject.Files())
        if (BareFileName(file) == name)
            return window.OpenDocumentFile(PathToQt(file));
    return nullptr;
}

}  // namespace

std::unique_ptr<QuorbelPrompts> MakeTourPrompts()
{
    return std::make_unique<TourPrompts>();
}

// The functions given to the tour can run after this one has returned: they hold the state by
// shared_ptr but the window by reference, so the window has to live as long as the tour may call
// them.
void AddQuorbelTour(GrScreenshotTour& tour, QuorbelMainWindow& window)
{
    auto state = std::make_shared<TourState>();
    auto closeDialog = [state] { state->dialog.reset(); };
    auto showDialog = [state](std::unique_ptr<QWidget> dialog) {
        // Assigning deletes a dialog left from an earlier step; the pointer returned below stays
        // valid until closeDialog or the next showDialog.
        state->dialog = std::move(dialog);
        state->dialog->show();
        return state->dialog.get();
    };

    tour.AddStep({QStringLiteral("main-window"),
                  QStringLiteral("Main window: a C source of an sdcc project coloured by the project's lexer, "
                                 "the project tree, the search box with earlier words"),
                  [&window] {
                      window.resize(1100, 760);
                      if (QuorbelView* view = OpenProjectFile(window, "main.c")) {
                          view->setCursorPosition(18, 8);
                          view->setFocus();
                      }
                      return &window;
                  },
                  {}});
    tour.AddStep({QStringLiteral("output-failed-build"),
                  QStringLiteral("The output window after a failed build of bad.c with sdcc (tool 1), and bad.c "
                                 "opened by a double click on the error line, line 3 selected"),
                  [&window] {
                      QuorbelView* view = OpenProjectFile(window, "bad.c");
                      // The casts here and at the end give both returns one type, which a lambda
                      // with a deduced return type needs.
                      if (view == nullptr)
                          return static_cast<QWidget*>(nullptr);
                      // Tools count from 0 here, so this is tool 1 of the description. The output
                      // is read right after, which relies on the call returning when the tool has
                      // ended.
                      window.RunTool(0, PathFromQt(view->Document()->Path()));
                      // The first line that names a file and a line, as a double click takes it.
                      const QStringList lines = window.Output()->toPlainText().split(QLatin1Char('\n'));
                      for (const QString& line : lines) {
                          int lineNumber = 0;
                          std::string name;
                          // The parsed number and name only tell that the line fits;
                          // OpenFileAtLine gets the whole line. The break keeps later messages
                          // from moving the selection.
                          if (ParseToolMessageLine(TextFromQt(line), lineNumber, name)) {
                              window.OpenFileAtLine(line);
                              break;
                          }
                      }
                      return static_cast<QWidget*>(&window);
                  },
                  {}});
    tour.AddStep({QStringLiteral("tool-running"),
                  QStringLiteral("A tool running: its output so far, the toolbar's Stop Tool button enabled"),
                  [state, &window] {
                      // Saved before the third tool's fields are overwritten in theProject itself:
                      // the close function restores them from here.
                      state->project.CopyFrom(theProject);
                      theProject.SetToolField(2, kToolName, "build (slow)");
                      theProject.SetToolField(2, kToolCommand, "printf");
                      // The doubled backslash leaves the escape for printf to turn into a line
                      // end; the sleep then keeps the tool running for 30 seconds. The semicolon
                      // between the two takes a shell to read it.
                      theProject.SetToolField(2, kToolParams, "'building blink...\\n'; sleep 30");
                      window.UpdateCommands();
                      // The run waits in its own loop, in which the tour goes on.
                      QTimer::singleShot(0, &window, [&window] { window.RunTool(2, std::string()); });
                      return static_cast<QWidget*>(&window);
                  },
                  [state, &window] {
                      // Ends the slow run first, which would otherwise go on for the rest of its
                      // 30 seconds.
                      ToolRunner::CancelInnermost();
                      // Puts back each field from kToolName to kToolUpdateDocs, not just the three
                      // changed, so the constants have to stay one consecutive range.
                      for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
                          std::string value;
                          state->project.GetToolField(2, field, value);
                          theProject.SetToolField(2, field, value);
                      }
                      window.UpdateCommands();
                  }});
    tour.AddStep({QStringLiteral("tree-bar"),
                  QStringLiteral("The tree bar floating: the project with its source files"),
                  [&window] {
                      QDockWidget* bar = window.TreeBar();
                      // Floating comes first: a docked bar gets its size from the main window's
                      // layout, and the resize would not hold.
                      bar->setFloating(true);
                      bar->resize(280, 340);
                      return static_cast<QWidget*>(bar);
                  },
                  [&window] { window.TreeBar()->setFloating(false); }});
    tour.AddStep({QStringLiteral("settings-dialog"),
                  QStringLiteral("Edit Settings: lexer and tool files of the ini folder, start project, font"),
                  [showDialog, &window] { return showDialog(std::make_unique<SettingsDialog>(&window)); },
                  closeDialog});
    tour.AddStep({QStringLiteral("project-dialog"),
                  QStringLiteral("Project dialog editing the open project: fields, source files, tools"),
                  [state, showDialog, &window] {
                      // The dialog is given a copy, not theProject itself. The 1 passed below asks
                      // for editing, the 0 of the next step for a new project.
                      state->project.CopyFrom(theProject);
                      return showDialog(std::make_unique<ProjectDialog>(state->project, 1, &window));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("new-project-dialog"),
                  QStringLiteral("Project dialog for a new project (OK reads Create)"),
                  [state, showDialog, &window] {
                      // Drops the copy that an earlier step left in the shared project.
                      state->project.Reset();
                      return showDialog(std::make_unique<ProjectDialog>(state->project, 0, &window));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("tools-dialog"),
                  QStringLiteral("Edit Tools: the project's three tools field by field, the macros beside"),
                  [state, showDialog, &window] {
                      // Copied afresh, as the new-project step leaves the shared project reset.
                      state->project.CopyFrom(theProject);
                      return showDialog(std::make_unique<ToolsDialog>(state->project, &window));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("path-select"),
                  QStringLiteral("PathSelect: the directory tree opened at the current folder"),
                  [showDialog, &window] { return showDialog(std::make_unique<PathSelectDialog>(&window)); },
                  closeDialog});
    tour.AddStep({QStringLiteral("find-dialog"),
                  QStringLiteral("Find with the selected word"),
                  [showDialog, &window]() -> QWidget* {
                      QuorbelView* view = window.ActiveView();
                      if (view == nullptr)
                          return nullptr;
                      view->SelectLine(3);
                      view->findFirst(QStringLiteral("undefined_counter"), false, false, false, true);
                      return showDialog(std::make_unique<FindDialog>(*view, &window));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("replace-dialog"),
                  QStringLiteral("Replace"),
                  [showDialog, &window]() -> QWidget* {
                      QuorbelView* view = window.ActiveView();
                      if (view == nullptr)
                          return nullptr;
                      // Kept as a ReplaceDialog until the replacement is filled in, since
                      // showDialog takes a plain QWidget.
                      auto dialog = std::make_unique<ReplaceDialog>(*view, &window);
                      dialog->ReplacementBox()->setEditText(QStringLiteral("counter"));
                      return showDialog(std::move(dialog));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("word-help"),
                  QStringLiteral("WordHelp on the keyword while, selected in main.c: its help from the project's "
                                 "lexer"),
                  [showDialog, &window]() -> QWidget* {
                      // As a user asks: the word selected in the source, then the command.
                      QuorbelView* view = OpenProjectFile(window, "main.c");
                      if (view == nullptr || !view->findFirst(QStringLiteral("while"), false, true, true, true))
                          return nullptr;
                      std::unique_ptr<QMessageBox> box = WordHelpPopup(*view, &window);
                      // A word the lookup has no help for shows no popup: no picture either.
                      if (!box || box->windowTitle() != QLatin1String(kWordHelpTitle))
                          return nullptr;
                      return showDialog(std::move(box));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("open-project-dialog"),
                  QStringLiteral("Open Project's file dialog: IDE-Files (*.ide) and all files"),
                  [showDialog, &window] {
                      // The folder is joined without a separator, so AppDir() has to end with one;
                      // the bar in the last text divides the two filters.
                      const FileDialogRequest request = MakeFileDialogRequest(
                          FileDialogRequest::Kind::Open, "open IDE-project", AppDir() + "blink/", "IDE-Files (*.ide)|all files (*.*)");
                      return showDialog(std::make_unique<WorkbenchFileDialog>(request, &window));
                  },
                  closeDialog});
    tour.AddStep({QStringLiteral("about"),
                  QStringLiteral("About quorbel"),
                  [showDialog, &window] {
                      std::unique_ptr<QDialog> about = MakeAboutDialog(&window);
                      // release() hands the dialog over, so that only the shared state deletes it.
                      return showDialog(std::unique_ptr<QWidget>(about.release()));
                  },
                  closeDialog});
}
