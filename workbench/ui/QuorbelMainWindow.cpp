#include "workbench/ui/QuorbelMainWindow.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "workbench/ui/FindReplaceDialogs.h"
#include "workbench/ui/HelpPages.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelIcons.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/ui/ToolRunner.h"
#include "workbench/IdeSettings.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"
#include "workbench/WorkbenchPaths.h"

using Command = QuorbelMainWindow::Command;

namespace {

// Columns: command, menu text, shortcut, prompt (status tip, then "\n" and the tooltip).
struct CommandRow {
    Command command;
    const char* text;
    QKeySequence::StandardKey standardKey;
    const char* shortcut;
    const char* prompt;
};

constexpr CommandRow kCommandRows[] = {
    {Command::New, "&New", QKeySequence::New, nullptr, "Create a new document\nNew"},
    {Command::Open, "&Open...", QKeySequence::Open, nullptr, "Open an existing document\nOpen"},
    {Command::Close, "&Close", QKeySequence::UnknownKey, nullptr, "Close the active document\nClose"},
    {Command::Save, "&Save", QKeySequence::Save, nullptr, "Save the active document\nSave"},
    {Command::SaveAs, "Save &As...", QKeySequence::UnknownKey, nullptr, "Save the active document with a new name\nSave As"},
    {Command::Print, "&Print...", QKeySequence::Print, nullptr, "Print the active document\nPrint"},
    {Command::PrintPreview, "Print Pre&view", QKeySequence::UnknownKey, nullptr, "Display full pages\nPrint Preview"},
    {Command::PrintSetup, "P&rint Setup...", QKeySequence::UnknownKey, nullptr,
     "Change the printer and printing options\nPrint Setup"},
    {Command::Exit, "E&xit", QKeySequence::UnknownKey, nullptr, "Quit the application; prompts to save documents\nExit"},
    {Command::NewProject, "New Project", QKeySequence::UnknownKey, nullptr, "create a new project"},
    {Command::OpenProject, "Open Project", QKeySequence::UnknownKey, nullptr, "open a project"},
    {Command::EditProject, "Edit Project", QKeySequence::UnknownKey, nullptr, "edit the project"},
    {Command::SaveProject, "Save Project", QKeySequence::UnknownKey, nullptr, "save the project"},
    {Command::SaveProjectAs, "Save As Project", QKeySequence::UnknownKey, nullptr, "save the project as ..."},
    {Command::Undo, "&Undo", QKeySequence::UnknownKey, "Ctrl+Z", "Undo the last action\nUndo"},
    {Command::Redo, "&Redo", QKeySequence::UnknownKey, "Ctrl+Y", "Redo the previously undone action\nRedo"},
    {Command::Cut, "Cu&t", QKeySequence::UnknownKey, "Ctrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    {Command::Copy, "&Copy", QKeySequence::UnknownKey, "Ctrl+C", "Copy the selection and put it on the Clipboard\nCopy"},
    {Command::Paste, "&Paste", QKeySequence::UnknownKey, "Ctrl+V", "Insert Clipboard contents\nPaste"},
    {Command::SelectAll, "Select A&ll", QKeySequence::UnknownKey, "Ctrl+A", "Select the entire document\nSelect All"},
    {Command::ReadOnly, "Read &Only", QKeySequence::UnknownKey, nullptr, "Make the document read-only or writable"},
    {Command::Find, "&Find...", QKeySequence::UnknownKey, "Ctrl+F", "Find the specified text\nFind"},
    {Command::FindNext, "F&ind Next", QKeySequence::UnknownKey, "F3", "Repeat the last search\nFind Next"},
    {Command::Replace, "R&eplace", QKeySequence::UnknownKey, "Ctrl+H", "Replace specific text with different text\nReplace"},
    {Command::ToggleToolbar, "&Toolbar", QKeySequence::UnknownKey, nullptr, "Show or hide the toolbar\nToggle ToolBar"},
    {Command::ToggleStatusBar, "&Status Bar", QKeySequence::UnknownKey, nullptr,
     "Show or hide the status bar\nToggle StatusBar"},
    {Command::ToggleProjTree, "&ProjTree", QKeySequence::UnknownKey, nullptr,
     "Show or hide the Project-Tree\nToggle Project-Tree"},
    {Command::ToggleOutprint, "&Outprint", QKeySequence::UnknownKey, nullptr,
     "Show or hide the Outprint-Window\nToggle Outprint-Window"},
    {Command::Settings, "Settings", QKeySequence::UnknownKey, nullptr, "open the Settings-Editor "},
    {Command::NewWindow, "&New Window", QKeySequence::UnknownKey, nullptr,
     "Open another window for the active document\nNew Window"},
    {Command::Cascade, "&Cascade", QKeySequence::UnknownKey, nullptr, "Arrange windows so they overlap\nCascade Windows"},
    {Command::Tile, "&Tile", QKeySequence::UnknownKey, nullptr, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {Command::WordHelp, "WordHelp", QKeySequence::UnknownKey, "Ctrl+F1",
     "display information for selected word (if defined)\nword-help"},
    {Command::HelpTopics, "&Help Topics", QKeySequence::HelpContents, nullptr, "List Help topics\nHelp Topics"},
    {Command::About, "&About quorbel...", QKeySequence::UnknownKey, nullptr,
     "Display program information, version number and copyright\nAbout"},
    {Command::SearchWord, "Search word", QKeySequence::UnknownKey, nullptr, "search for given word\nseach word"},
    {Command::Tool1, "Tool 1", QKeySequence::UnknownKey, nullptr, "Tool 1\nTool 1"},
    {Command::Tool2, "Tool 2", QKeySequence::UnknownKey, nullptr, "Tool 2\nTool 2"},
    {Command::Tool3, "Tool 3", QKeySequence::UnknownKey, nullptr, "Tool 3\nTool 3"},
};

// Columns: command, icon of the toolbar button.
struct IconRow {
    Command command;
    QuorbelIcon icon;
};
constexpr IconRow kIconRows[] = {
    {Command::New, QuorbelIcon::New},       {Command::Open, QuorbelIcon::Open},
    {Command::Save, QuorbelIcon::Save},     {Command::Cut, QuorbelIcon::Cut},
    {Command::Copy, QuorbelIcon::Copy},     {Command::Paste, QuorbelIcon::Paste},
    {Command::SearchWord, QuorbelIcon::Search}, {Command::Tool1, QuorbelIcon::Tool1},
    {Command::Tool2, QuorbelIcon::Tool2},   {Command::Tool3, QuorbelIcon::Tool3},
    {Command::WordHelp, QuorbelIcon::WordHelp}, {Command::Print, QuorbelIcon::Print},
    {Command::About, QuorbelIcon::About},
};

constexpr int kRecentFileCount = 4;
constexpr std::size_t kToolTipLimit = 79;
// Show commands of the profile's "Status".
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;

QuorbelPrompts& Prompts()
{
    static QtQuorbelPrompts fallback;
    QuorbelPrompts* prompts = CurrentPrompts();
    return prompts ? *prompts : fallback;
}

QSettings Profile()
{
    return QSettings(QString::fromLatin1(kProfileKey), QString::fromLatin1(kProfileApplication));
}

QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString DocumentFilter()
{
    return QStringLiteral("Source Files (*.*)");
}

}  // namespace

// A window of the document area: one view. Closing the last view of a modified document offers
// to save it first.
class QuorbelChildFrame : public QMdiSubWindow {
public:
    QuorbelChildFrame(QuorbelMainWindow& frame, QuorbelView* view) : m_frame(frame)
    {
        setWidget(view);
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_frame.CanCloseSubWindow(this)) {
            event->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(event);
        // The window is deleted later; its document counts its views without it from now on.
        auto* view = qobject_cast<QuorbelView*>(widget());
        if (event->isAccepted() && view && view->Document()) {
            QuorbelDocument* document = view->Document();
            document->RemoveView(view);
            if (!document->Views().empty())
                m_frame.UpdateTitles(document);
        }
    }

private:
    QuorbelMainWindow& m_frame;
};

QuorbelMainWindow::QuorbelMainWindow(QWidget* parent) : QMainWindow(parent), m_printer(std::make_unique<QsciPrinter>())
{
    setWindowTitle(QStringLiteral("quorbel"));
    setObjectName(QStringLiteral("QuorbelMainWindow"));
    m_area = new QMdiArea(this);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setDocumentMode(true);
    setCentralWidget(m_area);
    setAcceptDrops(true);
    m_printer->setColorMode(QPrinter::GrayScale);

    CreateActions();
    CreateToolBar();
    CreateBars();
    CreateMenus();
    m_position = new QLabel(this);
    m_position->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Ln 99999, Col 9999")));
    m_position->setAlignment(Qt::AlignCenter);
    statusBar()->addPermanentWidget(m_position);
    statusBar()->showMessage(QStringLiteral("Ready"));

    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { UpdateDocumentActions(); });
    connect(&ToolRunEvents::Instance(), &ToolRunEvents::AllRunsEnded, this, [this] {
        if (m_closeAfterRun)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    LoadSearchWords();
    m_tree->FillTree(theProject);
    UpdateToolActions();
    UpdateDocumentActions();
    UpdateRecentFiles();
}

QuorbelMainWindow::~QuorbelMainWindow()
{
    // The views and documents go while the window's own members still exist; nothing they or the
    // bars signal on the way reaches this window any more.
    for (QObject* sender : std::initializer_list<QObject*>{m_area, m_treeBar, m_outputBar, m_toolBar})
        sender->disconnect(this);
    for (QuorbelDocument* document : m_documents)
        document->disconnect(this);
    qDeleteAll(m_area->subWindowList());
    qDeleteAll(m_documents);
    m_documents.clear();
}

QAction* QuorbelMainWindow::Action(Command command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void QuorbelMainWindow::CreateActions()
{
    for (const CommandRow& row : kCommandRows) {
        auto* action = new QAction(QString::fromLatin1(row.text), this);
        const QString prompt = QString::fromLatin1(row.prompt);
        const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
        action->setStatusTip(split < 0 ? prompt : prompt.left(split));
        if (split >= 0)
            action->setToolTip(prompt.mid(split + 1));
        if (row.standardKey != QKeySequence::UnknownKey)
            action->setShortcuts(row.standardKey);
        else if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        m_actions[row.command] = action;
    }
    for (const IconRow& row : kIconRows)
        Action(row.command)->setIcon(MakeQuorbelIcon(row.icon));

    auto on = [this](Command command, auto slot) { connect(Action(command), &QAction::triggered, this, slot); };
    auto onView = [this](Command command, void (QsciScintilla::*member)()) {
        connect(Action(command), &QAction::triggered, this, [this, member] {
            if (QuorbelView* view = ActiveView())
                (view->*member)();
        });
    };
    on(Command::New, [this] { NewDocument(); });
    on(Command::Open, &QuorbelMainWindow::OnOpen);
    on(Command::Close, [this] {
        if (QuorbelDocument* document = ActiveDocument())
            CloseDocument(document);
    });
    on(Command::Save, [this] {
        if (QuorbelDocument* document = ActiveDocument())
            SaveDocument(document);
    });
    on(Command::SaveAs, [this] {
        if (QuorbelDocument* document = ActiveDocument())
            SaveDocumentAs(document);
    });
    on(Command::Print, &QuorbelMainWindow::OnPrint);
    on(Command::PrintPreview, &QuorbelMainWindow::OnPrintPreview);
    on(Command::PrintSetup, &QuorbelMainWindow::OnPrintSetup);
    on(Command::Exit, [this] { close(); });
    on(Command::NewProject, [this] { RunProjectCommand(&OnNewProject); });
    on(Command::OpenProject, [this] { RunProjectCommand(&OnOpenProject); });
    on(Command::EditProject, [this] { RunProjectCommand(&OnEditProject); });
    on(Command::SaveProject, [this] { RunProjectCommand(&OnSaveProject); });
    on(Command::SaveProjectAs, [this] { RunProjectCommand(&OnSaveProjectAs); });
    onView(Command::Undo, &QsciScintilla::undo);
    onView(Command::Redo, &QsciScintilla::redo);
    onView(Command::Cut, &QsciScintilla::cut);
    onView(Command::Copy, &QsciScintilla::copy);
    onView(Command::Paste, &QsciScintilla::paste);
    connect(Action(Command::SelectAll), &QAction::triggered, this, [this] {
        if (QuorbelView* view = ActiveView())
            view->selectAll(true);
    });
    Action(Command::ReadOnly)->setCheckable(true);
    on(Command::ReadOnly, &QuorbelMainWindow::OnReadOnly);
    on(Command::Find, &QuorbelMainWindow::OnFind);
    on(Command::FindNext, &QuorbelMainWindow::OnFindNext);
    on(Command::Replace, &QuorbelMainWindow::OnReplace);
    on(Command::Settings, &QuorbelMainWindow::OnSettings);
    on(Command::NewWindow, [this] { NewWindow(); });
    on(Command::Cascade, [this] { m_area->cascadeSubWindows(); });
    on(Command::Tile, [this] { m_area->tileSubWindows(); });
    connect(Action(Command::WordHelp), &QAction::triggered, this, [this] {
        if (QuorbelView* view = ActiveView())
            view->WordHelp();
    });
    connect(Action(Command::HelpTopics), &QAction::triggered, this, [] { OpenHelpPage("index.htm"); });
    on(Command::About, &QuorbelMainWindow::OnAbout);
    on(Command::SearchWord, &QuorbelMainWindow::SearchWordCommand);
    const Command tools[] = {Command::Tool1, Command::Tool2, Command::Tool3};
    for (int tool = 0; tool < kToolCount; ++tool) {
        connect(Action(tools[tool]), &QAction::triggered, this, [this, tool] {
            QuorbelView* view = ActiveView();
            RunTool(tool, view && view->Document() ? PathFromQt(view->Document()->Path()) : std::string());
        });
    }
}

void QuorbelMainWindow::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->addAction(Action(Command::New));
    m_toolBar->addAction(Action(Command::Open));
    m_toolBar->addAction(Action(Command::Save));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(Command::Cut));
    m_toolBar->addAction(Action(Command::Copy));
    m_toolBar->addAction(Action(Command::Paste));
    m_toolBar->addSeparator();
    m_search = new SearchCombo(m_toolBar);
    m_toolBar->addWidget(m_search);
    m_toolBar->addAction(Action(Command::SearchWord));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(Command::Tool1));
    m_toolBar->addAction(Action(Command::Tool2));
    m_toolBar->addAction(Action(Command::Tool3));
    m_toolBar->addAction(Action(Command::WordHelp));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(Command::Print));
    m_toolBar->addAction(Action(Command::About));
    connect(m_search, &SearchCombo::SearchRequested, this, [this] {
        if (ActiveView())
            SearchWordCommand();
    });
}

