/*
 * Builds the command table once and answers questions about its rows. Enabled, Checked, Text and
 * CommandLine depend on nothing but the row and the State passed in, so a caller takes one
 * snapshot with ReadState and asks about many rows with consistent answers. ReadState is the one
 * function here that touches the frame, the target interface and the debugger model. Rows, menus
 * and toolbar are function-local statics, so references and row pointers handed out stay valid
 * while the program runs.
 */
#include "debugger/app/frame/DMenuTable.h"

#include <cstdio>

#include "grlib/GrStrings.h"

namespace debrix_menu {

namespace {

// Makes a row whose line goes to the interpreter. Row stores the char pointers as they are and
// copies no text, so the arguments must be string literals or other storage that outlives the
// table; the same holds for Dlg and Win.
Row Cmd(int id, const char* menu, const char* text, const char* keys, const char* command,
        Enable enable = Enable::Always, Check check = Check::None, int value = 0, bool radio = false)
{
    return Row{id, menu, text, keys, Action::Command, command, std::nullopt, 0, WindowAct::None,
               value, enable, check, radio, false};
}

// Makes a row that opens a dialog. There is no check parameter, so such rows never carry a mark;
// titleId is 0 for dialogs that take no caption from the table.
Row Dlg(int id, const char* menu, const char* text, const char* keys, DialogId dialog, int titleId,
        const char* command, Enable enable = Enable::Always, int value = 0)
{
    return Row{id, menu, text, keys, Action::Dialog, command, dialog, titleId, WindowAct::None,
               value, enable, Check::None, false, false};
}

// Makes a row handled by the window itself. Its command is the empty string, not null, so it can
// be turned into a std::string like that of the other rows.
Row Win(int id, const char* menu, const char* text, const char* keys, WindowAct act,
        Enable enable = Enable::Always, Check check = Check::None, int value = 0, bool radio = false)
{
    return Row{id, menu, text, keys, Action::Window, "", std::nullopt, 0, act, value, enable, check, radio,
               false};
}

// The row opens a group of its menu.
Row Group(Row row)
{
    // The row came in by value, so Group can wrap the result of any of the three builders without
    // changing anything else.
    row.groupStart = true;
    return row;
}

// Puts the table together in pieces, because the recent files, tabs and Alt+F keys come from loops
// while the rest is written out. The order of appending matters: within one menu it is the order
// of the items.
std::vector<Row> BuildRows()
{
    std::vector<Row> rows = {
        // File
        Cmd(32800, "&File", "&Load...", "", "LOAD", Enable::Comm),
        Cmd(33003, "&File", "&Save Memory As...", "", "SAVE", Enable::Comm),
        Cmd(32802, "&File", "&View File...", "F4", "VIEW"),
        Cmd(32803, "&File", "&Capture...", "", "CAPTURE", Enable::Always, Check::Capturing),
        Cmd(32804, "&File", "&Play...", "", "PLAY"),
        Cmd(32805, "&File", "&Record...", "", "RECORD", Enable::Always, Check::Recording),
        Dlg(32806, "&File", "&Delay...", "", DialogId::Number, 0, "DELAY"),
    };
    // 57616 to 57631 gives sixteen rows with values 0 to 15. They have no text of their own, and
    // the value is the index that Enabled compares with the number of recent files. The first one
    // alone opens the group, so a single separator stands before the list.
    for (int n = 0; n <= kLastRecentFile - kFirstRecentFile; ++n) {
        const Row row = Win(kFirstRecentFile + n, "&File", "", "", WindowAct::RecentFile, Enable::RecentEntry,
                            Check::None, n);
        rows.push_back(n == 0 ? Group(row) : row);
    }
    // Starts with Exit, which thereby follows the recent files. In the radio rows the number
    // stands twice, once in the command and once as value: "RADIX 16" changes the radix, and the
    // value 16 is what Checked compares with the state, so the two must be changed together. Some
    // commands occur in two rows, as DUMP does: the Dialog row asks for a region first, the
    // Command row sends the bare word.
    const std::vector<Row> rest = {
        Group(Win(kExit, "&File", "E&xit", "", WindowAct::Exit)),
        // Edit
        Win(57634, "&Edit", "&Copy", "Ctrl+C;Ctrl+Ins", WindowAct::Copy),
        Win(57637, "&Edit", "&Paste", "Ctrl+V;Shift+Ins", WindowAct::Paste),
        Win(57635, "&Edit", "Cu&t", "", WindowAct::Cut),
        Group(Win(57642, "&Edit", "Select &All", "Ctrl+A", WindowAct::SelectAll)),
        Win(57636, "&Edit", "&Find...", "Ctrl+F", WindowAct::Find),
        Win(32820, "&Edit", "Find &Next", "F3", WindowAct::FindNext),
        Win(32821, "&Edit", "Find Pre&vious", "Shift+F3", WindowAct::FindPrevious),
        Win(57632, "&Edit", "C&lear Window", "Ctrl+W", WindowAct::ClearWindow),
        Group(Dlg(32822, "&Edit", "&Goto Line...", "Ctrl+G", DialogId::Number, 0, "LINE", Enable::Always, 1)),
        // View
        Win(32845, "&View", "&Mixed source/disassembly", "", WindowAct::ToggleMixed, Enable::LineInfo, Check::Mixed),
        Group(Dlg(32847, "&View", "&Source at...", "", DialogId::Address, 1510, "SOURCE", Enable::Comm)),
        Dlg(32848, "&View", "&Disassemble at...", "", DialogId::Address, 1505, "UNASM", Enable::Comm),
        Cmd(33034, "&View", "Source at &PC", "", "SOURCE", Enable::Comm),
        Group(Win(33068, "&View", "Select Source &File...", "", WindowAct::SelectSourceFile, Enable::SourceFiles)),
        Cmd(32850, "&View", "&Clear Line Info", "", "CLEARLINEINFO"),
        // Memory
        Dlg(32860, "&Memory", "&Dump...", "", DialogId::MemoryRegion, 1502, "DUMP", Enable::Comm),
        Cmd(32861, "&Memory", "Dump &Next", "F2", "DUMP", Enable::Comm),
        Group(Cmd(32863, "&Memory", "&Edit...", "", "EDIT", Enable::Comm)),
        Cmd(32864, "&Memory", "&Copy...", "", "COPY", Enable::Comm),
        Cmd(32865, "&Memory", "Chec&ksum...", "", "CHECKSUM", Enable::Comm),
        Cmd(32866, "&Memory", "&Fill...", "", "FILL", Enable::Comm),
        Cmd(32867, "&Memory", "&Assemble...", "", "ASSEMBLE", Enable::Comm),
        Group(Dlg(32868, "&Memory", "Add &Watch...", "", DialogId::AddWatch, 0, "WATCH", Enable::Comm)),
        Win(32870, "&Memory", "&Refresh Watches", "", WindowAct::RefreshWatches, Enable::Comm),
        Win(kTimedRefresh, "&Memory", "", "", WindowAct::TimedRefresh, Enable::Always, Check::TimedRefresh),
        Win(33067, "&Memory", "Watch all &Locals", "", WindowAct::AutoWatch, Enable::Always, Check::AutoWatch),
        // Symbols
        Dlg(32880, "&Symbols", "&Define...", "", DialogId::DefineSymbol, 0, "DEFINE"),
        Cmd(32881, "&Symbols", "&List/Delete...", "", "DEFINE"),
        Group(Dlg(32882, "&Symbols", "&Symbol for...", "", DialogId::Address, 1511, "SYMBOL")),
        Dlg(32883, "&Symbols", "&Value of...", "", DialogId::Address, 1512, "VALUE"),
        Cmd(32885, "&Symbols", "Set S&cope...", "", "FILE"),
        Group(Win(32884, "&Symbols", "&Auto Generate", "", WindowAct::AutoGenerate, Enable::Always,
                  Check::AutoGenerate)),
        Group(Cmd(32886, "&Symbols", "&Ignore Case", "", "CASE 0", Enable::Always, Check::CaseMode, 0, true)),
        Cmd(32887, "&Symbols", "Case Se&nsitive", "", "CASE 1", Enable::Always, Check::CaseMode, 1, true),
        Cmd(32888, "&Symbols", "C-st&yle", "", "CASE 2", Enable::Always, Check::CaseMode, 2, true),
        // Breakpoint
        Dlg(32900, "&Breakpoint", "&Insert...", "", DialogId::Address, 1508, "BREAKPOINT", Enable::Comm),
        Cmd(32901, "&Breakpoint", "&List/Delete...", "F6", "BREAKPOINT"),
        // Run
        Dlg(32921, "&Run", "Go &From...", "", DialogId::Address, 1506, "GO", Enable::Run),
        Cmd(32920, "&Run", "&Go", "F5", "GO", Enable::Run),
        Group(Cmd(33032, "&Run", "&Halt", "Ctrl+F5;Shift+F5", "HALT", Enable::Running)),
        Dlg(33061, "&Run", "&Call...", "", DialogId::Address, 1516, "CALL", Enable::Run),
        Cmd(32922, "&Run", "Step &Into", "F7;F11", "STEP", Enable::Run),
        Cmd(32923, "&Run", "Step &Over", "F8;F10", "NEXT", Enable::Run),
        Cmd(32924, "&Run", "Step I&nstruction", "F9", "ISTEP", Enable::Run),
        Group(Dlg(33058, "&Run", "&Animate...", "", DialogId::Animate, 0, "", Enable::Run)),
        Win(33065, "&Run", "Go until \"main\" after load", "", WindowAct::RunUntilMain, Enable::Always,
            Check::RunUntilMain),
        Cmd(kGoHalt, "", "Go/Halt", "", "GO", Enable::GoHalt, Check::Running),
        // Processor
        Dlg(32940, "&Processor", "Change &Register...", "", DialogId::ChangeRegister, 0, "REGISTER", Enable::Run),
        Cmd(32941, "&Processor", "&In...", "", "IN", Enable::Comm),
        Cmd(32942, "&Processor", "&Out...", "", "OUT", Enable::Comm),
        Group(Cmd(33059, "&Processor", "R&eset", "", "RESET", Enable::HasReset)),
        // Options
        Win(33039, "&Options", "&Manual Focus", "", WindowAct::ManualFocus, Enable::Always, Check::ManualFocus),
        Group(Win(33049, "&Options", "Command Box Captures Focus: &Never", "", WindowAct::GrabFocus,
                  Enable::AutoFocus, Check::GrabFocus, 0, true)),
        Win(33050, "&Options", "Command Box Captures Focus: &On Click or Tab Key", "", WindowAct::GrabFocus,
            Enable::AutoFocus, Check::GrabFocus, 1, true),
        Win(33051, "&Options", "Command Box Captures Focus: Al&ways", "", WindowAct::GrabFocus, Enable::AutoFocus,
            Check::GrabFocus, 2, true),
        Group(Win(32960, "&Options", "&Toolbar", "", WindowAct::ToolbarShown, Enable::Always, Check::ToolbarShown)),
        Win(32961, "&Options", "&Status Bar", "", WindowAct::StatusBarShown, Enable::Always, Check::StatusBarShown),
        Group(Cmd(32965, "&Options", "&Decimal Radix", "", "RADIX 10", Enable::Always, Check::Radix, 10, true)),
        Cmd(32966, "&Options", "&Hexadecimal Radix", "", "RADIX 16", Enable::Always, Check::Radix, 16, true),
        Win(33030, "&Options", "&Leading Digit Required", "", WindowAct::LeadingDigit, Enable::Always,
            Check::LeadingDigit),
        Group(Win(33031, "&Options", "&Fonts and Colors...", "", WindowAct::FontAndColor)),
        Win(33066, "&Options", "Ta&b Size...", "", WindowAct::TabSize),
        Win(33062, "&Options", "E&xtensions...", "", WindowAct::Extensions),
        Cmd(33063, "&Options", "Run EX&1", "", "EX1", Enable::Ex1Set),
        Cmd(33064, "&Options", "Run EX&2", "", "EX2", Enable::Ex2Set),
        Win(kTargetComm, "&Options", "Target &Communications...", "", WindowAct::TargetComm, Enable::NotRunning),
        Win(32968, "&Options", "Show Comm&unications", "", WindowAct::ShowComm, Enable::Comm, Check::ShowComm),
        // Window
        Win(kAlwaysOnTop, "&Window", "Always on &Top", "", WindowAct::AlwaysOnTop, Enable::Always, Check::AlwaysOnTop),
        Win(33060, "&Window", "&Float Current Tab", "", WindowAct::FloatTab),
        Win(33074, "&Window", "&Dock All Floating Tabs", "", WindowAct::DockAll),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    // The tab entries of the Window menu are the tab container's own; the table adds their keys.
    static const char* const kTabKeys[] = {"Alt+1", "Alt+2", "Alt+3", "Alt+4", "Alt+5"};
    // Ids 101 to 110 with values 0 to 9. The test n < 5 keeps the index inside kTabKeys, so the
    // last five rows have no key. With five tabs open, values 0 to 4 are enabled and 5 to 9 are
    // not.
    for (int n = 0; n < 10; ++n)
        rows.push_back(Win(kFirstTab + n, "", "", n < 5 ? kTabKeys[n] : "", WindowAct::SelectTab,
                           Enable::TabExists, Check::None, n));
    static const char* const kAltF[] = {"Alt+F1", "Alt+F2", "Alt+F3", "Alt+F4",  "Alt+F5",  "Alt+F6",
                                        "Alt+F7", "Alt+F8", "Alt+F9", "Alt+F10", "Alt+F11", "Alt+F12"};
    const std::vector<Row> keys = {
        // Tab and Shift+Tab move through the window's focus chain, which asks the same rules.
        Win(33001, "", "Next Pane", "", WindowAct::NextPane),
        Win(33002, "", "Previous Pane", "", WindowAct::PreviousPane),
    };
    rows.insert(rows.end(), keys.begin(), keys.end());
    // Ids 33006 to 33017. The value is n + 1, so that Alt+F1 carries 1, the number CommandLine
    // puts into the file name. The count 12 must agree with the length of kAltF and with the id
    // range tested in CommandLine.
    for (int n = 0; n < 12; ++n)
        rows.push_back(Cmd(kFirstAltF + n, "", "", kAltF[n], "PLAY", Enable::Always, Check::None, n + 1));
    // The first row binds F1 to the act Nothing, so the key has a row of its own that names no
    // work; help for an item is on Shift+F1.
    const std::vector<Row> tail = {
        Win(33033, "", "", "F1", WindowAct::Nothing),
        Win(57669, "", "Context Help", "Shift+F1", WindowAct::ContextHelp),
        Win(kExecute, "", "Execute", "", WindowAct::Execute),
        Win(kCancelLine, "", "Cancel", "", WindowAct::CancelLine),
        // Help
        Win(57667, "&Help", "&Help Topics", "", WindowAct::HelpTopics),
        Win(kAbout, "&Help", "&About Debrix...", "", WindowAct::About),
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

}  // namespace

// The table is built on the first call and never changed afterwards, which is what lets Find
// return pointers into it.
const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = BuildRows();
    return rows;
}

// Searches from the front, so if two rows shared an id the first would win. The pointer belongs to
// the table and must not be deleted.
const Row* Find(int id)
{
    for (const Row& row : Rows()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The names include their & mnemonics and are spelled exactly as in the menu field of the rows; a
// name changed in one place must be changed in the other for the two to match.
const std::vector<std::string>& Menus()
{
    static const std::vector<std::string> menus = {"&File",       "&Edit",      "&View",    "&Memory",
                                                   "&Symbols",    "&Breakpoint", "&Run",     "&Processor",
                                                   "&Options",    "&Window",    "&Help"};
    return menus;
}

// Each nonzero id has a row in the table, so button text, keys and rules can be found through
// Find. No row uses id 0, which leaves it free for separators.
const std::vector<int>& Toolbar()
{
    static const std::vector<int> bar = {kExecute, kCancelLine, 0,     33039, 0,     32804, 32802, 33068, 32800,
                                         32845,    0,           33057, 32923, 32922, 32924, 33059, 32901, 0,
                                         32861,    32863,       32868, 32881, 0,     57669};
    return bar;
}

// Applies the row's one rule to the snapshot. The rules for talking to, running, halting and
// resetting the target also ask for hasComm, so without an interface those rows are disabled
// whatever the other flags say.
bool Enabled(const Row& row, const State& state)
{
    switch (row.enable) {
    case Enable::Always: return true;
    case Enable::Comm: return state.hasComm && state.commOK;
    case Enable::Run: return state.hasComm && state.runCommOK;
    case Enable::Running: return state.hasComm && state.running;
    case Enable::HasReset: return state.hasComm && state.hasReset;
    case Enable::LineInfo: return state.lineInfo;
    case Enable::SourceFiles: return state.sourceFiles;
    case Enable::AutoFocus: return !state.manualFocus;
    case Enable::Ex1Set: return state.ex1Set;
    case Enable::Ex2Set: return state.ex2Set;
    // -131: the target runs, and this interface cannot be replaced while it does.
    case Enable::NotRunning: return state.validate != -131;
    // The value is a zero-based index and the count is exclusive: with three recent files, values
    // 0, 1 and 2 are enabled, and with none no row is.
    case Enable::RecentEntry: return row.value < state.recentCount;
    case Enable::TabExists: return row.value < state.tabCount;
    // One button does both jobs, so it must stay enabled while the target runs even if runCommOK
    // is false then; otherwise Halt could not be reached from it.
    case Enable::GoHalt: return state.hasComm && (state.running || state.runCommOK);
    }
    // Reached only by a value without a case above, so a new Enable rule stays disabled until it
    // is handled here.
    return false;
}

// Plain options return their flag. The radio groups compare the state with the row's value
// instead: with caseMode 1 the "CASE 1" row is marked and its two neighbours are not. A state that
// equals none of the values leaves the whole group unmarked.
bool Checked(const Row& row, const State& state)
{
    switch (row.check) {
    case Check::None: return false;
    case Check::Capturing: return state.capturing;
    case Check::Recording: return state.recording;
    case Check::Mixed: return state.mixed;
    case Check::AutoGenerate: return state.autoGenerate;
    case Check::CaseMode: return state.caseMode == row.value;
    case Check::Radix: return state.radix == row.value;
    case Check::LeadingDigit: return state.leadingDigit;
    case Check::RunUntilMain: return state.runUntilMain;
    case Check::Running: return state.running;
    case Check::ManualFocus: return state.manualFocus;
    case Check::GrabFocus: return state.grabFocus == row.value;
    case Check::AutoWatch: return state.autoWatch;
    case Check::ShowComm: return state.showComm;
    case Check::AlwaysOnTop: return state.alwaysOnTop;
    case Check::TimedRefresh: return state.timedRefresh;
    case Check::ToolbarShown: return state.toolbarShown;
    case Check::StatusBarShown: return state.statusBarShown;
    }
    return false;
}

std::string Text(const Row& row, const State& state)
{
    // The timed refresh row has an empty text in the table because its caption depends on the
    // state: string 2080 while it is off, string 2079 with the interval filled in while it is on.
    if (row.id == kTimedRefresh) {
        if (!state.timedRefresh)
            return GrLoadString(2080);
        return GrFormat(GrLoadString(2079), {static_cast<unsigned>(state.refreshInterval)});
    }
    return row.text;
}

// Walks the string table for an exact, case-sensitive match. Only ids from 1100 up to 1299 count,
// so the same word used as a caption elsewhere in the table is passed over. The name must be the
// bare command, without arguments.
int CommandNameId(const std::string& name)
{
    for (const GrStringEntry* entry = GrStringTableBegin(); entry != GrStringTableEnd(); ++entry) {
        if (entry->id >= 1100 && entry->id < 1300 && entry->text == name)
            return entry->id;
    }
    return 0;
}

std::string CommandLine(const Row& row, const State& state)
{
    // The row's stored "GO" covers one of two cases. The choice follows the snapshot, as does the
    // mark from Check::Running, so button and command agree as long as both are asked with the
    // same State.
    if (row.id == kGoHalt)
        return state.running ? "HALT" : "GO";
    // Source at PC shares the SOURCE command with the Source at dialog, but supplies the address
    // itself from pcText, which ReadState fills from the registers.
    if (row.id == 33034)
        return "SOURCE " + state.pcText;
    // The file number comes from the row's value, not from its id: id 33009 has value 4 and gives
    // "PLAY ALTF4.DBR". The longest line, "PLAY ALTF12.DBR", has 15 characters and fits the buffer
    // with its terminator.
    if (row.id >= kFirstAltF && row.id < kFirstAltF + 12) {
        char line[32];
        std::snprintf(line, sizeof line, "PLAY ALTF%i.DBR", row.value);
        return line;
    }
    // For a Dialog row this is the bare command word that the dialog completes; for a Window row
    // it is empty.
    return row.command;
}

}  // namespace debrix_menu

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"

namespace debrix_menu {

// Takes a fresh snapshot of what the program knows and lays it over the caller's. It changes
// neither argument's State, and the result does not follow later changes, so it has to be read
// again before the menus are shown anew.
State ReadState(CMainFrame& frame, const State& window)
{
    // Starting from a copy keeps the fields that are not assigned below, such as grabFocus,
    // recentCount, ex1Set and autoWatch, as the window gave them.
    State state = window;
    state.capturing = frame.IsCapturing();
    state.recording = frame.IsRecording();
    // Mixed is checked unless source only is preferred.
    state.mixed = frame.SourceText().GetPreferredMode() != 2;
    state.runUntilMain = frame.App().RunUntilMain();
    state.hasComm = DModel::HasCommInterface();
    // TargetComm is asked for only once an interface is known to exist.
    if (state.hasComm) {
        DComm& comm = DModel::TargetComm();
        state.commOK = comm.CommOK();
        state.runCommOK = comm.RunCommOK();
        state.running = comm.IsRunning();
        state.hasReset = comm.HasReset();
        // The code is stored as it comes, because Enabled needs to tell -131 from the other
        // answers.
        state.validate = comm.Validate(false);
        state.showComm = comm.GetShow();
    } else {
        // These must be cleared explicitly: commOK, runCommOK and hasReset are true in a default
        // State, and the copy from the window may hold older values.
        state.commOK = state.runCommOK = state.running = state.hasReset = state.showComm = false;
        // Zero is not -131, so Target Communications stays enabled and an interface can be chosen
        // when there is none yet.
        state.validate = 0;
    }
    // The source manager, symbol table, data settings and registers are read only with a good
    // model. Without one, these fields keep what the window passed in, for example radix 16 and an
    // empty pcText from a default State.
    if (DModel::GoodModel()) {
        state.lineInfo = DModel::SourceManager().LineCount() > 0;
        state.sourceFiles = DModel::SourceManager().FileCount() > 0;
        state.autoGenerate = DModel::SymbolTable().GetAutoGenerate();
        state.caseMode = DModel::SymbolTable().GetSymbolStyle();
        state.radix = DModel::DataInfo().Radix();
        state.leadingDigit = DModel::DataInfo().LeadingDigitRequired();
        MappedAddress pc;
        // GetExeAddress writes the execution address into pc, and its text form is stored, so
        // CommandLine can build its line later without going back to the registers.
        DModel::Registers().GetExeAddress(pc);
        state.pcText = pc.String(false);
    }
    return state;
}

}  // namespace debrix_menu
