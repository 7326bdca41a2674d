#include "debugger/app/ui/frame/DMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DFrameKeys.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/panes/DSourceView.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrProgressDisplay.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/LockKeys.h"

namespace {

frame_keys::Key KeyOf(int qtKey)
{
    using frame_keys::Key;
    switch (qtKey) {
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    default: return Key::Other;
    }
}

}  // namespace

DMainWindow::DMainWindow(CDebrixApp& app, platform::Clock& clock, const std::string& title, QWidget* parent)
    : GrPersistentFrame(parent), m_app(app), m_title(title), m_ui(*this)
{
    setObjectName(QStringLiteral("DebuggerMainWindow"));
    setWindowTitle(GrTextToQt(title));
    m_timedRefresh.Load();
    m_frame = std::make_unique<CMainFrame>(m_ui, app, clock);
    m_ui.ShieldBoxesFromTyping(clock, kErrorBoxSettleMs);

    m_commandBar = new DCommandBar(this);
    addToolBar(Qt::TopToolBarArea, m_commandBar);
    m_commandBar->issue = [this](const std::string& line) {
        IssueCommand(line, true);
        FocusAfterCommandBox();
    };
    // Esc or the Cancel button also stops the command that runs meanwhile (a long DUMP, a played file).
    m_commandBar->cancelled = [this] {
        CLongOperation::RequestCancel();
        FocusAfterCommandBox();
    };
    m_commandBar->scrollKey = [this](QKeyEvent* event) { return CommandBarScroll(event); };

    LoadWindowOptions();
    RestoreCommandBox();
    CreateMenus();
    CreateToolbarButtons();
    CreateClient();
    CreateStatusBar();
    setAcceptDrops(true);
    SetAlwaysOnTop(m_alwaysOnTop);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The menu bar takes the focus while the menus are driven from the keyboard; the keys stay
        // with the widget it took them from.
        const bool inMenus = now && (now == menuBar() || qobject_cast<QMenu*>(now));
        if (now && !inMenus)
            m_lastKeyWidget = now;
        // The active view: the last pane of this window that had the focus.
        if (now && !inMenus && now->window() == this && !m_commandBar->isAncestorOf(now) && now != m_commandBar)
            m_activeView = now;
        ShowKeyFocus();
        RefreshEditActions();
    });
    // A click into the command bar grabs the focus for it; a click elsewhere gives up the grab.
    qApp->installEventFilter(this);

    // The tab size of all four stores, as the Tab Size option last set it.
    const int tabSize = m_app.Options().tabSize;
    m_frame->DataText().SetTabSize(tabSize);
    m_frame->OutputText().SetTabSize(tabSize);
    m_frame->FileText().SetTabSize(tabSize);
    m_frame->SourceText().SetTabSize(tabSize);

    m_idleUpdate.setSingleShot(true);
    m_idleUpdate.setInterval(0);
    connect(&m_idleUpdate, &QTimer::timeout, this, [this] {
        UpdateTitle();
        RefreshMenuState();
    });
    m_noteTimer.setSingleShot(true);
    m_noteTimer.setInterval(kStatusNoteMs);
    connect(&m_noteTimer, &QTimer::timeout, this, &DMainWindow::EndStatusNote);
    // A command that runs a long operation has not returned yet, but the menus must show what can
    // be done meanwhile (Halt of a run that waits for its line): they follow at the first pump.
    connect(&m_ui.Progress(), &GrProgressDisplay::progressStarted, this, [this] { m_idleUpdate.start(); });
    m_statusTimer.setInterval(kStatusIntervalMs);
    connect(&m_statusTimer, &QTimer::timeout, this, &DMainWindow::UpdateStatusPanes);
    m_statusTimer.start();
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kViewNoticeFrameMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &DMainWindow::ApplyHeldViewNotices);

    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DMainWindow::TimerTick);
    ControlTimer();
    UpdateTitle();
}

