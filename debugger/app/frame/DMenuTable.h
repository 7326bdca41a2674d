#pragma once
#include <optional>
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"

// The main window's menu, toolbar and accelerator commands as data: for each command id its menu
// and text, its keys, what it does (a command line, a dialog that completes a command, or an act of
// the window itself) and the rules that enable and check it. The window builds its actions from
// this table and asks it, with a snapshot of the program's state, what each one shows. A row has
// one route: its line goes to the interpreter, its dialog to the windows' dialog registry (through
// FrameUi::RunDialog, as a command given without arguments opens one), or its act to the window.
namespace debrix_menu {

// What a row does.
enum class Action {
    Command,  // interprets `command` (not recorded)
    Dialog,   // opens `dialog` (titled by string `titleId` where it takes one); its OK issues `command`
    Window,   // the window's own act `window`
};

// Acts of the window that are no command line.
enum class WindowAct {
    None,
    Copy, Paste, Cut, SelectAll,
    Find, FindNext, FindPrevious, ClearWindow,
    ToggleMixed, SelectSourceFile, RefreshWatches, TimedRefresh, AutoWatch,
    AutoGenerate, LeadingDigit, RunUntilMain,
    ManualFocus, GrabFocus, FontAndColor, TabSize, ShowComm, TargetComm, Extensions,
    ToolbarShown, StatusBarShown,
    AlwaysOnTop, FloatTab, DockAll, SelectTab, NextPane, PreviousPane,
    RecentFile, ContextHelp, HelpTopics, About, Exit, Execute, CancelLine, Nothing,
};

// When a row is enabled.
enum class Enable {
    Always,
    Comm,          // the interface can talk to the target
    Run,           // the interface can run the target
    Running,       // the target runs
    HasReset,      // the interface can reset the target
    LineInfo,      // line information is loaded
    SourceFiles,   // the source manager holds files
    AutoFocus,     // Manual Focus is off
    Ex1Set,        // EX1 has a program
    Ex2Set,        // EX2 has a program
    NotRunning,    // the interface does not refuse with "target running"
    RecentEntry,   // the recent-file list has entry `value`
    TabExists,     // the tab container has tab `value`
    GoHalt,        // the target runs (Halt), or the interface can run it (Go)
};

// When a row carries a check or radio mark.
enum class Check {
    None,
    Capturing, Recording, Mixed, AutoGenerate, CaseMode, Radix, LeadingDigit, RunUntilMain, Running,
    ManualFocus, GrabFocus, AutoWatch, ShowComm, AlwaysOnTop, TimedRefresh, ToolbarShown, StatusBarShown,
};

struct Row {
    int id;
    const char* menu;   // "File", "Edit", ...; empty for commands only on keys or the toolbar
    const char* text;   // menu text with its & mnemonic
    const char* keys;   // accelerators, separated by ';' ("F7;F11"), in the key-sequence form
    Action action;
    const char* command;  // Command: the line; Dialog: the command completed by the entry
    std::optional<DialogId> dialog;  // Dialog: the dialog opened; none for the other actions
    int titleId;        // Dialog: the string of its caption
    WindowAct act;
    int value;          // radio value, tab or recent-file index, number preset
    Enable enable;
    Check check;
    bool radio;         // the check is a radio mark: on when the state's value equals `value`
    bool groupStart;    // the item opens a group of its menu: a separator stands before it
};

// Everything the rules read, gathered from the program before the menus show.
struct State {
    bool hasComm = true;
    bool commOK = true;
    bool runCommOK = true;
    bool running = false;
    bool hasReset = true;
    int validate = 0;  // the interface's answer to Validate(false)
    bool lineInfo = false;
    bool sourceFiles = false;
    bool manualFocus = false;
    int grabFocus = 1;
    bool ex1Set = false;
    bool ex2Set = false;
    int recentCount = 0;
    int tabCount = 5;
    bool capturing = false;
    bool recording = false;
    bool mixed = false;  // the source pane's preferred mode is not source only
    bool autoGenerate = false;
    int caseMode = 0;
    int radix = 16;
    bool leadingDigit = false;
    bool runUntilMain = false;
    bool autoWatch = false;
    bool showComm = false;
    bool alwaysOnTop = false;
    bool timedRefresh = false;
    int refreshInterval = 10;
    bool toolbarShown = true;
    bool statusBarShown = true;
    std::string pcText;  // the execution address as the debugger writes it
};

// Every row, in menu order within each menu.
const std::vector<Row>& Rows();
// The row of `id`; null when there is none.
const Row* Find(int id);
// The menus in menu-bar order.
const std::vector<std::string>& Menus();
// The toolbar, left to right: command ids, 0 for a separator. The command box stands first.
const std::vector<int>& Toolbar();

bool Enabled(const Row& row, const State& state);
bool Checked(const Row& row, const State& state);
// The menu text of the row in this state (the timed refresh names its interval while on).
std::string Text(const Row& row, const State& state);
// The line a Command row issues in this state (Go/Halt follows the target; Alt+Fn plays its file).
std::string CommandLine(const Row& row, const State& state);

// The string id of a command's name ("SOURCE" -> 1173), for the dialogs that issue a command by
// its id; 0 when no command has that name.
int CommandNameId(const std::string& name);

// Command ids the window refers to.
enum : int {
    kExecute = 33047,
    kCancelLine = 33048,
    kGoHalt = 33057,
    kHalt = 33032,
    kTimedRefresh = 33077,
    kAlwaysOnTop = 33076,
    kFirstRecentFile = 57616,
    kLastRecentFile = 57631,
    kFirstTab = 101,
    kFirstAltF = 33006,
    kAbout = 57664,
    kExit = 57665,
    kTargetComm = 32967,
};

}  // namespace debrix_menu

class CMainFrame;

namespace debrix_menu {

// The state of the model, the interface and the frame; the window's own options (focus, always on
// top, the timed refresh, bars, recent files, tabs) stay as given in `window`.
State ReadState(CMainFrame& frame, const State& window);

}  // namespace debrix_menu
