#pragma once
#include <QMainWindow>

#include <memory>
#include <string>

#include "workbench/ui/QuorbelCommands.h"

class DocumentArea;
class FrameBars;
class OutputWindow;
class ProjectFrame;
class ProjectTree;
class QAction;
class QDialog;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBar;
class QuorbelView;
class SearchCombo;
class SearchCommand;
class ToolCommands;
class ViewCommands;

// Quorbel's main window: the menus and the toolbar over one action per command, and the parts
// that carry out the commands, each for one job: the documents and their views, the commands on
// the active view, the tools and the output window, the project and its tree, the bars and the
// window's placement, and the toolbar's search.
class QuorbelMainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Command = QuorbelCommand;

    explicit QuorbelMainWindow(QWidget* parent = nullptr);
    ~QuorbelMainWindow() override;

    QAction* Action(Command command) const { return (*m_actions)(command); }

    DocumentArea& Documents() const { return *m_documents; }
    ViewCommands& View() const { return *m_view; }
    ToolCommands& Tools() const { return *m_tools; }
    ProjectFrame& Project() const { return *m_project; }
    FrameBars& Bars() const { return *m_bars; }
    SearchCommand& Search() const { return *m_search; }

    // What the tests and the tour reach most: shorthands for the parts' own.
    QuorbelView* NewDocument();
    QuorbelView* OpenDocumentFile(const QString& path);
    QuorbelView* ActiveView() const;
    void RunTool(int tool, const std::string& docPath);
    void OpenFileAtLine(const QString& line);
    OutputWindow* Output() const;
    ProjectTree* Tree() const;
    SearchCombo* SearchBox() const;
    QDockWidget* OutputBar() const;
    QDockWidget* TreeBar() const;
    QLabel* PositionLabel() const;
    QMdiArea* Area() const;
    void RestorePlacement();

    // Every view takes the lexer settings in use again, and the commands their state.
    void ApplyLexerSettings();
    // The commands' visible, enabled and checked states and the window title from the active
    // view, theProject and the running tools.
    void UpdateCommands();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ConnectFrameCommands();
    void CreateToolBar();
    void CreateMenus();
    QAction* ToolBarCopy(QAction* action);
    void OnOpen();
    void OnSettings();
    void OnAbout();

    std::unique_ptr<QuorbelActions> m_actions;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    // The parts, made in this order and destroyed in the reverse one, while the widgets they
    // placed in the window still exist.
    std::unique_ptr<DocumentArea> m_documents;
    std::unique_ptr<ViewCommands> m_view;
    std::unique_ptr<ToolCommands> m_tools;
    std::unique_ptr<ProjectFrame> m_project;
    std::unique_ptr<SearchCommand> m_search;
    std::unique_ptr<FrameBars> m_bars;
    bool m_closeAfterRun = false;
};

// The About box: the program's icon, "quorbel Version 2.09.000 Beta" and OK.
std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent);

inline constexpr const char* kAboutText = "quorbel Version 2.09.000 Beta";
// The profile of the main window: its key and the application below it.
inline constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Quorbel";