DMainWindow::~DMainWindow()
{
    m_timer.stop();
    // Focus moves while the panes go; the marker follows no more.
    disconnect(qApp, nullptr, this, nullptr);
    // Panes that are not widgets go first: they may reach their widgets while they are destroyed.
    for (Slot& slot : m_slots)
        slot.owned.reset();
    delete m_tabs;
    m_tabs = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
    m_frame.reset();
}

QWidget* DMainWindow::MakeSlot(PaneSlot slot, const QString& placeholder, QWidget* parent)
{
    Slot& place = m_slots[static_cast<int>(slot)];
    if (const PaneFactory* factory = debugger_windows::FindPane(slot)) {
        place.pane = (*factory)(*this, parent);
        if (place.pane) {
            place.widget = place.pane->Widget();
            if (dynamic_cast<QWidget*>(place.pane) == nullptr)
                place.owned.reset(place.pane);
            return place.widget;
        }
    }
    auto* label = new QLabel(placeholder, parent);
    label->setAlignment(Qt::AlignCenter);
    // Greyed, yet it takes the focus like the pane it stands for.
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFocusPolicy(Qt::StrongFocus);
    place.widget = label;
    return label;
}

void DMainWindow::CreateClient()
{
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("MainSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(MakeSlot(PaneSlot::Registers, QStringLiteral("Registers"), m_splitter));
    m_splitter->addWidget(MakeSlot(PaneSlot::Source, QStringLiteral("Source"), m_splitter));

    m_tabs = new GrViewMaster(m_splitter);
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    m_tabs->SetWindowMenu(m_windowMenu, kFirstWindowCommand);
    m_dataPane = new DTextPane(*this, m_frame->DataText());
    m_dataPane->setObjectName(QStringLiteral("DataPane"));
    m_outputPane = new DTextPane(*this, m_frame->OutputText());
    m_outputPane->setObjectName(QStringLiteral("OutputPane"));
    m_filePane = new DTextPane(*this, m_frame->FileText());
    m_filePane->setObjectName(QStringLiteral("FilePane"));
    m_outputPane->SetKind(DTextPane::Kind::Output);
    m_filePane->SetKind(DTextPane::Kind::File);
    // The View pane shares the source pane's font and colours.
    m_dataPane->SetFontAndColor(&pane_look::Settings(*m_frame, pane_look::Category::Data));
    m_outputPane->SetFontAndColor(&pane_look::Settings(*m_frame, pane_look::Category::Output));
    m_filePane->SetFontAndColor(&pane_look::Settings(*m_frame, pane_look::Category::Source));
    m_filePane->SetFileName([this]() -> std::string& { return m_frame->Document().FileTextName(); });
    // The View pane's line replaces the file pane of the status bar while it shows a file.
    m_filePane->statusChanged = [this](const std::string&) { UpdateStatusPanes(); };
    m_tabs->AddView(m_dataPane, GrTextToQt(GrLoadString(StrId::TabData)));
    m_tabs->AddView(m_outputPane, GrTextToQt(GrLoadString(StrId::TabOutput)));
    m_tabs->AddView(m_filePane, GrTextToQt(GrLoadString(StrId::TabView)));
    m_tabs->AddView(MakeSlot(PaneSlot::Watch, QStringLiteral("Watch"), nullptr),
                    GrTextToQt(GrLoadString(StrId::TabWatch)));
    m_tabs->AddView(MakeSlot(PaneSlot::Memory, QStringLiteral("Memory"), nullptr),
                    GrTextToQt(GrLoadString(StrId::TabMemory)));
    m_tabs->SelectView(DataTab, false);
    connect(m_tabs, &GrViewMaster::windowCommand, this,
            [this](int id) { SelectView(id - kFirstWindowCommand, true); });
    // A note about the tab that was in front no longer applies.
    connect(m_tabs, &GrViewMaster::currentChanged, this, &DMainWindow::EndStatusNote);
    m_splitter->addWidget(m_tabs);
    for (int row = 0; row < 3; ++row)
        m_splitter->setStretchFactor(row, row == 0 ? 0 : 1);
    setCentralWidget(m_splitter);
    // Small enough for a narrow screen, large enough that the command box, a wrapped register row,
    // a few source lines and a few lines of the tabs still show; never so narrow that a menu
    // drops off the menu bar into its overflow button (the UI font decides how wide they are).
    const QFontMetrics metrics(font());
    const int menusWidth = menuBar()->sizeHint().width();
    setMinimumSize(std::max(metrics.averageCharWidth() * kMinimumWidthChars, menusWidth),
                   metrics.height() * kMinimumHeightLines);

    ShareOutRows();
}

void DMainWindow::ShareOutRows()
{
    // Row 0 gets its fixed height, or more where its cells need it; rows 1 and 2 share the rest in
    // halves.
    const int total = std::max(m_splitter->height(), 400);
    const int first = std::max(kRegisterRowHeight, m_splitter->widget(0)->minimumHeight());
    const int rest = std::max(total - first, 2);
    m_splitter->setSizes({first, rest / 2, rest - rest / 2});
}

void DMainWindow::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    const char* names[] = {"StatusMessage", "StatusFile", "StatusPane2", "StatusCaps", "StatusNum"};
    for (int i = 0; i < 5; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    // The file pane is as wide as its text, at least 200 pixels, and hidden while empty, as is pane
    // 114, which nothing fills: no empty pane takes the message's room.
    m_status[1]->setMinimumWidth(200);
    m_status[1]->hide();
    m_status[2]->hide();
    m_status[3]->setText(QStringLiteral("CAP"));
    m_status[4]->setText(QStringLiteral("NUM"));
    for (QLabel* label : m_status)
        label->setWordWrap(false);
    // The lock indicators show where the desktop tells the keys' state.
    m_status[3]->hide();
    m_status[4]->hide();
    bar->addWidget(m_status[0], 1);
    for (int i = 1; i < 5; ++i)
        bar->addPermanentWidget(m_status[i]);
}

int DMainWindow::IssueCommand(const std::string& line, bool record)
{
    // An extension program runs and is waited for: nothing else runs meanwhile.
    if (m_ui.InExternalWait())
        return GrError::Aborted;
    const int result = m_frame->UserCommand(line.c_str(), record);
    UpdateTitle();
    RefreshMenuState();
    // Title and menus are current: the idle update the command's notices asked for would only
    // evaluate the menu table once more.
    m_idleUpdate.stop();
    return result;
}

bool DMainWindow::GoesToCommandBox(const QKeyEvent* event)
{
    return frame_keys::GoesToCommandBox(event->text().toStdU32String(), event->key() == Qt::Key_Escape);
}

void DMainWindow::ForwardKeyToCommandBar(QKeyEvent* event)
{
    // The key ends here whether or not it goes on: it must not bubble up to the frame.
    event->accept();
    if (!GoesToCommandBox(event))
        return;
    QComboBox* box = m_commandBar->Box();
    box->setFocus(Qt::OtherFocusReason);
    if (event->key() == Qt::Key_Escape) {
        m_commandBar->CancelLine();
        return;
    }
    if (m_forwarding)
        return;
    m_forwarding = true;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QApplication::sendEvent(box->lineEdit(), &copy);
    m_forwarding = false;
}

bool DMainWindow::CommandBarScroll(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const frame_keys::BarScroll scroll =
        frame_keys::ScrollFromCommandBar(KeyOf(event->key()), ctrl, alt, m_commandBar->Text().empty());
    if (!scroll.consumed)
        return false;
    if (scroll.sourcePane) {
        // The source pane scrolls itself when it is a text view.
        if (auto* view = qobject_cast<GrScrollView*>(SlotWidget(PaneSlot::Source)))
            view->ScrollBy(scroll.code);
    } else if (auto* view = qobject_cast<GrScrollView*>(m_tabs->CurrentView())) {
        view->ScrollBy(scroll.code);
    }
    return true;
}

void DMainWindow::SelectView(int tab, bool activate)
{
    if (tab >= 0 && tab < m_tabs->TabCount())
        m_tabs->SelectView(tab, activate);
}

void DMainWindow::UpdateViews(const ViewNotice& notice)
{
    // A command that writes line by line (DUMP) notices every line, and a stop alone names the
    // output, the registers, the source lines, the watches and then everything; walking the panes,
    // title and menus for each cost far more than the notice. While a command or a posted message
    // runs, notices wait (once each) and the panes are walked once when it ends, or once a frame
    // in a long command. A notice only names a part for the panes to compare with their own; none
    // is read through it.
    if (m_heldNotices.Hold(notice)) {
        if (!m_noticeTimer.isActive())
            m_noticeTimer.start();
        return;
    }
    ApplyViewNotices({notice});
}

void DMainWindow::CommandStarted()
{
    m_heldNotices.CommandStarted();
}

void DMainWindow::CommandFinished()
{
    m_heldNotices.CommandFinished();
    // Each command ends with its panes up to date: its error box, the focus rule and the next line
    // see what it wrote.
    ApplyHeldViewNotices();
}

void DMainWindow::ApplyHeldViewNotices()
{
    m_noticeTimer.stop();
    if (m_heldNotices.HasHeld())
        ApplyViewNotices(m_heldNotices.TakeHeld());
}

void DMainWindow::ApplyViewNotices(const std::vector<DViewNoticeBatch::Notice>& notices)
{
    ++m_paneWalks;
    for (const DViewNoticeBatch::Notice& notice : notices)
        ApplyToTabs(notice);
    for (Slot& slot : m_slots) {
        if (!slot.pane)
            continue;
        for (const DViewNoticeBatch::Notice& notice : notices)
            slot.pane->UpdatePane(notice);
    }
    m_idleUpdate.start();
}

void DMainWindow::ApplyToTabs(const ViewNotice& notice)
{
    DTextPane* textPanes[] = {m_dataPane, m_outputPane, m_filePane};
    if (pane_look::LookMayHaveChanged(notice)) {
        for (DTextPane* pane : textPanes)
            pane->FontChanged();
    }
    if (notice.IsEverything() || notice.What() == ViewNotice::Part::Text) {
        for (int tab = 0; tab < 3; ++tab) {
            if (textPanes[tab]->UpdateView(notice.Store()) && notice.BringsForward()) {
                SelectView(tab, false);
                m_focus.BidForFocus(textPanes[tab]);
            }
        }
    }
    if (!notice.BringsForward())
        return;
    // The source pane bids when its lines come to the front; quiet refreshes (the end of a run,
    // the timed refresh) never move the focus. A pane model that asks to be shown (MEM, WATCH)
    // brings its tab to the front: the one place that turns the document's notice into the tab switch.
    switch (notice.What()) {
    case ViewNotice::Part::Source: m_focus.BidForFocus(SlotWidget(PaneSlot::Source)); break;
    case ViewNotice::Part::Memory: SelectView(MemoryTab, false); break;
    case ViewNotice::Part::Watches: SelectView(WatchTab, false); break;
    default: break;
    }
}

void DMainWindow::SetStatusText(const std::string& text)
{
    // One line: the message sits beside the indicators.
    QString line = GrTextToQt(text);
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_status[0]->setText(line);
    m_status[0]->repaint();
    // Another text replaces the note: its timer must not clear it.
    m_statusNote.clear();
    m_noteTimer.stop();
}

void DMainWindow::ShowStatusNote(const QString& text)
{
    SetStatusText(GrTextFromQt(text));
    m_statusNote = m_status[0]->text();
    m_noteTimer.start();
}

void DMainWindow::EndStatusNote()
{
    m_noteTimer.stop();
    if (!m_statusNote.isEmpty() && m_status[0] && m_status[0]->text() == m_statusNote)
        m_status[0]->clear();
    m_statusNote.clear();
}

void DMainWindow::AddRecentFile(const std::string& path)
{
    m_recent.Add(path);
    m_recent.Store();
    RefreshMenuState();
}

bool DMainWindow::IsFilePaneActive() const
{
    // The active view, as for FIND: typing LINE into the command box keeps the View pane active.
    return m_activeView && (m_activeView == m_filePane || m_filePane->isAncestorOf(m_activeView));
}

GrScrollModel* DMainWindow::ActiveTextModel()
{
    // The active view is the last pane that had the keys; typing in the command box keeps it.
    for (QWidget* w = m_activeView; w; w = w->parentWidget()) {
        if (auto* text = qobject_cast<DTextPane*>(w))
            return &text->SearchModel();
        if (auto* source = qobject_cast<DSourceView*>(w))
            return &source->SourceModel();
    }
    return nullptr;
}

void DMainWindow::ScrollFilePane(int lineIndex)
{
    m_filePane->ScrollBy(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kThumbTrack), lineIndex);
}