void QuorbelMainWindow::CreateBars()
{
    m_output = new OutputWindow(this);
    m_outputBar = new QDockWidget(QStringLiteral("DosPrint"), this);
    m_outputBar->setObjectName(QStringLiteral("DosPrint"));
    m_outputBar->setWidget(m_output);
    m_outputBar->setAllowedAreas(Qt::BottomDockWidgetArea);
    m_outputBar->setMinimumSize(32, 32);
    m_outputBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable |
                             QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputBar);
    connect(m_output, &OutputWindow::LineDoubleClicked, this, &QuorbelMainWindow::OpenFileAtLine);

    m_tree = new ProjectTree(this);
    m_treeBar = new QDockWidget(QStringLiteral("TreeBar"), this);
    m_treeBar->setObjectName(QStringLiteral("TreeBar"));
    m_treeBar->setWidget(m_tree);
    m_treeBar->setAllowedAreas(Qt::LeftDockWidgetArea);
    m_treeBar->setMinimumSize(32, 32);
    m_treeBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable |
                           QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::LeftDockWidgetArea, m_treeBar);
    connect(m_tree, &ProjectTree::OpenFileRequested, this, [this](const QString& path) { OpenDocumentFile(path); });
    resizeDocks({m_treeBar}, {fontMetrics().horizontalAdvance(QLatin1Char('x')) * 26}, Qt::Horizontal);
    resizeDocks({m_outputBar}, {fontMetrics().height() * 9}, Qt::Vertical);

    // The bar toggles follow the bars, whichever way they were shown or hidden.
    auto bindToggle = [](QAction* action, QWidget* bar) {
        action->setCheckable(true);
        action->setChecked(true);
        QObject::connect(action, &QAction::triggered, bar, [bar](bool on) { bar->setVisible(on); });
    };
    bindToggle(Action(Command::ToggleToolbar), m_toolBar);
    bindToggle(Action(Command::ToggleStatusBar), statusBar());
    bindToggle(Action(Command::ToggleProjTree), m_treeBar);
    bindToggle(Action(Command::ToggleOutprint), m_outputBar);
    connect(m_toolBar, &QToolBar::visibilityChanged, Action(Command::ToggleToolbar), &QAction::setChecked);
    connect(m_treeBar, &QDockWidget::visibilityChanged, this,
            [this] { Action(Command::ToggleProjTree)->setChecked(!m_treeBar->isHidden()); });
    connect(m_outputBar, &QDockWidget::visibilityChanged, this,
            [this] { Action(Command::ToggleOutprint)->setChecked(!m_outputBar->isHidden()); });
}

void QuorbelMainWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(Action(Command::New));
    file->addAction(Action(Command::Open));
    file->addAction(Action(Command::Close));
    file->addAction(Action(Command::Save));
    file->addAction(Action(Command::SaveAs));
    file->addSeparator();
    QMenu* project = file->addMenu(QStringLiteral("Project"));
    project->addAction(Action(Command::NewProject));
    project->addAction(Action(Command::OpenProject));
    project->addAction(Action(Command::EditProject));
    project->addAction(Action(Command::SaveProject));
    project->addAction(Action(Command::SaveProjectAs));
    file->addSeparator();
    file->addAction(Action(Command::Print));
    file->addAction(Action(Command::PrintPreview));
    file->addAction(Action(Command::PrintSetup));
    m_recentSeparator = file->addSeparator();
    for (int i = 0; i < kRecentFileCount; ++i) {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, [this, action] { OpenDocumentFile(action->data().toString()); });
        file->addAction(action);
        m_recentActions.push_back(action);
    }
    file->addSeparator();
    file->addAction(Action(Command::Exit));

    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_editMenu->addAction(Action(Command::Undo));
    m_editMenu->addAction(Action(Command::Redo));
    m_editMenu->addSeparator();
    m_editMenu->addAction(Action(Command::Cut));
    m_editMenu->addAction(Action(Command::Copy));
    m_editMenu->addAction(Action(Command::Paste));
    m_editMenu->addAction(Action(Command::SelectAll));
    m_editMenu->addSeparator();
    m_editMenu->addAction(Action(Command::ReadOnly));
    m_editMenu->addSeparator();
    m_editMenu->addAction(Action(Command::Find));
    m_editMenu->addAction(Action(Command::FindNext));
    m_editMenu->addAction(Action(Command::Replace));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(Action(Command::ToggleToolbar));
    view->addAction(Action(Command::ToggleStatusBar));
    view->addAction(Action(Command::ToggleProjTree));
    view->addAction(Action(Command::ToggleOutprint));
    view->addSeparator();
    view->addAction(Action(Command::Settings));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->addAction(Action(Command::NewWindow));
    m_windowMenu->addAction(Action(Command::Cascade));
    m_windowMenu->addAction(Action(Command::Tile));
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(Action(Command::WordHelp));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(Command::HelpTopics));
    help->addSeparator();
    help->addAction(Action(Command::About));
}

