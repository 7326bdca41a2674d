/*
 * Builds the main window from one set of actions and six parts, and ties them together. A
 * triggered action runs a frame command here or goes to a part, mostly for the active document.
 * The parts signal back when documents, the project or tool runs change, and UpdateCommands then
 * brings menus, actions and title into line with the active view. The parts are made so that each
 * one gets only finished ones, and the menus must exist before the first UpdateCommands. Closing
 * is a sequence of its own: running tools are stopped first, then modified documents are offered
 * for saving, then settings are written.
 */
#include "workbench/ui/QuorbelMainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/FrameBars.h"
#include "workbench/ui/HelpPages.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelIcons.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/ui/SearchCommand.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/ui/ToolCommands.h"
#include "workbench/ui/ToolRunner.h"
#include "workbench/ui/ViewCommands.h"
#include "workbench/IdeSettings.h"
#include "workbench/WorkbenchPaths.h"

#include <algorithm>

namespace {

// On a window too narrow for the whole toolbar the search box gives up width, down to half of its
// own, before a button goes into the bar's overflow: the tools and Stop Tool stay on the bar.
class SearchBoxGivesWay : public QObject {
public:
    // The bar is the parent and so the owner, which is why CreateToolBar can make one with new and
    // keep no pointer.
    SearchBoxGivesWay(QToolBar& bar, QWidget& box) : QObject(&bar), m_bar(bar), m_box(box)
    {
        bar.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A resize changes the room there is, and the first show is when the bar has its real size
        // to measure against.
        if (watched == &m_bar && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Fit();
        // False lets the bar handle the event itself as well; the filter only watches.
        return false;
    }

private:
    void Fit()
    {
        const int full = m_box.sizeHint().width();
        // A vertical bar keeps this full width, which lifts any limit set while it was horizontal.
        int width = full;
        if (m_bar.orientation() == Qt::Horizontal) {
            // What the bar needs with the box at its full width, against what it has.
            const int shown = std::min(full, m_box.maximumWidth());
            // The bar's size hint counts the box at its present limit, so that share is taken out
            // and the full width put in. Without this the result would depend on the limit set
            // last time, and the box could not grow back properly.
            const int needed = m_bar.sizeHint().width() - shown + full;
            // With a full width of 200, a present limit of 150, a bar hint of 850 and a bar 820
            // wide, needed is 850 - 150 + 200 = 900, so 80 are lacking and the box gets 120. A bar
            // 700 wide would give 0, which is raised to half, 100. A bar with room to spare gives
            // more than 200, which is cut to 200.
            width = std::clamp(full - (needed - m_bar.width()), full / 2, full);
        }
        // At full width the limit is removed rather than set to the hint, so the layout may
        // stretch the box again.
        const int limit = width >= full ? QWIDGETSIZE_MAX : width;
        if (m_box.maximumWidth() != limit)
            m_box.setMaximumWidth(limit);
    }

    QToolBar& m_bar;
    QWidget& m_box;
};

}  // namespace

QuorbelMainWindow::QuorbelMainWindow(QWidget* parent)
    : QMainWindow(parent), m_actions(std::make_unique<QuorbelActions>(this))
{
    setWindowTitle(QString::fromLatin1(kQuorbelTitle));
    setObjectName(QStringLiteral("QuorbelMainWindow"));
    setAcceptDrops(true);
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));

    // The documents come first because every later part is given a reference to them.
    m_documents = std::make_unique<DocumentArea>(this);
    setCentralWidget(m_documents->Area());
    m_view = std::make_unique<ViewCommands>(this, *m_documents, *m_actions);
    m_tools = std::make_unique<ToolCommands>(this, *m_documents, *m_actions);
    m_project = std::make_unique<ProjectFrame>(this, *m_documents, *m_tools, *m_actions);
    m_search = std::make_unique<SearchCommand>(m_toolBar, *m_documents, *m_actions);
    // The bars come last of the parts: they take the output window from the tools and the tree
    // from the project, so both must exist by now.
    m_bars = std::make_unique<FrameBars>(*this, m_toolBar, m_tools->Output(), m_project->Tree(), *m_actions);
    ConnectFrameCommands();
    CreateToolBar();
    CreateMenus();

    // Connected only after CreateMenus, since UpdateCommands uses m_editMenu and m_windowMenu,
    // which are null until then.
    connect(m_documents.get(), &DocumentArea::StateChanged, this, &QuorbelMainWindow::UpdateCommands);
    connect(m_documents.get(), &DocumentArea::PositionChanged, m_bars.get(), &FrameBars::SetPosition);
    connect(m_project.get(), &ProjectFrame::ProjectChanged, this, &QuorbelMainWindow::UpdateCommands);
    connect(m_tools.get(), &ToolCommands::RunStateChanged, m_bars.get(), &FrameBars::SetState);
    // Carries out a close that closeEvent put off while a tool was running. The zero timer lets
    // the code that sent the signal return before the window closes, and with this window as its
    // context the call is dropped if the window is gone by then.
    connect(&ToolRunEvents::Instance(), &ToolRunEvents::AllRunsEnded, this, [this] {
        if (m_closeAfterRun)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    // Gives the actions, menus and title their first state, as no signal has arrived yet.
    UpdateCommands();
}

QuorbelMainWindow::~QuorbelMainWindow()
{
    // Nothing the bars or the parts signal while they go reaches this window any more.
    for (QObject* sender : std::initializer_list<QObject*>{m_documents.get(), m_project.get(), m_toolBar})
        sender->disconnect(this);
    // The reverse of the order of construction, because later parts were given references to
    // earlier ones. Once a part is reset, the shorthands below that go through it must not be
    // called.
    m_bars.reset();
    m_search.reset();
    m_project.reset();
    m_tools.reset();
    m_view.reset();
    m_documents.reset();
}

// ---- shorthands ------------------------------------------------------------------------------

QuorbelView* QuorbelMainWindow::NewDocument() { return m_documents->NewDocument(); }
QuorbelView* QuorbelMainWindow::OpenDocumentFile(const QString& path) { return m_documents->OpenDocumentFile(path); }
QuorbelView* QuorbelMainWindow::ActiveView() const { return m_documents->ActiveView(); }
void QuorbelMainWindow::RunTool(int tool, const std::string& docPath) { m_tools->RunTool(tool, docPath); }
void QuorbelMainWindow::OpenFileAtLine(const QString& line) { m_tools->OpenFileAtLine(line); }
OutputWindow* QuorbelMainWindow::Output() const { return m_tools->Output(); }
ProjectTree* QuorbelMainWindow::Tree() const { return m_project->Tree(); }
SearchCombo* QuorbelMainWindow::SearchBox() const { return m_search->SearchBox(); }
QDockWidget* QuorbelMainWindow::OutputBar() const { return m_bars->OutputBar(); }
QDockWidget* QuorbelMainWindow::TreeBar() const { return m_bars->TreeBar(); }
QLabel* QuorbelMainWindow::PositionLabel() const { return m_bars->PositionLabel(); }
QMdiArea* QuorbelMainWindow::Area() const { return m_documents->Area(); }
void QuorbelMainWindow::RestorePlacement() { m_bars->RestorePlacement(); }

void QuorbelMainWindow::ApplyLexerSettings()
{
    // The views go first, so that the command states are worked out from views that already have
    // the new settings.
    m_documents->ApplyLexerSettings();
    UpdateCommands();
}

// ---- commands --------------------------------------------------------------------------------

void QuorbelMainWindow::ConnectFrameCommands()
{
    auto on = [this](Command command, auto slot) { connect(Action(command), &QAction::triggered, this, slot); };
    // Looks up the active document when the action is triggered, not when it is connected, so the
    // command follows the user from document to document and does nothing when there is none.
    auto onDocument = [this](Command command, auto act) {
        connect(Action(command), &QAction::triggered, this, [this, act] {
            if (QuorbelDocument* document = m_documents->ActiveDocument())
                act(*m_documents, document);
        });
    };
    on(Command::New, [this] { m_documents->NewDocument(); });
    on(Command::Open, &QuorbelMainWindow::OnOpen);
    onDocument(Command::Close, [](DocumentArea& area, QuorbelDocument* document) { area.CloseDocument(document); });
    onDocument(Command::Save, [](DocumentArea& area, QuorbelDocument* document) { area.SaveDocument(document); });
    onDocument(Command::SaveAs, [](DocumentArea& area, QuorbelDocument* document) { area.SaveDocumentAs(document); });
    // Exit goes through close(), so it meets the same questions in closeEvent as the window's own
    // close button.
    on(Command::Exit, [this] { close(); });
    on(Command::Settings, &QuorbelMainWindow::OnSettings);
    connect(Action(Command::HelpTopics), &QAction::triggered, this, [] { OpenHelpPage("index.htm"); });
    on(Command::About, &QuorbelMainWindow::OnAbout);
}

void QuorbelMainWindow::UpdateCommands()
{
    // The parts set the states of their own actions; only the two menus, the position and the
    // title are set here.
    m_view->UpdateViewActions();
    m_project->UpdateProjectActions();
    QuorbelView* view = m_documents->ActiveView();
    m_tools->UpdateToolActions(view != nullptr);
    // Hiding the menu's own action takes the whole menu off the menu bar. This asks only for a
    // view, while the title and position below need a view that has a document.
    m_editMenu->menuAction()->setVisible(view != nullptr);
    m_windowMenu->menuAction()->setVisible(view != nullptr);
    if (view && view->Document()) {
        // A view titled main.c with unsaved changes gives "quorbel - main.c *"; once it is saved
        // the star goes.
        m_bars->SetPosition(view->PositionText());
        // The maximized documents have no title bar: unsaved changes show here.
        setWindowTitle(QString::fromLatin1(kQuorbelTitle) + QStringLiteral(" - ") + m_documents->ViewTitle(view) +
                       (view->Document()->IsModified() ? QStringLiteral(" *") : QString()));
    } else {
        m_bars->SetPosition(QString());
        setWindowTitle(QString::fromLatin1(kQuorbelTitle));
    }
}

void QuorbelMainWindow::OnOpen()
{
    const QuorbelDocument* document = m_documents->ActiveDocument();
    // The dialog starts in the folder of the active document: /src/app/main.c gives "/src/app/",
    // the slash marking it as a folder. With no document, or one that has no path yet, the start
    // is empty.
    const std::string start = document && !document->Path().isEmpty()
                                  ? PathFromQt(QFileInfo(document->Path()).absolutePath()) + "/"
                                  : std::string();
    const std::string path = RunFileDialog(FileDialogRequest::Kind::Open, "Open", start, "Source Files (*.*)");
    // An empty path means that no file was chosen, and nothing is opened.
    if (!path.empty())
        m_documents->OpenDocumentFile(PathToQt(path));
}

void QuorbelMainWindow::OnSettings()
{
    // Copies of the font settings from before the dialog, to be compared with theIdeSettings once
    // it is accepted.
    const std::uint8_t fontSize = theIdeSettings.FontSize;
    const std::string fontName = theIdeSettings.FontName;
    SettingsDialog dialog(this);
    if (PromptsInUse().ExecDialog(dialog) != QDialog::Accepted)
        return;
    WriteSettings();
    // The views take the font again only when its size or name differs, so other settings leave
    // them alone.
    if (fontSize != theIdeSettings.FontSize || fontName != theIdeSettings.FontName)
        m_documents->ApplySettingsFont();
}

std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent)
{
    // The returned pointer owns the dialog even when it has a parent, so it must be let go before
    // the parent is destroyed. The labels, buttons and layouts belong to the dialog.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QStringLiteral("About quorbel"));
    auto* icon = new QLabel(dialog.get());
    // The style's own message box icon size makes the box match the desktop's others.
    const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(MakeQuorbelIcon(QuorbelIcon::Program).pixmap(size, size));
    auto* text = new QLabel(QString::fromLatin1(kAboutText), dialog.get());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    // The gap follows the font: at an average character width of 7 pixels it is 14.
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
    // Run through the prompts in use rather than directly, so that prompts which answer at once do
    // not wait here.
    PromptsInUse().ExecDialog(*dialog);
}