void DMainWindow::UpdateTitle()
{
    std::string title = m_title;
    if (DModel::GoodModel()) {
        const bool running = DModel::HasCommInterface() && DModel::TargetComm().IsRunning();
        std::string state;
        if (running)
            state = GrLoadString(StrId::Running);
        else
            state = DModel::Registers().TargetStateString(DModel::Registers().GetTargetState());
        title += " (" + state + ")";
    }
    const std::string file = m_frame->SourceText().FileName();
    if (!file.empty())
        title += " " + file;
    const QString text = GrTextToQt(title);
    if (windowTitle() != text)
        setWindowTitle(text);
}

void DMainWindow::ControlTimer()
{
    if (m_timedRefresh.TimerWanted()) {
        if (!m_timer.isActive() || m_timer.interval() != m_timedRefresh.PeriodMs())
            m_timer.start(m_timedRefresh.PeriodMs());
    } else {
        m_timer.stop();
    }
}

void DMainWindow::TimerTick()
{
    const bool running = DModel::HasCommInterface() && DModel::TargetComm().IsRunning();
    const bool loading = DModel::HasCommInterface() && DModel::TargetComm().IsLoading();
    const DTimedRefresh::Tick tick = m_timedRefresh.Decide(running, loading);
    if (!tick.watch && !tick.memory)
        return;
    ++m_ticksActed;
    // One walk of the panes for whatever the tick refreshed.
    CommandStarted();
    if (tick.watch && Pane(PaneSlot::Watch))
        Pane(PaneSlot::Watch)->TimerTick();
    if (tick.memory && Pane(PaneSlot::Memory))
        Pane(PaneSlot::Memory)->TimerTick();
    CommandFinished();
}

void DMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Typing into the frame types into the command box; a key the box itself left unused comes
    // back up here and stops.
    QWidget* focus = QApplication::focusWidget();
    if (m_forwarding || (focus && m_commandBar->isAncestorOf(focus))) {
        event->ignore();
        return;
    }
    // A letter that no item of an open menu took comes up here through the menu bar: it was typed
    // at the menu, not at the frame, and ends with it.
    if (QApplication::activePopupWidget()) {
        event->accept();
        return;
    }
    // A key that types nothing stays where it was pressed: Shift or Ctrl in a pane, or in an edit
    // field that left it unused, never takes the focus to the command box.
    if (!GoesToCommandBox(event)) {
        event->accept();
        return;
    }
    ReadFocusPreferences();
    if (m_focus.GrabFocus(false))
        m_focus.EvaluateFocus(m_commandBar->Box(), m_commandBar->Box());
    ForwardKeyToCommandBar(event);
}

bool DMainWindow::focusNextPrevChild(bool next)
{
    using frame_keys::FocusPlace;
    ReadFocusPreferences();
    m_focus.ClearGrab();
    QWidget* focus = QApplication::focusWidget();
    FocusPlace from = FocusPlace::Other;
    if (focus && (focus == m_commandBar || m_commandBar->isAncestorOf(focus)))
        from = FocusPlace::CommandBar;
    else if (focus && SlotWidget(PaneSlot::Source) &&
             (focus == SlotWidget(PaneSlot::Source) || SlotWidget(PaneSlot::Source)->isAncestorOf(focus)))
        from = FocusPlace::SourcePane;
    const FocusPlace to = frame_keys::NextFocus(from, next);
    if (to == FocusPlace::CommandBar)
        m_focus.GrabFocus(true);
    // The move itself is the answer; a pending bid is used up by it.
    m_focus.EvaluateFocus(m_commandBar->Box(), m_commandBar->Box());
    switch (to) {
    case FocusPlace::CommandBar:
        m_commandBar->Box()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
    case FocusPlace::SourcePane:
        SlotWidget(PaneSlot::Source)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
    case FocusPlace::SelectedTab:
        if (QWidget* view = m_tabs->CurrentView())
            view->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
    case FocusPlace::Other:
        break;
    }
    return true;
}

