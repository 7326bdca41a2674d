/*
 * Supplies the status-bar prompt and the tool tip of a command from one table, so that both texts
 * of a command stay side by side. StatusPrompt and ToolTip both look the id up through PromptText,
 * which first maps a member of a numbered group to the group's first id, then each cuts its own
 * half out of the joined string. ToolTip also asks the menu table for the command's keys and
 * appends the first one. An id without a row gives an empty string from either function.
 */
#include "debugger/app/frame/DMenuPrompts.h"

#include <cstring>

#include "debugger/app/frame/DMenuTable.h"

namespace debrix_menu {

namespace {

// The first newline in `text` is the border between the halves, so a prompt cannot contain one
// itself. "Quit the debugger\nExit" gives the prompt "Quit the debugger" and the tip "Exit". A row
// without a newline would be all prompt and have no tip.
struct PromptRow {
    // For a grouped command this must be the first id of the group, because PromptText looks for
    // no other.
    int id;
    const char* text;  // "status-bar prompt\ntool tip"
};

// Columns: command id (DMenuTable's), then the prompt and the tool tip joined by "\n". The recent
// files and the tabs share one row each: their ids differ only by the entry's index.
constexpr PromptRow kPromptRows[] = {
    // File
    {32800, "Load a program or debug file into the target\nLoad a program or debug file"},
    {33003, "Save a region of target memory to a hex or binary file\nSave memory to a file"},
    {32802, "Show a text file in the File pane\nView a text file"},
    {32803, "Copy the Data pane's output into a file, or stop copying\nCapture output to a file"},
    {32804, "Play a file of debugger commands\nPlay a command file"},
    {32805, "Record the commands you type into a file, or stop recording\nRecord commands"},
    {32806, "Set the delay between commands played from a file\nDelay between played commands"},
    {kFirstRecentFile, "Open this file again\nOpen a recent file"},
    {kExit, "Quit the debugger\nExit"},
    // Edit
    {57634, "Copy the selection to the clipboard\nCopy"},
    {57637, "Paste the clipboard into the command box\nPaste"},
    {57635, "Cut the selection of the command box to the clipboard\nCut"},
    {57642, "Select the whole text of the pane\nSelect all"},
    {57636, "Find a text in the pane\nFind"},
    {32820, "Find the next occurrence of the text searched for\nFind next"},
    {32821, "Find the previous occurrence of the text searched for\nFind previous"},
    {57632, "Clear the text of the pane\nClear the pane"},
    {32822, "Go to a line of the file shown in the source pane\nGo to a line"},
    // View
    {32845, "Show the source lines with their disassembly, or the source only\nSource with or without disassembly"},
    {32847, "Show the source at an address\nShow source at an address"},
    {32848, "Disassemble the code at an address\nDisassemble at an address"},
    {33034, "Show the source at the program counter\nShow source at the PC"},
    {33068, "Choose one of the program's source files to show\nSelect a source file to show"},
    {32850, "Forget the line information of the loaded program\nClear line information"},
    // Memory
    {32860, "Dump a region of target memory in hex\nDump a memory region"},
    {32861, "Dump the memory that follows the last dump\nDump the memory after the last dump"},
    {32863, "Read and change target memory\nEdit target memory"},
    {32864, "Copy a region of target memory to another address\nCopy a memory region"},
    {32865, "Compute the checksum of a region of target memory\nChecksum of a memory region"},
    {32866, "Fill a region of target memory with a value\nFill a memory region"},
    {32867, "Assemble instructions into target memory\nAssemble into memory"},
    {32868, "Watch a variable or an expression in the Watch pane\nWatch a variable or an expression"},
    {32870, "Read the watched values from the target again\nRefresh the watches"},
    {kTimedRefresh, "Refresh the watches and the memory window at an interval\nTimed refresh"},
    {33067, "Watch the local variables of the current function\nWatch all locals"},
    // Symbols
    {32880, "Define a symbol with a value\nDefine a symbol"},
    {32881, "List the symbols, and delete symbols from the list\nList or delete symbols"},
    {32882, "Find the symbol for an expression's value\nSymbol for an expression"},
    {32883, "Show the value of an expression\nValue of an expression"},
    {32885, "Choose the scope in which local symbols are looked up\nSet the scope"},
    {32884, "Generate symbols for addresses that have none\nAuto-generate symbols"},
    {32886, "Look symbols up with upper and lower case alike\nIgnore case in symbols"},
    {32887, "Look symbols up with case as written\nCase-sensitive symbols"},
    {32888, "Look symbols up as C does: case as written, '.' selects a member\nC-style symbols"},
    // Breakpoint
    {32900, "Insert a breakpoint at an address\nInsert a breakpoint"},
    {32901, "List the breakpoints, and delete breakpoints from the list\nList or delete breakpoints"},
    // Run
    {32921, "Run the program from an address\nGo from an address"},
    {32920, "Run the program from the program counter\nGo"},
    {33032, "Stop the running program\nHalt"},
    {33061, "Call a subroutine of the program and stop on its return\nCall a subroutine"},
    {32922, "Run one source line, into the functions it calls\nStep into: one source line, into calls"},
    {32923, "Run one source line, over the functions it calls\nStep over: one source line, over calls"},
    {32924, "Run one machine instruction\nStep one machine instruction"},
    {33058, "Step repeatedly with a delay, showing each step\nAnimate"},
    {33065, "Run to \"main\" after a program is loaded\nGo until main after load"},
    {kGoHalt, "Run the program, or stop it while it runs\nRun the program, or halt it while it runs"},
    // Processor
    {32940, "Change the value of a register\nChange a register"},
    {32941, "Read a value from an input port\nInput from a port"},
    {32942, "Write a value to an output port\nOutput to a port"},
    {33059, "Reset the target processor\nReset the target"},
    // Options
    {33039, "Keep the keyboard focus where you put it\nManual focus: the keys stay with the pane you chose"},
    {33049, "The command box never takes the keyboard focus by itself\nCommand box never takes focus"},
    {33050, "The command box takes the keyboard focus on a click or the Tab key\nCommand box takes focus on click"},
    {33051, "The command box always takes the keyboard focus back\nCommand box always takes focus"},
    {32960, "Show or hide the toolbar\nToolbar"},
    {32961, "Show or hide the status bar\nStatus bar"},
    {32965, "Read and show numbers in decimal\nDecimal radix"},
    {32966, "Read and show numbers in hexadecimal\nHexadecimal radix"},
    {33030, "Require a digit at the start of a hexadecimal number\nLeading digit required"},
    {33031, "Choose the fonts and colours of the panes\nFonts and colours"},
    {33066, "Set the tab width of the source and file panes\nTab size"},
    {33062, "Set up the programs that EX1 and EX2 run\nExtensions"},
    {33063, "Run the first extension program\nRun EX1"},
    {33064, "Run the second extension program\nRun EX2"},
    {kTargetComm, "Choose the target interface and its settings\nTarget communications"},
    {32968, "Show the traffic between the debugger and the target\nShow communications"},
    // Window
    {kAlwaysOnTop, "Keep the debugger's window above other windows\nAlways on top"},
    {33060, "Show the selected tab in a window of its own\nFloat the current tab"},
    {33074, "Put every floating tab back into the tab strip\nDock all floating tabs"},
    {kFirstTab, "Bring this pane to the front\nSelect a pane"},
    // Keys, the command bar and help
    {33001, "Move the keyboard focus to the next pane\nNext pane"},
    {33002, "Move the keyboard focus to the previous pane\nPrevious pane"},
    {kFirstAltF, "Play the command file of this key\nPlay a key's command file"},
    {33033, "Open the help page of the pane or dialog that has the keys\nHelp on the pane with the keys"},
    {57669, "Click a command, a pane or a dialog to see its help\nHelp on a command or pane"},
    {kExecute, "Run the command in the command box\nExecute the command"},
    {kCancelLine, "Clear the command box, or stop the running command\nCancel"},
    {57667, "Open the debugger's help\nHelp topics"},
    {kAbout, "Show the program's version, its target interface and the system\nAbout Debrix51"},
};

// The row that carries the prompt of `id`: its own, or that of the first of its group.
const char* PromptText(int id)
{
    // Each group needs this step because only its first id has a row: kFirstTab + 3 is looked up
    // as kFirstTab, and without the change it would find nothing. The recent files' range includes
    // its last id, while the other two stop before their upper bound, so the tabs cover offsets 0
    // to 9 and the Alt+F keys 0 to 11. `id` is a copy, so the caller's value keeps its offset.
    if (id >= kFirstRecentFile && id <= kLastRecentFile)
        id = kFirstRecentFile;
    else if (id >= kFirstTab && id < kFirstTab + 10)
        id = kFirstTab;
    else if (id >= kFirstAltF && id < kFirstAltF + 12)
        id = kFirstAltF;
    // The search follows table order and stops at the first match, so a second row with the same
    // id would never be shown. Rows can be moved freely as long as ids stay unique.
    for (const PromptRow& row : kPromptRows) {
        if (row.id == id)
            return row.text;
    }
    // Null marks an id without texts; both callers must test it before they search the string for
    // the newline.
    return nullptr;
}

}  // namespace

std::string StatusPrompt(int id)
{
    const char* text = PromptText(id);
    if (!text)
        return {};
    // Without a newline the whole text is the prompt. Otherwise the range ends just before the
    // newline, which keeps the tip out of the status bar.
    const char* end = std::strchr(text, '\n');
    return end ? std::string(text, end) : std::string(text);
}

std::string ToolTip(int id)
{
    const char* text = PromptText(id);
    // strchr must not get a null pointer, so a missing row skips the search. A missing row and a
    // row without a newline then both leave `tip` null and end in the same empty result.
    const char* tip = text ? std::strchr(text, '\n') : nullptr;
    if (!tip)
        return {};
    // `tip` points at the newline itself, so the text starts one character later.
    std::string result(tip + 1);
    // The lookup uses the id as passed in, not the group's first id, so an entry of a group gets
    // the keys of its own menu row if it has one. The test of the first character leaves out
    // commands with an empty key text, which would otherwise end in " ()". It reads through
    // `keys`, so a row's `keys` must never be null.
    if (const Row* row = Find(id); row && *row->keys) {
        const std::string keys = row->keys;
        // Alternative keys are separated by ';' and only the first is shown, to keep the tip
        // short. With the tip "Copy", the keys "A;B" would give "Copy (A)". With a single key find
        // returns npos, and substr then takes the whole text.
        result += " (" + keys.substr(0, keys.find(';')) + ")";
    }
    return result;
}

}  // namespace debrix_menu