// ---- documents -------------------------------------------------------------------------------

QuorbelView* QuorbelMainWindow::AddView(QuorbelDocument* document)
{
    auto* view = new QuorbelView(document);
    auto* frame = new QuorbelChildFrame(*this, view);
    m_area->addSubWindow(frame);
    connect(view, &QuorbelView::PositionChanged, this, [this, view](const QString& text) {
        if (view == ActiveView())
            m_position->setText(text);
    });
    connect(view, &QsciScintilla::copyAvailable, this, [this, view] {
        if (view == ActiveView())
            UpdateDocumentActions();
    });
    connect(view, &QsciScintillaBase::SCN_UPDATEUI, this, [this, view] {
        if (view == ActiveView())
            UpdateDocumentActions();
    });
    UpdateTitles(document);
    frame->showMaximized();
    m_area->setActiveSubWindow(frame);
    view->setFocus();
    UpdateDocumentActions();
    return view;
}

QuorbelDocument* QuorbelMainWindow::RegisterDocument(QuorbelDocument* document)
{
    m_documents.push_back(document);
    connect(document, &QuorbelDocument::ModifiedChanged, this, [this, document] {
        UpdateTitles(document);
        UpdateDocumentActions();
    });
    connect(document, &QuorbelDocument::TitleChanged, this, [this, document] { UpdateTitles(document); });
    connect(document, &QuorbelDocument::ReadOnlyChanged, this, [this] { UpdateDocumentActions(); });
    connect(document, &QuorbelDocument::LastViewClosed, this, &QuorbelMainWindow::OnDocumentGone);
    return document;
}