void DMainWindow::RestoreCommandBox()
{
    // A stored 0 means the default, which is what gets stored back at exit.
    DAppOptions& options = m_app.Options();
    if (options.commandBoxWidth <= 0)
        options.commandBoxWidth = DCommandBar::kDefaultBoxWidth;
    if (options.commandBoxDropHeight <= 0)
        options.commandBoxDropHeight = DCommandBar::kDefaultDropHeight;
    m_commandBar->SetBoxWidth(options.commandBoxWidth);
    m_commandBar->SetDropHeight(options.commandBoxDropHeight);
}

void DMainWindow::showEvent(QShowEvent* event)
{
    GrPersistentFrame::showEvent(event);
    if (m_layoutRestored)
        return;
    m_layoutRestored = true;
    // The first showing brings back the row heights and the floating tabs the last run left. With
    // none stored the rows are shared out again now that the window has its size: the register row
    // as high as its cells, the two others in halves.
    if (!LoadSplitterState(*m_splitter))
        ShareOutRows();
    m_tabs->RestoreDockFloatStates();
}

void DMainWindow::closeEvent(QCloseEvent* event)
{
    // The program waited for is still running: the window stays until it ends.
    if (m_ui.InExternalWait()) {
        event->ignore();
        return;
    }
    SaveSplitterState(*m_splitter);
    GrPersistentFrame::closeEvent(event);
}