// ---- menus and toolbar -----------------------------------------------------------------------

QAction* QuorbelMainWindow::ToolBarCopy(QAction* action)
{
    // The menus hide the document commands while no document is open; the toolbar keeps their
    // buttons in place, disabled.
    auto* copy = new QAction(action->icon(), action->text(), this);
    // The texts and the icon are taken once; only the enabled state is kept up to date afterwards.
    copy->setToolTip(action->toolTip());
    copy->setStatusTip(action->statusTip());
    copy->setEnabled(action->isEnabled());
    // A click on the copy triggers the original action, so the command is connected in one place
    // and runs once.
    connect(copy, &QAction::triggered, action, &QAction::trigger);
    // Visibility is deliberately not passed on: the original can be hidden in the menus while this
    // button stays. With the copy as context, the connection ends when either action is destroyed.
    connect(action, &QAction::changed, copy, [copy, action] { copy->setEnabled(action->isEnabled()); });
    return copy;
}

void QuorbelMainWindow::CreateToolBar()
{
    // The same action objects go into the menus, so enabling one changes its button and its menu
    // entry together. Save and Print are the exceptions and go in as copies.
    m_toolBar->addAction(Action(Command::New));
    m_toolBar->addAction(Action(Command::Open));
    m_toolBar->addAction(ToolBarCopy(Action(Command::Save)));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action(Command::Cut));
    m_toolBar->addAction(Action(Command::Copy));
    m_toolBar->addAction(Action(Command::Paste));
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_search->SearchBox());
    new SearchBoxGivesWay(*m_toolBar, *m_search->SearchBox());
    m_toolBar->addAction(Action(Command::SearchWord));
    m_toolBar->addSeparator();
    // The Tools menu goes through the same list, so both show the tools in the same order.
    for (Command tool : kToolCommands)
        m_toolBar->addAction(Action(tool));
    m_toolBar->addAction(Action(Command::StopTool));
    m_toolBar->addAction(Action(Command::WordHelp));
    m_toolBar->addSeparator();
    m_toolBar->addAction(ToolBarCopy(Action(Command::Print)));
    m_toolBar->addAction(Action(Command::About));
}

void QuorbelMainWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    for (Command command : {Command::New, Command::Open, Command::Close, Command::Save, Command::SaveAs})
        file->addAction(Action(command));
    file->addSeparator();
    QMenu* project = file->addMenu(QStringLiteral("Project"));
    for (Command command : {Command::NewProject, Command::OpenProject, Command::EditProject, Command::SaveProject,
                            Command::SaveProjectAs})
        project->addAction(Action(command));
    file->addSeparator();
    for (Command command : {Command::Print, Command::PrintPreview, Command::PrintSetup})
        file->addAction(Action(command));
    // The separator above Exit is kept because AddRecentFilesTo is given it together with the
    // menu.
    QAction* exitSeparator = file->addSeparator();
    file->addAction(Action(Command::Exit));
    m_documents->AddRecentFilesTo(file, exitSeparator);

    // Kept in a member, as is the Window menu, so that UpdateCommands can hide it while there is
    // no active view.
    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (Command command : {Command::Undo, Command::Redo})
        m_editMenu->addAction(Action(command));
    m_editMenu->addSeparator();
    for (Command command : {Command::Cut, Command::Copy, Command::Paste, Command::SelectAll})
        m_editMenu->addAction(Action(command));
    m_editMenu->addSeparator();
    m_editMenu->addAction(Action(Command::ReadOnly));
    m_editMenu->addSeparator();
    for (Command command : {Command::Find, Command::FindNext, Command::Replace})
        m_editMenu->addAction(Action(command));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    for (Command command : {Command::ToggleToolbar, Command::ToggleStatusBar, Command::ToggleProjTree,
                            Command::ToggleOutprint})
        view->addAction(Action(command));
    view->addSeparator();
    view->addAction(Action(Command::Settings));

    // The tools have a menu of their own, so that Stop is reached from the keyboard too.
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    for (Command tool : kToolCommands)
        tools->addAction(Action(tool));
    tools->addSeparator();
    tools->addAction(Action(Command::StopTool));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    for (Command command : {Command::NewWindow, Command::Cascade, Command::Tile})
        m_windowMenu->addAction(Action(command));
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(Action(Command::WordHelp));
    m_documents->AddWindowListTo(m_windowMenu);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(Command::HelpTopics));
    help->addSeparator();
    help->addAction(Action(Command::About));
}

