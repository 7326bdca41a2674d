#pragma once
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/frame/DFocusArbiter.h"
#include "debugger/app/frame/DMenuTable.h"
#include "debugger/app/frame/DRecentFiles.h"

#include "debugger/app/frame/DTimedRefresh.h"
#include "debugger/app/frame/DViewNoticeBatch.h"
#include "debugger/app/ui/frame/DQtFrameUi.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrPersistentFrame.h"

class CDebrixApp;
class CMainFrame;
class DCommandBar;
class DTextPane;
class GrScrollModel;
class GrViewMaster;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
namespace platform {
class Clock;
class LockKeyReader;
}

// The debugger's main window: the command bar on top; a splitter of the register pane, the source
// pane and the tab container (Data, Output, View, Watch, Memory); the status bar. It owns the
// dispatch side (CMainFrame) and answers its FrameUi through DQtFrameUi. Panes that other files
// build join through their slot's registered factory; an empty slot shows a placeholder.
class DMainWindow : public GrPersistentFrame, public DebuggerWindow {
    Q_OBJECT
public:
    enum Tab { DataTab, OutputTab, ViewTab, WatchTab, MemoryTab, TabCount };
    // The splitter's register row starts this high.
    static constexpr int kRegisterRowHeight = 30;
    // The window's least size, in characters and lines of its font.
    static constexpr int kMinimumWidthChars = 80;
    static constexpr int kMinimumHeightLines = 30;
    // The first command id of the Window menu's tab entries.
    static constexpr int kFirstWindowCommand = 101;
    // The status panes follow the lock keys and the current line this often.
    static constexpr int kStatusIntervalMs = 250;
    // A note in the message pane (why a command is greyed) stays this long, or until the tab changes.
    static constexpr int kStatusNoteMs = 6000;
    // F1.
    static constexpr int kHelpKeyCommand = 33033;
    // The Edit commands that act on a text pane.
    static constexpr int kFindCommand = 57636;
    static constexpr int kFindNextCommand = 32820;
    static constexpr int kFindPreviousCommand = 32821;
    static constexpr int kClearWindowCommand = 57632;
    // An error box takes no Enter, Esc or click in its first moments: they belong to the typing that
    // was under way when it opened.
    static constexpr uint32_t kErrorBoxSettleMs = 600;

    // `title` is the application title shown first in the window title.
    DMainWindow(CDebrixApp& app, platform::Clock& clock, const std::string& title, QWidget* parent = nullptr);
    ~DMainWindow() override;

    // DebuggerWindow
    CMainFrame& Frame() override { return *m_frame; }
    QWidget* Widget() override { return this; }
    int IssueCommand(const std::string& line, bool record = true) override;
    void ForwardKeyToCommandBar(QKeyEvent* event) override;
    QAction* CommandAction(int id) override;

    DQtFrameUi& Ui() { return m_ui; }
    DCommandBar& CommandBar() { return *m_commandBar; }
    GrViewMaster& ViewMaster() { return *m_tabs; }
    QSplitter& Splitter() { return *m_splitter; }
    DTextPane& DataPane() { return *m_dataPane; }
    DTextPane& OutputPane() { return *m_outputPane; }
    DTextPane& FilePane() { return *m_filePane; }
    // The pane of a slot; null while the slot shows its placeholder.
    DebuggerPane* Pane(PaneSlot slot) const { return m_slots[static_cast<int>(slot)].pane; }
    // What the slot shows: the pane's widget or the placeholder.
    QWidget* SlotWidget(PaneSlot slot) const { return m_slots[static_cast<int>(slot)].widget; }
    QLabel* StatusPane(int index) const { return m_status[index]; }
    QMenu* WindowMenu() const { return m_windowMenu; }

    // Shows a tab; with `activate` its pane takes the keyboard focus.
    void SelectView(int tab, bool activate);