QuorbelView* QuorbelMainWindow::NewDocument()
{
    return AddView(RegisterDocument(new QuorbelDocument(TextToQt(m_untitled.Next()), this)));
}

QuorbelDocument* QuorbelMainWindow::FindDocument(const QString& path) const
{
    const QString wanted = CanonicalPath(path);
    for (QuorbelDocument* document : m_documents)
        if (!document->Path().isEmpty() && CanonicalPath(document->Path()) == wanted)
            return document;
    return nullptr;
}

QuorbelView* QuorbelMainWindow::OpenDocumentFile(const QString& path)
{
    if (QuorbelDocument* open = FindDocument(path)) {
        QuorbelView* view = open->Views().front();
        for (QMdiSubWindow* window : m_area->subWindowList())
            if (window->widget() == view)
                m_area->setActiveSubWindow(window);
        view->setFocus();
        return view;
    }
    auto document = std::make_unique<QuorbelDocument>(QString(), this);
    QString error;
    if (!document->Load(path, &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot open %1:\n%2").arg(path, error)));
        return nullptr;
    }
    QuorbelView* view = AddView(RegisterDocument(document.release()));
    AddRecentFile(view->Document()->Path());
    return view;
}

QuorbelView* QuorbelMainWindow::NewWindow()
{
    QuorbelDocument* document = ActiveDocument();
    return document ? AddView(document) : nullptr;
}

QuorbelView* QuorbelMainWindow::ActiveView() const
{
    QMdiSubWindow* window = m_area->activeSubWindow();
    if (window == nullptr && !m_area->subWindowList().isEmpty())
        window = m_area->currentSubWindow();
    return window ? qobject_cast<QuorbelView*>(window->widget()) : nullptr;
}

QuorbelDocument* QuorbelMainWindow::ActiveDocument() const
{
    QuorbelView* view = ActiveView();
    return view ? view->Document() : nullptr;
}

std::vector<QuorbelDocument*> QuorbelMainWindow::Documents() const
{
    return m_documents;
}

void QuorbelMainWindow::OnDocumentGone(QuorbelDocument* document)
{
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document), m_documents.end());
    document->deleteLater();
    QTimer::singleShot(0, this, [this] { UpdateDocumentActions(); });
}

void QuorbelMainWindow::UpdateTitles(QuorbelDocument* document)
{
    const std::vector<QuorbelView*>& views = document->Views();
    int number = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* view = qobject_cast<QuorbelView*>(window->widget());
        if (view == nullptr || view->Document() != document)
            continue;
        ++number;
        QString title = document->Title();
        if (views.size() > 1)
            title += QStringLiteral(":%1").arg(number);
        window->setWindowTitle(title + QStringLiteral("[*]"));
        window->setWindowModified(document->IsModified());
    }
    UpdateDocumentActions();
}

bool QuorbelMainWindow::SaveDocument(QuorbelDocument* document)
{
    if (document->Path().isEmpty())
        return SaveDocumentAs(document);
    QString error;
    if (!document->Save(document->Path(), &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot save %1:\n%2").arg(document->Path(), error)));
        return false;
    }
    return true;
}

bool QuorbelMainWindow::SaveDocumentAs(QuorbelDocument* document)
{
    // A saved document proposes its own file; a new one leaves the folder to the dialog.
    const std::string proposed = PathFromQt(document->Path());
    const std::string path = RunFileDialog(FileDialogRequest::Kind::Save, "Save As", proposed, TextFromQt(DocumentFilter()));
    if (path.empty())
        return false;
    QString error;
    if (!document->Save(PathToQt(path), &error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("Cannot save %1:\n%2").arg(PathToQt(path), error)));
        return false;
    }
    AddRecentFile(document->Path());
    return true;
}