void DMainWindow::ReadFocusPreferences()
{
    m_focus.SetPreferences(m_app.Options().manualFocus, m_app.Options().commandBoxGrabFocus);
}

void DMainWindow::FocusAfterCommandBox()
{
    ReadFocusPreferences();
    // Manual focus: the focus goes back to the pane the user left, unless the box holds the grab.
    if (m_app.Options().manualFocus && !m_focus.GrabPending() && m_activeView)
        m_activeView->setFocus(Qt::OtherFocusReason);
    GiveFocus(m_focus.EvaluateFocus(nullptr, m_commandBar->Box()));
}

void DMainWindow::GiveFocus(DFocusArbiter::Window window)
{
    if (!window)
        return;
    // Every window the arbiter knows is one of this window's widgets.
    auto* widget = const_cast<QWidget*>(static_cast<const QWidget*>(window));
    widget->setFocus(Qt::OtherFocusReason);
}

bool DMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (ContextHelpEvent(watched, event))
        return true;
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        AttachDialogHelp(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this) {
            ReadFocusPreferences();
            if (widget == m_commandBar || m_commandBar->isAncestorOf(widget)) {
                if (m_focus.GrabFocus(true))
                    m_focus.EvaluateFocus(m_commandBar->Box(), m_commandBar->Box());
            } else {
                m_focus.ClearGrab();
            }
        }
    }
    return GrPersistentFrame::eventFilter(watched, event);
}