    // The FrameUi side. While a command or a posted message runs, notices are held (each once)
    // and applied in one walk of the panes when it ends, and once per frame (kViewNoticeFrameMs)
    // in a long command; outside, a notice is applied at once.
    static constexpr int kViewNoticeFrameMs = 16;
    void UpdateViews(const ViewNotice& notice);
    // A test stretches the frame to see what a command alone repaints.
    void SetViewNoticeFrameMs(int frameMs) { m_noticeTimer.setInterval(frameMs); }
    void CommandStarted();
    void CommandFinished();
    // The held notices now, in one walk (a box about to open shows panes that are up to date).
    void ApplyHeldViewNotices();
    // Walks of the panes and evaluations of the menu table so far: what a refresh costs.
    int PaneWalks() const { return m_paneWalks; }
    int MenuEvaluations() const { return m_menuEvaluations; }
    void SetStatusText(const std::string& text);
    // A passing note in the message pane: it goes after kStatusNoteMs, when the tab in front
    // changes, or when another text takes the pane.
    void ShowStatusNote(const QString& text);
    const QTimer& StatusNoteTimer() const { return m_noteTimer; }
    void AddRecentFile(const std::string& path);
    bool IsFilePaneActive() const;
    // The scroll model of the active view when it is a text or source pane; null for none.
    GrScrollModel* ActiveTextModel();
    void ScrollFilePane(int lineIndex);

    // Status pane 113: the View pane's line while it is the active view, else the source pane's
    // current line ("Line %i%c in %s"); and the CAP and NUM indicators where the desktop tells the
    // lock keys' state (hidden where it does not). Run at idle time.
    void UpdateStatusPanes();

    // Help: F1 opens the page of the pane or dialog that has the keys; Shift+F1 starts context help,
    // where the next command chosen or pane clicked opens its page instead. Every help request goes
    // to CDebrixApp::ShowHelp.
    void ShowHelp(uint32_t context);
    void StartContextHelp();
    bool InContextHelp() const { return m_contextHelp; }

    // The window title: the application title, the target state in parentheses and the source
    // pane's file. Set only when it differs.
    void UpdateTitle();

    // The timed refresh: settings, the running timer and one tick.
    DTimedRefresh& TimedRefresh() { return m_timedRefresh; }
    void ControlTimer();
    const QTimer& RefreshTimer() const { return m_timer; }
    int TimerTicksActed() const { return m_ticksActed; }
    void TimerTick();

    // --- Menus, toolbar and keys (DMainWindowMenus.cpp), built from debrix_menu's table ---
    // Runs command `id` as its row says, when its rules enable it now.
    void RunMenuCommand(int id);
    // The menu action of command `id` (null: none); the toolbar's button of it.
    QAction* MenuAction(int id) const;
    QAction* ToolbarAction(int id) const;
    QMenu* Menu(const std::string& title) const;
    // The program's state as the rules read it.
    debrix_menu::State MenuState() const;
    // Enables, checks and names every action from the rules.
    void RefreshMenuState();
    // Copy with a selection, Paste and Cut where the command box takes them (never in a text pane).
    void RefreshEditActions();

    // Edit commands on the text pane that has the keys (else the selected tab's), and the
    // Target Communications dialog with the change of interface.
    void EditFind();
    // The text pane the Edit commands act on; null where the keys are in, or the selected tab is,
    // a pane without text to search (Watch, Memory). Then the commands are greyed, their status tip
    // saying why (EditUnavailableTip).
    DTextPane* EditTextPane() const;
    QString EditUnavailableTip(int id) const;
    void EditFindNext();
    void EditFindPrevious();
    void EditClearWindow();
    void EditTargetCommunications();

    // The About box, the Welcome box and the "Timed Update" dialog.
    void ShowAbout();
    void RunTimedRefreshCommand();

    // The recent-file list of the File menu; OpenRecentFile opens entry `index` by its type.
    DRecentFiles& RecentFiles() { return m_recent; }
    int OpenRecentFile(int index);
    // Opens dropped files by their type, in order, until one fails; its result.
    int OpenDroppedFiles(const QStringList& paths);

    // "Always On Top" of the profile's "Settings".
    bool AlwaysOnTop() const { return m_alwaysOnTop; }
    void SetAlwaysOnTop(bool on);

    // The widget that has the keys as the Edit commands and the focus marker see them: the focus
    // widget, except while the menus are driven from the keyboard, when the menu bar holds the focus
    // and the widget it took the keys from counts.
    QWidget* KeyWidget() const;