bool QuorbelMainWindow::CloseDocument(QuorbelDocument* document)
{
    if (document->IsModified()) {
        switch (Prompts().AskSaveChanges(TextFromQt(document->Title()))) {
        case QuorbelPrompts::SaveAnswer::Cancel: return false;
        case QuorbelPrompts::SaveAnswer::Yes:
            if (!SaveDocument(document))
                return false;
            break;
        case QuorbelPrompts::SaveAnswer::No: break;
        }
    }
    const bool wasClosing = m_closingWithoutOffer;
    m_closingWithoutOffer = true;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        auto* view = qobject_cast<QuorbelView*>(window->widget());
        if (view && view->Document() == document)
            window->close();
    }
    m_closingWithoutOffer = wasClosing;
    return true;
}

bool QuorbelMainWindow::CanCloseSubWindow(QMdiSubWindow* window)
{
    if (m_closingWithoutOffer)
        return true;
    auto* view = qobject_cast<QuorbelView*>(window->widget());
    if (view == nullptr || view->Document() == nullptr)
        return true;
    QuorbelDocument* document = view->Document();
    if (document->Views().size() > 1 || !document->IsModified())
        return true;
    switch (Prompts().AskSaveChanges(TextFromQt(document->Title()))) {
    case QuorbelPrompts::SaveAnswer::Cancel: return false;
    case QuorbelPrompts::SaveAnswer::Yes: return SaveDocument(document);
    case QuorbelPrompts::SaveAnswer::No: return true;
    }
    return true;
}

bool QuorbelMainWindow::OfferToSaveModified()
{
    for (QuorbelDocument* document : Documents()) {
        if (!document->IsModified())
            continue;
        switch (Prompts().AskSaveChanges(TextFromQt(document->Title()))) {
        case QuorbelPrompts::SaveAnswer::Cancel: return false;
        case QuorbelPrompts::SaveAnswer::Yes:
            if (!SaveDocument(document))
                return false;
            break;
        case QuorbelPrompts::SaveAnswer::No: break;
        }
    }
    return true;
}

void QuorbelMainWindow::SaveAllModified()
{
    OfferToSaveModified();
}

void QuorbelMainWindow::CloseAllDocuments()
{
    const bool wasClosing = m_closingWithoutOffer;
    m_closingWithoutOffer = true;
    m_area->closeAllSubWindows();
    m_closingWithoutOffer = wasClosing;
}

bool QuorbelMainWindow::AnyDocumentModified()
{
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [](const QuorbelDocument* document) { return document->IsModified(); });
}

void QuorbelMainWindow::UpdateDocumentActions()
{
    QuorbelView* view = ActiveView();
    QuorbelDocument* document = view ? view->Document() : nullptr;
    const bool hasDocument = document != nullptr;
    for (Command command : {Command::Close, Command::Save, Command::SaveAs, Command::Print, Command::PrintPreview})
        Action(command)->setVisible(hasDocument);
    m_editMenu->menuAction()->setVisible(hasDocument);
    m_windowMenu->menuAction()->setVisible(hasDocument);
    for (Command command : {Command::Cut, Command::Copy, Command::Paste, Command::Save, Command::Print,
                            Command::WordHelp, Command::SearchWord, Command::Undo, Command::Redo,
                            Command::SelectAll, Command::ReadOnly, Command::Find, Command::FindNext,
                            Command::Replace, Command::NewWindow, Command::Cascade, Command::Tile})
        Action(command)->setEnabled(hasDocument);
    if (view) {
        const bool writable = !view->isReadOnly();
        Action(Command::Cut)->setEnabled(writable && view->hasSelectedText());
        Action(Command::Copy)->setEnabled(view->hasSelectedText());
        Action(Command::Paste)->setEnabled(writable);
        Action(Command::Undo)->setEnabled(writable && view->isUndoAvailable());
        Action(Command::Redo)->setEnabled(writable && view->isRedoAvailable());
        Action(Command::ReadOnly)->setChecked(document->IsReadOnly());
        m_position->setText(view->PositionText());
        setWindowTitle(QStringLiteral("quorbel - ") + document->Title());
    } else {
        Action(Command::ReadOnly)->setChecked(false);
        m_position->clear();
        setWindowTitle(QStringLiteral("quorbel"));
    }
    const bool projectOpen = theProject.IsOpen() != 0;
    for (Command command : {Command::EditProject, Command::SaveProject, Command::SaveProjectAs})
        Action(command)->setEnabled(projectOpen);
    UpdateToolActions();
}

void QuorbelMainWindow::UpdateToolActions()
{
    const Command tools[] = {Command::Tool1, Command::Tool2, Command::Tool3};
    const bool hasView = ActiveView() != nullptr;
    for (int tool = 0; tool < kToolCount; ++tool) {
        QAction* action = Action(tools[tool]);
        std::string name = theProject.Tool(tool).name;
        if (name.size() > kToolTipLimit)
            name.resize(kToolTipLimit);
        action->setToolTip(TextToQt(name));
        // A view runs a tool only when the project defines it; without a view the frame's own
        // command runs and reports a missing command.
        action->setEnabled(!hasView || theProject.HasToolCommand(tool));
    }
}

