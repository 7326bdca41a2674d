// The main window's menus, toolbar buttons and keys, built from the command table
// (debugger/app/frame/DMenuTable.h), and the acts of the window itself that the table names.
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <utility>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DFrameKeys.h"
#include "debugger/app/frame/DMenuPrompts.h"
#include "debugger/app/frame/DMenuRoute.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/dialogs/DSourceFileTree.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/dialogs/DWatchTimerDialog.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrViewMaster.h"

using debrix_menu::Action;
using debrix_menu::Row;
using debrix_menu::State;
using debrix_menu::WindowAct;

namespace {

// A toolbar button's short label (its accessible name, and its text where the style shows texts)
// and its icon. The icons are the debugger's own set on every desktop: no icon theme has them all
// (a theme's icon beside its own would mix two families on one bar), and Go stays the green button
// that the Animate dialog names.
struct ButtonLook {
    int id;
    const char* label;
    const char* icon;  // the file in the ":/icons" resource, without ".svg"
};

constexpr ButtonLook kButtonLooks[] = {
    {33039, "Focus", "focus"},
    {32804, "Play", "play-file"},
    {32802, "View", "view-file"},
    {33068, "Files", "source-files"},
    {32800, "Load", "load"},
    {32845, "Mixed", "mixed"},
    {debrix_menu::kGoHalt, "Go", "go"},
    {32923, "Over", "step-over"},
    {32922, "Into", "step-into"},
    {32924, "Instr", "step-instruction"},
    {33059, "Reset", "reset"},
    {32901, "Breaks", "breakpoints"},
    {32861, "Dump", "dump"},
    {32863, "Edit", "edit-memory"},
    {32868, "Watch", "watch"},
    {32881, "Symbols", "symbols"},
    {57669, "?", "context-help"},
    {debrix_menu::kExecute, "Execute", "execute"},
    {debrix_menu::kCancelLine, "Cancel", "cancel"},
};
// Go/Halt while the target runs.
constexpr ButtonLook kHaltLook = {debrix_menu::kGoHalt, "Halt", "halt"};

const ButtonLook* FindButtonLook(int id, bool running)
{
    if (id == debrix_menu::kGoHalt && running)
        return &kHaltLook;
    for (const ButtonLook& look : kButtonLooks) {
        if (look.id == id)
            return &look;
    }
    return nullptr;
}

QString ButtonText(int id, bool running)
{
    const ButtonLook* look = FindButtonLook(id, running);
    return look ? QString::fromUtf8(look->label) : QString();
}

QIcon ButtonIcon(int id, bool running)
{
    const ButtonLook* look = FindButtonLook(id, running);
    if (!look)
        return {};
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(look->icon)));
}

QString Prompt(int id) { return GrTextToQt(debrix_menu::StatusPrompt(id)); }

QString PlainText(const char* text)
{
    QString plain = QString::fromUtf8(text);
    plain.remove(QLatin1Char('&'));
    if (plain.endsWith(QStringLiteral("...")))
        plain.chop(3);
    return plain;
}

}  // namespace

void DMainWindow::LoadWindowOptions()
{
    m_recent.Load();
    m_alwaysOnTop = m_app.Options().alwaysOnTop;
}

// The options live in the application, which stores them at exit.
void DMainWindow::StoreWindowOptions() const {}