    // The focus marker: the window that shows it now (null: none).
    QWidget* MarkedWindow() const { return m_markedWindow; }
    void ShowKeyFocus();

    // Where the keyboard focus goes: panes bid when their content comes to the front, the command
    // box grabs by the preferences; evaluated after each line of the command box.
    DFocusArbiter& Focus() { return m_focus; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Context help: the next click on a pane opens its page; Esc ends it. True when it took the event.
    bool ContextHelpEvent(QObject* watched, QEvent* event);
    // A dialog with a help page gets a working Help button and F1.
    void AttachDialogHelp(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot {
        DebuggerPane* pane = nullptr;
        QWidget* widget = nullptr;
        // A pane that is not itself a widget is owned here.
        std::unique_ptr<DebuggerPane> owned;
    };
    void CreateMenus();
    void CreateClient();
    // The splitter's rows as a new window has them.
    void ShareOutRows();
    void CreateStatusBar();
    // The command box's width and drop-down height from the options.
    void RestoreCommandBox();
    QWidget* MakeSlot(PaneSlot slot, const QString& placeholder, QWidget* parent);
    bool CommandBarScroll(QKeyEvent* event);
    static bool GoesToCommandBox(const QKeyEvent* event);

    CDebrixApp& m_app;
    std::string m_title;
    DQtFrameUi m_ui;
    std::unique_ptr<CMainFrame> m_frame;
    DCommandBar* m_commandBar = nullptr;
    QSplitter* m_splitter = nullptr;
    GrViewMaster* m_tabs = nullptr;
    DTextPane* m_dataPane = nullptr;
    DTextPane* m_outputPane = nullptr;
    DTextPane* m_filePane = nullptr;
    std::array<Slot, 4> m_slots;
    std::array<QLabel*, 5> m_status{};
    QMenu* m_windowMenu = nullptr;
    DTimedRefresh m_timedRefresh;
    QTimer m_timer;
    int m_ticksActed = 0;
    // A key on its way to the command box: it does not come back.
    bool m_forwarding = false;
    bool m_layoutRestored = false;
    // Title and menu states follow document updates at idle time, once however many came.
    QTimer m_idleUpdate;
    QTimer m_statusTimer;
    QTimer m_noteTimer;
    QString m_statusNote;
    void EndStatusNote();
    bool m_contextHelp = false;
    std::unique_ptr<platform::LockKeyReader> m_lockKeys;
    void EndContextHelp();
    // The help context of the pane or dialog that has the keys.
    uint32_t FocusHelpContext() const;
    // Text-store notices held while a command runs, and the frame timer that applies them.
    void ApplyViewNotices(const std::vector<DViewNoticeBatch::Notice>& notices);
    // The tab and focus side of one notice: text panes, the tab brought forward, focus bids.
    void ApplyToTabs(const ViewNotice& notice);
    DViewNoticeBatch m_heldNotices;
    int m_paneWalks = 0;
    int m_menuEvaluations = 0;
    QTimer m_noticeTimer;

    // Menus, toolbar and keys.
    void CreateToolbarButtons();
    void RunWindowAct(const debrix_menu::Row& row, const debrix_menu::State& state);
    void LoadWindowOptions();
    void StoreWindowOptions() const;
    std::map<std::string, QMenu*> m_menus;
    std::map<int, QAction*> m_actions;
    std::map<int, QAction*> m_toolActions;
    // The toolbar's buttons, in a row below the command bar so none is cut off.
    QToolBar* m_buttonBar = nullptr;
    DRecentFiles m_recent;
    bool m_alwaysOnTop = false;
    // The keys of the Edit commands that need a text pane, while they are greyed: they tell why.
    std::map<int, QAction*> m_editNotes;
    QPointer<QWidget> m_markedWindow;
    QPointer<QWidget> m_marker;

    // Keyboard focus.
    void ReadFocusPreferences();
    // Steps after a line of the command box was issued or cancelled.
    void FocusAfterCommandBox();
    void GiveFocus(DFocusArbiter::Window window);
    DFocusArbiter m_focus;
    // The pane that had the focus last (the active view).
    QPointer<QWidget> m_activeView;
    // The widget that had the keys last, the command box included, the menus not.
    QPointer<QWidget> m_lastKeyWidget;
};