void QuorbelMainWindow::AddRecentFile(const QString& path)
{
    QSettings profile = Profile();
    QStringList files;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString file = profile.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!file.isEmpty() && file != path)
            files << file;
    }
    files.prepend(path);
    for (int i = 0; i < kRecentFileCount; ++i)
        profile.setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), i < files.size() ? files[i] : QString());
    UpdateRecentFiles();
}

void QuorbelMainWindow::UpdateRecentFiles()
{
    QSettings profile = Profile();
    bool any = false;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QString file = profile.value(QStringLiteral("Recent File List/File%1").arg(i + 1)).toString();
        QAction* action = m_recentActions[static_cast<std::size_t>(i)];
        action->setVisible(!file.isEmpty());
        action->setData(file);
        const QString shown = fontMetrics().elidedText(file, Qt::ElideMiddle, fontMetrics().averageCharWidth() * 50);
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setStatusTip(file);
        any = any || !file.isEmpty();
    }
    m_recentSeparator->setVisible(any);
}

// ---- commands --------------------------------------------------------------------------------

void QuorbelMainWindow::OnOpen()
{
    const QuorbelDocument* document = ActiveDocument();
    const std::string start = document && !document->Path().isEmpty()
                                  ? PathFromQt(QFileInfo(document->Path()).absolutePath()) + "/"
                                  : std::string();
    const std::string path = RunFileDialog(FileDialogRequest::Kind::Open, "Open", start, TextFromQt(DocumentFilter()));
    if (!path.empty())
        OpenDocumentFile(PathToQt(path));
}

void QuorbelMainWindow::OnReadOnly()
{
    QuorbelDocument* document = ActiveDocument();
    if (document == nullptr)
        return;
    if (document->IsReadOnly()) {
        document->SetReadOnly(false);
    } else {
        document->SetReadOnly(true);
        Prompts().ShowMessage(kReadOnlyText, "", WorkbenchUi::Icon::Information);
    }
    UpdateDocumentActions();
}

void QuorbelMainWindow::OnSettings()
{
    const std::uint8_t fontSize = theIdeSettings.FontSize;
    const std::string fontName = theIdeSettings.FontName;
    SettingsDialog dialog(this);
    if (Prompts().ExecDialog(dialog) != QDialog::Accepted)
        return;
    WriteSettings();
    if (fontSize != theIdeSettings.FontSize || fontName != theIdeSettings.FontName)
        ApplySettingsFont();
}

void QuorbelMainWindow::ApplySettingsFont()
{
    for (QuorbelDocument* document : m_documents)
        for (QuorbelView* view : document->Views())
            view->ApplySettingsFont(ViewFontSize(theIdeSettings.FontSize), TextToQt(theIdeSettings.FontName));
}

void QuorbelMainWindow::ApplyLexerSettings()
{
    for (QuorbelDocument* document : m_documents)
        for (QuorbelView* view : document->Views())
            view->ApplyLexerSettings();
}

void QuorbelMainWindow::OnFind()
{
    QuorbelView* view = ActiveView();
    if (view == nullptr)
        return;
    FindDialog dialog(*view, this);
    Prompts().ExecDialog(dialog);
}

void QuorbelMainWindow::OnFindNext()
{
    QuorbelView* view = ActiveView();
    if (view == nullptr)
        return;
    if (LastFind().text.isEmpty()) {
        OnFind();
        return;
    }
    FindNextInView(*view);
}

void QuorbelMainWindow::OnReplace()
{
    QuorbelView* view = ActiveView();
    if (view == nullptr)
        return;
    ReplaceDialog dialog(*view, this);
    Prompts().ExecDialog(dialog);
}

void QuorbelMainWindow::OnPrint()
{
    QuorbelView* view = ActiveView();
    if (view == nullptr)
        return;
    QPrintDialog dialog(m_printer.get(), this);
    if (Prompts().ExecDialog(dialog) == QDialog::Accepted)
        m_printer->printRange(view);
}

void QuorbelMainWindow::OnPrintPreview()
{
    QuorbelView* view = ActiveView();
    if (view == nullptr)
        return;
    QPrintPreviewDialog dialog(m_printer.get(), this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, view] { m_printer->printRange(view); });
    Prompts().ExecDialog(dialog);
}

void QuorbelMainWindow::OnPrintSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    Prompts().ExecDialog(dialog);
}

std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent)
{
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("About quorbel"));
    auto* icon = new QLabel(dialog.get());
    const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(MakeQuorbelIcon(QuorbelIcon::Program).pixmap(size, size));
    auto* text = new QLabel(QString::fromLatin1(kAboutText), dialog.get());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(dialog->fontMetrics().averageCharWidth() * 2);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addLayout(row);
    layout->addWidget(buttons);
    return dialog;
}

void QuorbelMainWindow::OnAbout()
{
    const std::unique_ptr<QDialog> dialog = MakeAboutDialog(this);
    Prompts().ExecDialog(*dialog);
}