void DMainWindow::CreateMenus()
{
    for (const std::string& title : debrix_menu::Menus()) {
        QMenu* menu = menuBar()->addMenu(GrTextToQt(title));
        menu->setObjectName(PlainText(title.c_str()) + QStringLiteral("Menu"));
        m_menus[title] = menu;
        connect(menu, &QMenu::aboutToShow, this, &DMainWindow::RefreshMenuState);
    }
    // A greyed Find says why in its tooltip: a menu shows no status tip of a greyed item.
    m_menus.at("&Edit")->setToolTipsVisible(true);
    m_windowMenu = m_menus.at("&Window");
    std::map<debrix_menu::Check, QActionGroup*> radioGroups;
    for (const Row& row : debrix_menu::Rows()) {
        // The tab entries of the Window menu and their keys belong to the tab container.
        if (row.act == WindowAct::SelectTab)
            continue;
        auto* action = new QAction(GrTextToQt(row.text), this);
        action->setData(row.id);
        action->setObjectName(QStringLiteral("Command%1").arg(row.id));
        QList<QKeySequence> keys;
        for (const QString& key : QString::fromUtf8(row.keys).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys.append(QKeySequence(key));
        action->setShortcuts(keys);
        // Halt's keys work also while a long operation's progress display has the keys: a run that
        // waits for its line is halted from there.
        action->setShortcutContext(row.id == debrix_menu::kHalt ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        action->setCheckable(row.check != debrix_menu::Check::None);
        action->setStatusTip(Prompt(row.id));
        if (row.radio) {
            // One group per exclusive choice (focus grab, radix, case mode): the menu draws radio marks.
            QActionGroup*& group = radioGroups[row.check];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(action);
        }
        const int id = row.id;
        connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
        if (*row.menu) {
            QMenu* menu = m_menus.at(row.menu);
            if (row.groupStart)
                menu->addSeparator();
            menu->addAction(action);
        } else {
            // Keys and toolbar buttons only: the window holds the action so its keys work.
            addAction(action);
        }
        m_actions[row.id] = action;
    }
    // The keys of a greyed Find or Clear Window say why in the status bar rather than do nothing.
    for (int id : {kFindCommand, kFindNextCommand, kFindPreviousCommand, kClearWindowCommand}) {
        auto* note = new QAction(this);
        note->setObjectName(QStringLiteral("Unavailable%1").arg(id));
        note->setShortcuts(m_actions.at(id)->shortcuts());
        note->setShortcutContext(Qt::WindowShortcut);
        note->setEnabled(false);
        connect(note, &QAction::triggered, this, [this, id] { ShowStatusNote(EditUnavailableTip(id)); });
        addAction(note);
        m_editNotes[id] = note;
    }
    // The tab container appends its entries after a separator.
    m_windowMenu->addSeparator();
}

void DMainWindow::CreateToolbarButtons()
{
    // The buttons share the command bar's row: icons only, each with its tool tip and prompt.
    m_buttonBar = new QToolBar(QStringLiteral("Buttons"), this);
    m_buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    // Small icons, the size the style gives menus, keep the row within an 800-pixel window.
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    for (QToolBar* bar : {static_cast<QToolBar*>(m_commandBar), m_buttonBar}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(iconSize, iconSize));
    }
    addToolBar(Qt::TopToolBarArea, m_buttonBar);
    const std::pair<int, QToolButton*> barButtons[] = {{debrix_menu::kExecute, m_commandBar->ExecuteButton()},
                                                       {debrix_menu::kCancelLine, m_commandBar->CancelButton()}};
    for (const auto& [id, button] : barButtons) {
        button->setIcon(ButtonIcon(id, false));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setToolTip(GrTextToQt(debrix_menu::ToolTip(id)));
        button->setStatusTip(Prompt(id));
    }
    const std::vector<int>& bar = debrix_menu::Toolbar();
    bool leading = true;
    for (int id : bar) {
        // The command bar has its own Execute and Cancel buttons.
        if (id == debrix_menu::kExecute || id == debrix_menu::kCancelLine)
            continue;
        if (id == 0) {
            // The separator after Cancel stays with the command bar.
            if (!leading)
                m_buttonBar->addSeparator();
            leading = false;
            continue;
        }
        leading = false;
        const Row* row = debrix_menu::Find(id);
        auto* action = new QAction(ButtonIcon(id, false), ButtonText(id, false), m_buttonBar);
        action->setObjectName(QStringLiteral("Button%1").arg(id));
        action->setToolTip(GrTextToQt(debrix_menu::ToolTip(id)));
        action->setStatusTip(Prompt(id));
        action->setCheckable(row->check != debrix_menu::Check::None);
        connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
        m_buttonBar->addAction(action);
        m_toolActions[id] = action;
    }
}

QAction* DMainWindow::MenuAction(int id) const
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QAction* DMainWindow::ToolbarAction(int id) const
{
    auto found = m_toolActions.find(id);
    return found == m_toolActions.end() ? nullptr : found->second;
}

QMenu* DMainWindow::Menu(const std::string& title) const
{
    auto found = m_menus.find(title);
    return found == m_menus.end() ? nullptr : found->second;
}

State DMainWindow::MenuState() const
{
    State window;
    const DAppOptions& options = m_app.Options();
    window.manualFocus = options.manualFocus;
    window.grabFocus = options.commandBoxGrabFocus;
    window.autoWatch = options.autowatchLocals;
    window.alwaysOnTop = m_alwaysOnTop;
    window.ex1Set = !options.ex1.commandLine.empty();
    window.ex2Set = !options.ex2.commandLine.empty();
    window.timedRefresh = m_timedRefresh.Values().update;
    window.refreshInterval = m_timedRefresh.Values().interval;
    window.recentCount = m_recent.Count();
    window.tabCount = m_tabs ? m_tabs->TabCount() : DMainWindow::TabCount;
    window.toolbarShown = m_commandBar->isVisibleTo(const_cast<DMainWindow*>(this)) || !isVisible();
    window.statusBarShown = !statusBar()->isHidden();
    return debrix_menu::ReadState(*m_frame, window);
}

void DMainWindow::RefreshMenuState()
{
    if (m_actions.empty())
        return;
    ++m_menuEvaluations;
    const State state = MenuState();
    for (const Row& row : debrix_menu::Rows()) {
        const bool enabled = debrix_menu::Enabled(row, state) && debrix_menu::HasRoute(*m_frame, row);
        const bool checked = debrix_menu::Checked(row, state);
        if (QAction* action = MenuAction(row.id)) {
            action->setEnabled(enabled);
            if (action->isCheckable())
                action->setChecked(checked);
            if (row.act == WindowAct::RecentFile) {
                action->setVisible(row.value < m_recent.Count());
                if (row.value < m_recent.Count())
                    action->setText(GrTextToQt(m_recent.MenuText(row.value)));
            } else if (row.id == debrix_menu::kTimedRefresh) {
                action->setText(GrTextToQt(debrix_menu::Text(row, state)));
            }
        }
        if (QAction* button = ToolbarAction(row.id)) {
            button->setEnabled(enabled);
            if (button->isCheckable())
                button->setChecked(checked);
            if (row.id == debrix_menu::kGoHalt) {
                button->setText(ButtonText(row.id, state.running));
                button->setIcon(ButtonIcon(row.id, state.running));
            }
        }
    }
    // The tab container's entries of the Window menu.
    const QString selectTab = Prompt(debrix_menu::kFirstTab);
    for (int tab = 0; m_tabs && tab < m_tabs->TabCount(); ++tab) {
        if (QAction* entry = m_tabs->MenuAction(tab))
            entry->setStatusTip(selectTab);
    }
    RefreshEditActions();
}

void DMainWindow::RunMenuCommand(int id)
{
    // In context help a command chosen opens its page instead of running.
    if (m_contextHelp) {
        EndContextHelp();
        ShowHelp(static_cast<uint32_t>(id));
        return;
    }
    // F1: the page of the pane or dialog that has the keys.
    if (id == kHelpKeyCommand) {
        ShowHelp(FocusHelpContext());
        return;
    }
    const Row* row = debrix_menu::Find(id);
    if (!row)
        return;
    const State state = MenuState();
    // Keys reach here also when the menus have not been refreshed since the state changed.
    if (!debrix_menu::Enabled(*row, state)) {
        RefreshMenuState();
        return;
    }
    switch (row->action) {
    case Action::Command:
        // Menu commands are not recorded.
        IssueCommand(debrix_menu::CommandLine(*row, state), false);
        break;
    case Action::Dialog:
        // Each dialog issues its command itself when the user ends it with OK.
        debrix_menu::RunDialogRoute(*m_frame, *row);
        UpdateTitle();
        break;
    case Action::Window:
        RunWindowAct(*row, state);
        break;
    }
    RefreshMenuState();
}

void DMainWindow::RunWindowAct(const Row& row, const State& state)
{
    auto* pane = qobject_cast<GrScrollView*>(KeyWidget());
    QLineEdit* box = m_commandBar->Box()->lineEdit();
    switch (row.act) {
    case WindowAct::Copy:
        if (pane && pane->CanCopy())
            pane->Copy();
        else
            box->copy();
        break;
    case WindowAct::Paste: box->paste(); break;
    case WindowAct::Cut: box->cut(); break;
    case WindowAct::SelectAll:
        if (pane)
            pane->SelectAll();
        else
            box->selectAll();
        break;
    case WindowAct::Find: EditFind(); break;
    case WindowAct::FindNext: EditFindNext(); break;
    case WindowAct::FindPrevious: EditFindPrevious(); break;
    case WindowAct::ClearWindow: EditClearWindow(); break;
    case WindowAct::ToggleMixed: {
        DSourceLines& source = m_frame->SourceText();
        const int mode = source.GetPreferredMode() == 2 && source.GetMode() == 2 ? 1 : 2;
        source.SetPreferredMode(mode, m_ui.SourcePaneTopLine(), m_ui.SourcePaneVisibleLines());
        m_frame->UpdateViews(ViewNotice::Source(false));
        break;
    }
    case WindowAct::RefreshWatches: m_frame->ShowWatch(); break;
    case WindowAct::TimedRefresh: RunTimedRefreshCommand(); break;
    case WindowAct::AutoWatch:
        m_app.Options().autowatchLocals = !state.autoWatch;
        // Turning it on shows the locals at once.
        if (!state.autoWatch)
            m_frame->ShowWatch();
        break;
    case WindowAct::AutoGenerate:
        DModel::SymbolTable().SetAutoGenerate(!state.autoGenerate);
        break;
    case WindowAct::LeadingDigit:
        DModel::DataInfo().SetLeadingDigitRequired(!state.leadingDigit);
        break;
    case WindowAct::RunUntilMain: m_app.SetRunUntilMain(!state.runUntilMain); break;
    case WindowAct::ManualFocus: m_app.Options().manualFocus = !state.manualFocus; break;
    case WindowAct::GrabFocus: m_app.Options().commandBoxGrabFocus = row.value; break;
    case WindowAct::FontAndColor: m_app.EditFontsAndColors(*m_frame); break;
    case WindowAct::TabSize: m_app.EditTabSize(*m_frame); break;
    case WindowAct::Extensions: m_app.EditExtensions(m_ui); break;
    case WindowAct::HelpTopics:
    case WindowAct::ContextHelp: StartContextHelp(); break;
    case WindowAct::ToolbarShown:
        m_commandBar->setVisible(!state.toolbarShown);
        m_buttonBar->setVisible(!state.toolbarShown);
        break;
    case WindowAct::StatusBarShown: statusBar()->setVisible(!state.statusBarShown); break;
    case WindowAct::ShowComm:
        m_app.SetShowCommunications(!m_app.ShowCommunications());
        break;
    case WindowAct::TargetComm: EditTargetCommunications(); break;
    case WindowAct::AlwaysOnTop: SetAlwaysOnTop(!m_alwaysOnTop); break;
    case WindowAct::FloatTab: m_tabs->FloatView(-1); break;
    case WindowAct::DockAll: m_tabs->DockView(nullptr); break;
    case WindowAct::SelectTab: SelectView(row.value, true); break;
    case WindowAct::NextPane: focusNextPrevChild(true); break;
    case WindowAct::PreviousPane: focusNextPrevChild(false); break;
    case WindowAct::RecentFile: OpenRecentFile(row.value); break;
    case WindowAct::About: ShowAbout(); break;
    case WindowAct::Exit: close(); break;
    case WindowAct::Execute: m_commandBar->DoIt(); break;
    case WindowAct::CancelLine: m_commandBar->CancelLine(); break;
    case WindowAct::SelectSourceFile: DSourceFileTree::Open(*this); break;
    case WindowAct::Nothing:
    case WindowAct::None:
        break;
    }
}

// The Edit commands act on the text pane that has the keys, else on the selected tab's.
DTextPane* DMainWindow::EditTextPane() const
{
    if (auto* pane = qobject_cast<DTextPane*>(KeyWidget()))
        return pane;
    return qobject_cast<DTextPane*>(m_tabs->CurrentView());
}

QString DMainWindow::EditUnavailableTip(int id) const
{
    // The tab that would have been searched: the one whose pane has the keys (it may float), else
    // the selected one.
    int tab = m_tabs->Model().Current();
    for (int index = 0; index < m_tabs->TabCount(); ++index) {
        QWidget* view = m_tabs->TabView(index);
        QWidget* keys = KeyWidget();
        if (view && keys && (view == keys || view->isAncestorOf(keys)))
            tab = index;
    }
    QString title = tab >= 0 && tab < m_tabs->TabCount() ? GrTextToQt(m_tabs->Model().Title(tab)) : QString();
    title.remove(QLatin1Char('&'));
    // Short enough for the message pane of a small window beside the current line's pane.
    const QString what = id == kClearWindowCommand ? tr("Clear Window") : tr("Find");
    return tr("%1 tab: %2 works in Data, Output and View").arg(title, what);
}

void DMainWindow::EditFind()
{
    if (DTextPane* pane = EditTextPane())
        pane->OpenFind();
    else
        ShowStatusNote(EditUnavailableTip(kFindCommand));
}

void DMainWindow::EditFindNext()
{
    if (DTextPane* pane = EditTextPane())
        pane->FindNext();
    else
        ShowStatusNote(EditUnavailableTip(kFindCommand));
}

void DMainWindow::EditFindPrevious()
{
    if (DTextPane* pane = EditTextPane())
        pane->FindPrevious();
    else
        ShowStatusNote(EditUnavailableTip(kFindCommand));
}

void DMainWindow::EditClearWindow()
{
    if (DTextPane* pane = EditTextPane())
        pane->ClearWindow();
    else
        ShowStatusNote(EditUnavailableTip(kClearWindowCommand));
}

void DMainWindow::EditTargetCommunications()
{
    RunTargetCommunications(*m_frame);
    UpdateTitle();
}

void DMainWindow::ShowAbout()
{
    DAboutDialog dialog(m_app, this);
    dialog.exec();
}

void DMainWindow::RunTimedRefreshCommand()
{
    if (m_timedRefresh.Values().update) {
        m_timedRefresh.TurnOff();
        m_timedRefresh.Store();
        ControlTimer();
        return;
    }
    const bool talks = DModel::HasCommInterface() && DModel::TargetComm().HasTalkWhileRunning();
    DWatchTimerDialog dialog(m_timedRefresh.Values(), talks, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const DTimedRefresh::Settings chosen = dialog.Chosen();
    m_timedRefresh.Apply(chosen.interval, chosen.watch, chosen.memory, chosen.running, chosen.stopped);
    m_timedRefresh.Store();
    ControlTimer();
}

int DMainWindow::OpenRecentFile(int index)
{
    if (index < 0 || index >= m_recent.Count())
        return 0;
    const std::string path = m_recent.At(index);
    if (!QFileInfo::exists(GrTextToQt(path))) {
        // A file that has gone leaves the list.
        m_recent.Remove(index);
        m_recent.Store();
    }
    const int result = m_app.OpenFile(*m_frame, path);
    UpdateTitle();
    return result;
}

int DMainWindow::OpenDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const int result = m_app.OpenFile(*m_frame, GrTextFromQt(path));
        UpdateTitle();
        RefreshMenuState();
        if (result != 0)
            return result;
    }
    return 0;
}

void DMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void DMainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    OpenDroppedFiles(paths);
}

void DMainWindow::SetAlwaysOnTop(bool on)
{
    m_alwaysOnTop = on;
    m_app.Options().alwaysOnTop = on;
    const bool wasVisible = isVisible();
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // Changing the flags hides a shown window.
        if (wasVisible)
            show();
    }
}

namespace {

// The focus marker: a small mark in the bottom-right corner of the window that has the keys.
class FocusMarkerWidget : public QWidget {
public:
    static constexpr int kSize = 10;
    explicit FocusMarkerWidget(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusMarker"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSize, kSize);
        parent->installEventFilter(this);
        Place();
    }
    // Keeps to the bottom-right corner of the marked window.
    void Place()
    {
        const frame_keys::MarkerPlace place =
            frame_keys::FocusMarkerPlace(parentWidget()->width(), parentWidget()->height(), kSize);
        move(place.x, place.y);
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            Place();
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        const QPointF corner[] = {{kSize - 1.0, 1.0}, {kSize - 1.0, kSize - 1.0}, {1.0, kSize - 1.0}};
        painter.drawPolygon(corner, 3);
    }
};

}  // namespace

void DMainWindow::ShowKeyFocus()
{
    using frame_keys::ActiveView;
    if (!m_tabs)
        return;
    QWidget* focus = KeyWidget();
    ActiveView active = ActiveView::None;
    QWidget* floating = nullptr;
    auto inside = [focus](QWidget* w) { return w && focus && (focus == w || w->isAncestorOf(focus)); };
    if (inside(SlotWidget(PaneSlot::Registers)))
        active = ActiveView::Registers;
    else if (inside(SlotWidget(PaneSlot::Source)))
        active = ActiveView::Source;
    else if (inside(m_tabs))
        active = ActiveView::DockedTab;
    else if (focus && focus->window() != this) {
        // A floating tab is a window of its own (owned by this one) holding one of the tab
        // container's views.
        for (int tab = 0; m_tabs && tab < m_tabs->TabCount(); ++tab) {
            QWidget* view = m_tabs->TabView(tab);
            if (inside(view)) {
                active = ActiveView::FloatingTab;
                floating = view;
            }
        }
    }
    QWidget* marked = nullptr;
    switch (frame_keys::FocusMarker(active)) {
    case frame_keys::MarkedWindow::SourcePane: marked = SlotWidget(PaneSlot::Source); break;
    case frame_keys::MarkedWindow::TabContainer: marked = m_tabs; break;
    case frame_keys::MarkedWindow::FloatingTab: marked = floating; break;
    case frame_keys::MarkedWindow::None: break;
    }
    if (marked == m_markedWindow && (marked == nullptr || (m_marker && m_marker->parentWidget() == marked)))
        return;
    delete m_marker.data();
    m_markedWindow = marked;
    if (!marked)
        return;
    m_marker = new FocusMarkerWidget(marked);
    m_marker->show();
}
