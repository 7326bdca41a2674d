#pragma once
#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "workbench/ProjectCommands.h"
#include "workbench/QuorbelStartup.h"

class OutputWindow;
class ProjectTree;
class QAction;
class QDialog;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QsciPrinter;
class QuorbelDocument;
class QuorbelView;
class SearchCombo;

// Quorbel's main window: the document area with one maximized window per view, the toolbar with
// the search box, the status bar with the caret's line and column, the output bar "DosPrint" at
// the bottom and the project tree bar "TreeBar" at the left. It owns the documents, runs the
// project tools into the output window and carries out the commands of the menus and the
// toolbar.
class QuorbelMainWindow : public QMainWindow, public ProjectCommandHost {
    Q_OBJECT
public:
    // The commands of the menus and the toolbar.
    enum class Command {
        New, Open, Close, Save, SaveAs, Print, PrintPreview, PrintSetup, Exit,
        NewProject, OpenProject, EditProject, SaveProject, SaveProjectAs,
        Undo, Redo, Cut, Copy, Paste, SelectAll, ReadOnly, Find, FindNext, Replace,
        ToggleToolbar, ToggleStatusBar, ToggleProjTree, ToggleOutprint, Settings,
        NewWindow, Cascade, Tile, WordHelp,
        HelpTopics, About,
        SearchWord, Tool1, Tool2, Tool3,
    };

    explicit QuorbelMainWindow(QWidget* parent = nullptr);
    ~QuorbelMainWindow() override;

    QAction* Action(Command command) const;

    // ---- documents ----
    // A new empty document in a window of its own, titled "Quorbel1", "Quorbel2", ...
    QuorbelView* NewDocument();
    // Opens `path`, or activates it when it is open already; the document's first view, or null
    // when the file cannot be read (the reason is shown).
    QuorbelView* OpenDocumentFile(const QString& path);
    // A further view of the active document.
    QuorbelView* NewWindow();
    QuorbelView* ActiveView() const;
    std::vector<QuorbelDocument*> Documents() const;
    QuorbelDocument* FindDocument(const QString& path) const;
    // Saves to the document's file, or asks for a name when it has none; false when not saved.
    bool SaveDocument(QuorbelDocument* document);
    bool SaveDocumentAs(QuorbelDocument* document);
    // Closes every view of the document after offering to save it; false when the user cancelled.
    bool CloseDocument(QuorbelDocument* document);
    // Each modified document offered for saving, as at exit.
    void SaveAllModified();

    // ---- tools and the output window ----
    // Runs tool 0..2 of theProject for the document at `docPath` ("" for none).
    void RunTool(int tool, const std::string& docPath);
    // The double click on a line of the output window: opens the file a message line names
    // ("Line12(main.a51)") with that line selected.
    void OpenFileAtLine(const QString& line);
    // The toolbar's search for the word in the search box, in the active view.
    void SearchWordCommand();

    OutputWindow* Output() const { return m_output; }
    ProjectTree* Tree() const { return m_tree; }
    SearchCombo* SearchBox() const { return m_search; }
    QDockWidget* OutputBar() const { return m_outputBar; }
    QDockWidget* TreeBar() const { return m_treeBar; }
    QLabel* PositionLabel() const { return m_position; }
    QMdiArea* Area() const { return m_area; }

    // Every view takes the settings' font / the lexer settings in use again.
    void ApplySettingsFont();
    void ApplyLexerSettings();
    // The tool buttons' tooltips (the tools' names) and enabled states from theProject.
    void UpdateToolActions();
    // Fills the search box from SearchWords.
    void LoadSearchWords();

    // ---- ProjectCommandHost ----
    bool AnyDocumentModified() override;
    bool AskYesNo(const std::string& question) override;
    bool OfferToSaveModified() override;
    void CloseAllDocuments() override;
    void FillProjectTree(const CProjectInfo& project) override;
    void ClearOutput() override;
    bool RunProjectDialog(CProjectInfo& project, int mode) override;
    void ShowMessage(const std::string& text) override;

    // Window placement kept in the profile's section "Frame".
    void RestorePlacement();
    void SavePlacement();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateBars();
    QuorbelDocument* RegisterDocument(QuorbelDocument* document);
    QuorbelView* AddView(QuorbelDocument* document);
    void OnDocumentGone(QuorbelDocument* document);
    void UpdateDocumentActions();
    void UpdateTitles(QuorbelDocument* document);
    void AddRecentFile(const QString& path);
    void UpdateRecentFiles();
    QuorbelDocument* ActiveDocument() const;
    bool CanCloseSubWindow(QMdiSubWindow* window);

    void OnOpen();
    void OnReadOnly();
    void OnSettings();
    void OnFind();
    void OnFindNext();
    void OnReplace();
    void OnPrint();
    void OnPrintPreview();
    void OnPrintSetup();
    void OnAbout();
    void RunProjectCommand(void (*command)(ProjectCommandHost&));

    friend class QuorbelChildFrame;

    std::map<Command, QAction*> m_actions;
    QMdiArea* m_area = nullptr;
    QToolBar* m_toolBar = nullptr;
    SearchCombo* m_search = nullptr;
    QLabel* m_position = nullptr;
    OutputWindow* m_output = nullptr;
    ProjectTree* m_tree = nullptr;
    QDockWidget* m_outputBar = nullptr;
    QDockWidget* m_treeBar = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    std::vector<QAction*> m_recentActions;
    QAction* m_recentSeparator = nullptr;
    std::vector<QuorbelDocument*> m_documents;
    UntitledNames m_untitled;
    std::unique_ptr<QsciPrinter> m_printer;
    bool m_closeAfterRun = false;
    bool m_closingWithoutOffer = false;
};

// The About box: the program's icon, "quorbel Version 2.09.000 Beta" and OK.
std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent);

inline constexpr const char* kReadOnlyText = "Document now read-only!";
inline constexpr const char* kAboutText = "quorbel Version 2.09.000 Beta";
// The profile of the main window: organisation and application of its settings.
inline constexpr const char* kProfileKey = "Local AppWizard-Generated Applications";
inline constexpr const char* kProfileApplication = "Quorbel";