void QuorbelMainWindow::RunProjectCommand(void (*command)(ProjectCommandHost&))
{
    command(*this);
    // Loading a project reads its lexer file into the settings every view colours by.
    ApplyLexerSettings();
    UpdateDocumentActions();
}

void QuorbelMainWindow::SearchWordCommand()
{
    if (m_search == nullptr)
        return;
    const QString word = m_search->currentText();
    m_search->Remember(word);
    if (!word.isEmpty())
        AddSearchWord(SearchWords, TextFromQt(word));
    if (QuorbelView* view = ActiveView())
        view->SearchWord(TextFromQt(word));
}

void QuorbelMainWindow::LoadSearchWords()
{
    if (m_search)
        m_search->SetWords(SearchWords);
}

// ---- tools -----------------------------------------------------------------------------------

void QuorbelMainWindow::RunTool(int tool, const std::string& docPath)
{
    ToolLaunch launch;
    if (PrepareToolRun(theProject, tool, docPath, launch) != ToolRunCheck::Ready)
        return;
    if (launch.updateDocs)
        SaveAllModified();
    if (m_output == nullptr) {
        ShowWorkbenchMessage(kNoOutputWindowText);
        return;
    }
    ToolRunner runner(launch, m_output);
    runner.Run();
}

void QuorbelMainWindow::OpenFileAtLine(const QString& line)
{
    int lineNumber = 0;
    std::string name;
    if (!ParseToolMessageLine(TextFromQt(line), lineNumber, name))
        return;
    const QString file = PathToQt(ResolveToolMessageFile(name, theProject.Files(), theProject.GetProjDir()));
    if (!QFileInfo::exists(file)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("File (%1) not found").arg(file)));
        return;
    }
    QuorbelView* view = OpenDocumentFile(file);
    if (view == nullptr)
        return;
    QuorbelView* first = view->Document()->Views().front();
    for (QMdiSubWindow* window : m_area->subWindowList())
        if (window->widget() == first)
            m_area->setActiveSubWindow(window);
    first->SelectLine(lineNumber);
}

// ---- ProjectCommandHost ----------------------------------------------------------------------

bool QuorbelMainWindow::AskYesNo(const std::string& question)
{
    return Prompts().AskYesNo(question);
}

void QuorbelMainWindow::FillProjectTree(const CProjectInfo& project)
{
    m_tree->FillTree(project);
    UpdateDocumentActions();
}

void QuorbelMainWindow::ClearOutput()
{
    m_output->Clear();
}

bool QuorbelMainWindow::RunProjectDialog(CProjectInfo& project, int mode)
{
    ProjectDialog dialog(project, mode, this);
    return Prompts().ExecDialog(dialog) == QDialog::Accepted;
}

void QuorbelMainWindow::ShowMessage(const std::string& text)
{
    ShowWorkbenchMessage(text);
}

// ---- window ----------------------------------------------------------------------------------

void QuorbelMainWindow::RestorePlacement()
{
    QSettings profile = Profile();
    profile.beginGroup(QStringLiteral("Frame"));
    const int status = profile.value(QStringLiteral("Status"), -1).toInt();
    const int top = profile.value(QStringLiteral("Top"), -1).toInt();
    const int left = profile.value(QStringLiteral("Left"), -1).toInt();
    const int bottom = profile.value(QStringLiteral("Bottom"), -1).toInt();
    const int right = profile.value(QStringLiteral("Right"), -1).toInt();
    const QByteArray docks = profile.value(QStringLiteral("DockState")).toByteArray();
    profile.endGroup();
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    QSize size(available.width() * 3 / 4, available.height() * 3 / 4);
    if (status != -1 && top != -1 && left != -1 && bottom != -1 && right != -1 && right > left && bottom > top)
        size = QSize(right - left, bottom - top).boundedTo(available.size());
    resize(size);
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    if (!docks.isEmpty())
        restoreState(docks);
    if (status == kShowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void QuorbelMainWindow::SavePlacement()
{
    QSettings profile = Profile();
    profile.beginGroup(QStringLiteral("Frame"));
    const QRect normal = normalGeometry();
    const int status = isMaximized() ? kShowMaximized : (isMinimized() ? kShowMinimized : kShowNormal);
    profile.setValue(QStringLiteral("Status"), status);
    profile.setValue(QStringLiteral("Top"), normal.top());
    profile.setValue(QStringLiteral("Left"), normal.left());
    profile.setValue(QStringLiteral("Bottom"), normal.bottom() + 1);
    profile.setValue(QStringLiteral("Right"), normal.right() + 1);
    profile.setValue(QStringLiteral("DockState"), saveState());
    profile.endGroup();
}

void QuorbelMainWindow::closeEvent(QCloseEvent* event)
{
    // A run pumps the event loop; the window closes once the run has ended.
    if (ToolRunner::IsAnyRunning()) {
        m_closeAfterRun = true;
        event->ignore();
        return;
    }
    if (!OfferToSaveModified()) {
        m_closeAfterRun = false;
        event->ignore();
        return;
    }
    SavePlacement();
    WriteSearchWords(SearchWords);
    CloseAllDocuments();
    event->accept();
}

void QuorbelMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void QuorbelMainWindow::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}