// ---- window ----------------------------------------------------------------------------------

void QuorbelMainWindow::closeEvent(QCloseEvent* event)
{
    // A run pumps the event loop; the window closes once the run has ended.
    if (ToolRunner::IsAnyRunning()) {
        // The first close during a run asks; after a Yes, further attempts while the tool is still
        // ending are ignored without asking again.
        if (!m_closeAfterRun) {
            if (!PromptsInUse().AskYesNo(kEndRunningToolQuestion)) {
                event->ignore();
                return;
            }
            // Set before StopAll, so that the flag is already there for the AllRunsEnded handler
            // even if the runs end during that call.
            m_closeAfterRun = true;
            m_tools->StopAll();
        }
        // The window stays open for now; the handler connected in the constructor calls close()
        // again when the runs have ended.
        event->ignore();
        return;
    }
    if (!m_documents->OfferToSaveModified()) {
        // Stopping at the save offer also gives up the pending close. Otherwise the end of some
        // later tool run would close the window unasked.
        m_closeAfterRun = false;
        event->ignore();
        return;
    }
    // Reached only when nothing can cancel the close any more. The placement is saved while the
    // bars and documents are still as the user left them.
    m_bars->SavePlacement();
    WriteSearchWords(SearchWords);
    // The save offer has been dealt with above, so the documents can go now.
    m_documents->CloseAllDocuments();
    event->accept();
}

void QuorbelMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag that carries URLs is welcome here; whether they are local files is looked at in
    // dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void QuorbelMainWindow::dropEvent(QDropEvent* event)
{
    // Each local file opens in turn, and other URLs, such as a web address dropped with them, are
    // passed over.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_documents->OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}
