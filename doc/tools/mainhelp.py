#!/usr/bin/env python3
# Writes mainhelp.htm: the command reference and the menu entries. Edit the tables here, then run
# this script from the doc folder.
import html

COMMANDS = [
    # name, short, arguments, what it does, example
    ("ASSEMBLE", "ASM", "[address] [instruction | @file]", "Assembles one instruction into memory at the address (or the next assembly address); with @file, every line of the file. Without arguments opens the Assemble Into Memory dialog.", "ASM 100 MOV A,#12"),
    ("AUTOGENERATE", "AUTOGEN", "0 or 1", "Whether symbols are generated for addresses that have none.", "AUTOGEN 1"),
    ("BREAKPOINT", "B", "[address | - | -#n | -address]", "Sets a breakpoint at the address; \"-\" alone removes all, \"-#n\" breakpoint number n, \"-address\" the one at the address. Without arguments opens the Breakpoints dialog.", "B main"),
    ("BRK", "", "0 or 1", "Sets or clears a break condition on the link to the target.", "BRK 1"),
    ("CALL", "C", "function [breakpoint address]", "Calls a target function and stops when it returns; the breakpoint address is where a breakpoint instruction can be placed for the return.", "CALL init_uart"),
    ("CALLSKIP", "", "address", "Marks a subroutine that NEXT and STEP treat as one instruction.", "CALLSKIP 0100"),
    ("CAPTURE", "CAP", "[file]", "Copies what the Data pane shows into a file; without a file asks for one.", "CAP session.txt"),
    ("CASE", "", "0, 1 or 2", "How symbol names compare: 0 ignore case, 1 case sensitive, 2 C style.", "CASE 1"),
    ("CHECKSUM", "CHECK", "address size", "Adds up the bytes of a memory region and shows the sum.", "CHECK 0 800"),
    ("CLEARLINEINFO", "NOFILES", "[Y]", "Deletes all line numbers and source files; asks first unless Y is given.", "NOFILES Y"),
    ("CLEARSYMBOLS", "", "[Y]", "Deletes every symbol; asks first unless Y is given.", "CLEARSYMBOLS Y"),
    ("COPY", "", "source size destination", "Copies a memory region.", "COPY X:0 10 X:100"),
    ("CUSTOM", "", "text", "Sends a command of its own to the target's interface.", "CUSTOM status"),
    ("DEFBASE", "DEFB", "[-]name [value] [%type]", "Defines (or with - deletes) a base symbol.", "DEFB PORTS 80"),
    ("DEFINE", "DEF", "[-]name [value] [%type]", "Defines (or with - deletes) a global symbol; with %type the symbol is a typed variable.", "DEF counter D:30 %char"),
    ("DEFREG", "", "name number type", "Defines a register variable of the current function.", "DEFREG i 7 int"),
    ("DEFSCOPED", "DEFS", "[-]name [value] [%type]", "Defines a symbol in the current scope (function, else file, else global).", "DEFS local D:8 %int"),
    ("DEFTYPE", "DEFT", "[offset name type]", "Defines a named type; without arguments lists the types.", "DEFT 0 byte unsigned char"),
    ("DELAY", "", "milliseconds", "Delay between the lines of a command file (at most 60000).", "DELAY 200"),
    ("DTR", "", "0 or 1", "Sets the DTR line of the link.", "DTR 1"),
    ("DUMP", "D", "[address [length]]", "Shows memory in hex and characters in the Data pane; without arguments the next block.", "D X:0 40"),
    ("ECHO", "", "[text]", "Prints the text in the Data pane.", "ECHO Stopped at the end"),
    ("EDIT", "E", "address", "Opens the memory edit dialog at the address.", "E D:30"),
    ("ENDENUM", "", "", "Ends an enumeration begun by ENUM.", "ENDENUM"),
    ("ENDFILE", "", "[address]", "Ends the current source file at the address.", "ENDFILE 0400"),
    ("ENDFUNCTION", "ENDF", "[address]", "Ends the current function at the address.", "ENDF 0123"),
    ("ENDSTRUCT", "ENDS", "", "Ends a structure begun by STRUCT.", "ENDS"),
    ("ENUM", "", "offset [name] [%type]", "Begins an enumeration type.", "ENUM 0 colour"),
    ("ENUMVAL", "", "value name", "Adds a value to the enumeration being defined.", "ENUMVAL 2 blue"),
    ("EX1", "", "[arguments]", "Runs the EX1 program of Options &gt; Extensions; the arguments become %1% to %9%.", "EX1 blink.c"),
    ("EX2", "", "[arguments]", "Runs the EX2 program of Options &gt; Extensions.", "EX2"),
    ("FCALL", "FC", "function [breakpoint address]", "CALL with a far return address, where the processor has one.", "FC 1:8000"),
    ("FILE", "", "[path [address]]", "Begins a source file at the address; without arguments opens the scope dialog.", "FILE blink.c 0000"),
    ("FILL", "", "address size value", "Fills a memory region with the low byte of the value.", "FILL X:0 100 FF"),
    ("FIND", "F", "[+|-]text", "Searches the active pane for the text, forward (+) or backward (-).", "F +counter"),
    ("FRAMEPOINTER", "", "expression", "The expression that gives the frame pointer of local variables.", "FRAMEPOINTER _bp"),
    ("FUNCTION", "FUNC", "[name [address]]", "Begins a global function; without arguments opens the scope dialog.", "FUNC main 0040"),
    ("GO", "G", "[address]", "Runs the target (from the address) until a breakpoint or HALT.", "G"),
    ("HALT", "BREAK", "", "Stops the running target.", "HALT"),
    ("IN", "I", "port", "Reads a port and shows the value. Without arguments opens the address dialog.", "IN 90"),
    ("INTSIZE", "", "1, 2 or 4", "The size of int in bytes.", "INTSIZE 2"),
    ("ISTEP", "IS", "[delay [count]]", "Steps one instruction; with a delay and count it animates.", "IS"),
    ("LARGEPOINTERSIZE", "", "n", "The size of a large pointer in bytes.", "LARGEPOINTERSIZE 3"),
    ("LASTFILELOADED", "", "[file]", "Names the program file last loaded (a command file that loads records it).", "LASTFILELOADED blink.ihx"),
    ("LEADINGDIGIT", "", "0 or 1", "Whether a number must begin with a digit 0-9 (then ADD is a symbol, 0ADD a number).", "LEADINGDIGIT 1"),
    ("LINE", "", "[n [address]]", "With n and an address records a line number; with n alone goes to line n of the viewed file.", "LINE 42 0123"),
    ("LOAD", "L", "[file [offset] [B]]", "Loads a program file (Intel hex, Motorola S-records, Tektronix hex, IEEE-695, ImageCraft DBG, or a binary image with B or a .BIN name). Without arguments opens the LOAD dialog.", "LOAD blink.ihx"),
    ("LONGSIZE", "", "n", "The size of long in bytes.", "LONGSIZE 4"),
    ("MEM", "M", "address", "Opens the memory window at the address.", "M X:0"),
    ("MODE", "", "[0|1|2]", "Source pane mode: 0 source, 1 mixed, 2 disassembly.", "MODE 1"),
    ("NEXT", "N", "[delay [count]]", "Steps one source line, stepping over calls.", "N"),
    ("OPEN", "", "[file]", "Loads, plays or views the file by its type.", "OPEN blink.dbr"),
    ("OUT", "O", "port value", "Writes the value's low byte to the port. Without arguments opens the Output to Port dialog.", "OUT 90 A5"),
    ("PLAY", "", "[file [parameters]]", "Plays a command file.", "PLAY blink.dbr"),
    ("POINTERSIZE", "", "n", "The size of a generic pointer in bytes.", "POINTERSIZE 3"),
    ("QUIT", "Q", "", "Ends the debugger.", "Q"),
    ("RADIX", "", "10 or 16", "The radix in which numbers are read and shown.", "RADIX 10"),
    ("RECORD", "REC", "[file [B][S][W]]", "Records the commands you type into a file; B, S and W write the breakpoints, symbols and watches first. Without arguments opens the Record Commands dialog, or stops recording.", "REC \"session.dbr\" BW"),
    ("REG", "", "", "Shows the registers in the Data pane.", "REG"),
    ("REGISTER", "R", "[name [value]]", "Shows the registers, or sets one.", "R A 5"),
    ("REM", ";", "anything", "A comment.", "REM set up the board"),
    ("RESET", "", "", "Resets the target.", "RESET"),
    ("RTS", "", "0 or 1", "Sets the RTS line of the link.", "RTS 0"),
    ("S2FORMAT", "", "linear | banked", "How 24-bit S2 addresses map to pages.", "S2FORMAT banked"),
    ("SAVE", "", "file address size [B|I]", "Saves memory as Motorola S-records, Intel hex (I) or binary (B, or a .BIN name).", "SAVE \"image.bin\" C:0 800 B"),
    ("SCOPE", "", "[file][#function]", "Sets the current scope for local symbols; without arguments opens the scope dialog.", "SCOPE blink.c#main"),
    ("SHORTSIZE", "", "n", "The size of short in bytes.", "SHORTSIZE 2"),
    ("SMALLPOINTERSIZE", "", "n", "The size of a small pointer in bytes.", "SMALLPOINTERSIZE 1"),
    ("SOURCE", "S", "[address]", "Shows the source at the address; without arguments pages down.", "S main"),
    ("STATETEXT", "", "n text", "The text shown for target state n.", "STATETEXT 3 Waiting"),
    ("STATICFUNCTION", "SFUNC", "[name [address]]", "Begins a file-local function.", "SFUNC helper 0200"),
    ("STEP", "ST", "[delay [count]]", "Steps one source line, stepping into calls; with a delay and count it animates.", "ST 250 10"),
    ("STOP", "", "", "Stops recording.", "STOP"),
    ("STRUCT", "STR", "offset [name]", "Begins a structure type.", "STR 0 point"),
    ("SYMBOL", "SYM", "[expression]", "Shows the symbol for the value; without arguments opens the Symbols dialog.", "SYM 0040"),
    ("TIME", "", "[text]", "Prints the time (and the text) in the Data pane.", "TIME after load"),
    ("UNASM", "U", "[address]", "Disassembles at the address (mixed mode).", "U 0"),
    ("VALUE", "VAL", "expression", "Shows the value of the expression.", "VAL counter"),
    ("VERSION", "VER", "", "Shows the debugger's and the target's versions.", "VER"),
    ("VIEW", "V", "[file]", "Shows a text file in the View pane.", "V blink.c"),
    ("WAIT", "", "milliseconds", "Waits (in a command file).", "WAIT 500"),
    ("WAITFORSTOP", "WFS", "[seconds]", "Waits until the target stops (default 60 seconds).", "WFS 10"),
    ("WATCH", "W", "[expression [%type] [count] | -]", "Adds a watch; \"-\" deletes all; without arguments refreshes them.", "W buffer %char 8"),
]

MENUS = [
    ("File menu", [
        ("ID_FILE_LOAD", "Load...", "Opens the LOAD dialog: choose a program file; the options page takes an address or offset, Load as binary image, and how S2 records map. Hex and binary files hold no symbols: for source-level debugging of an sdcc program see <a href=\"symbolfiles.htm\">Generating Symbol Files</a>."),
        ("ID_FILE_SAVE_MEMORY_AS", "Save Memory As...", "Opens the Save Memory Region dialog, which issues SAVE."),
        ("ID_FILE_VIEW", "View...", "Shows a text file in the View pane (VIEW)."),
        ("ID_FILE_CAPTURE", "Capture...", "Copies the Data pane into a file (CAPTURE)."),
        ("ID_FILE_PLAY", "Play...", "Plays a command file (PLAY)."),
        ("ID_FILE_RECORD", "Record...", "Opens the Record Commands dialog (RECORD)."),
        ("ID_FILE_STOP", "Stop Recording", "Closes the record file (STOP)."),
        ("ID_FILE_DELAY", "Delay...", "Sets the delay between command-file lines (DELAY) in the number dialog."),
    ]),
    ("Edit menu", [
        ("ID_EDIT_FIND_NEXT", "Find Next", "Searches forward in the active pane (FIND +)."),
        ("ID_EDIT_FIND_PREVIOUS", "Find Previous", "Searches backward (FIND -)."),
        ("ID_EDIT_GOTO", "Goto Line...", "Asks for a line number and issues LINE n."),
        ("ID_EDIT_CLEAR", "Clear", "Empties the active text pane."),
    ]),
    ("View menu", [
        ("ID_VIEW_HEX", "Source", "The source pane shows source lines only (MODE 0)."),
        ("ID_VIEW_MIXED", "Mixed", "Source lines with their disassembly (MODE 1)."),
        ("ID_VIEW_DISASSEMBLE", "Disassembly", "Disassembly only (MODE 2)."),
        ("ID_VIEW_SOURCE_AT", "Source at...", "Asks for an address and issues SOURCE."),
        ("ID_VIEW_DISASSEMBLE_AT", "Disassemble at...", "Asks for an address and issues UNASM."),
        ("ID_VIEW_CLEAR_LINE_INFO", "Clear Line Info", "Deletes the line information (CLEARLINEINFO)."),
        ("ID_VIEW_SOURCE_AT_PC", "Source at PC", "Shows the source at the program counter."),
        ("ID_VIEW_SOURCE_AT_SELECTION", "Source at Selection", "Shows the source at the address selected in a pane."),
        ("ID_VIEW_SET_PC", "Set PC", "Sets the program counter to the selected line's address."),
        ("ID_VIEW_SOURCE_FILE", "Source File...", "Chooses a source file from the Select Source File list."),
    ]),
    ("Memory menu", [
        ("ID_MEMORY_DUMP", "Dump...", "Asks for an address and a size and issues DUMP."),
        ("ID_MEMORY_DUMP_NEXT", "Dump Next", "Dumps the next block (DUMP)."),
        ("ID_MEMORY_COPY", "Copy...", "Copy Memory Region dialog (COPY)."),
        ("ID_MEMORY_CHECKSUM", "Checksum...", "Compute Checksum on Memory (CHECKSUM)."),
        ("ID_MEMORY_FILL", "Fill...", "Fill Memory Region dialog (FILL)."),
        ("ID_MEMORY_DELETE_ALL_WATCH", "Delete All Watches", "Removes every watch (WATCH -)."),
        ("ID_MEMORY_REFRESH_WATCH", "Refresh Watches", "Reads the watched values again (WATCH)."),
        ("ID_MEMORY_REFRESH_WATCH_EVERY_T", "Refresh Watches Every...", "Refreshes the watches periodically while the target runs."),
        ("ID_MEMORY_AUTO_WATCH", "Watch all Locals", "The Watch pane shows the locals of the current function."),
    ]),
    ("Symbols menu", [
        ("ID_SYMBOLS_SYMBOL_FOR", "Symbol for...", "Asks for an expression and issues SYMBOL."),
        ("ID_SYMBOLS_VALUE_OF", "Value of...", "Asks for an expression and issues VALUE."),
        ("ID_SYMBOLS_AUTO_GENERATE", "Auto Generate", "AUTOGENERATE on or off."),
        ("ID_SYMBOLS_IGNORE_CASE", "Ignore Case", "CASE 0."),
        ("ID_SYMBOLS_CASE_SENSITIVE", "Case Sensitive", "CASE 1."),
        ("ID_SYMBOLS_C_STYLE", "C Style", "CASE 2: a leading underscore may be left out."),
    ]),
    ("Breakpoint and Run menus", [
        ("ID_BREAKPOINT_INSERT", "Insert...", "Asks for an address (Insert Breakpoint) and issues BREAKPOINT."),
        ("ID_RUN_GO", "Go", "Runs the target (GO)."),
        ("ID_RUN_GO_BUTTON", "Go/Halt button", "Runs a stopped target, stops a running one."),
        ("ID_RUN_GO_FROM", "Go From...", "Asks for an address (Go From Address) and issues GO with it."),
        ("ID_RUN_STOP", "Halt", "Stops the target (HALT)."),
        ("ID_RUN_CALL", "Call...", "Asks for a function address and issues CALL."),
        ("ID_RUN_STEP_INTO", "Step Into", "STEP."),
        ("ID_RUN_STEP_OVER", "Step Over", "NEXT."),
        ("ID_RUN_INSTRUCTION_STEP", "Instruction Step", "ISTEP."),
        ("ID_RUN_ANIMATE", "Animate...", "The Animate dialog: steps repeatedly with a delay."),
        ("ID_RUN_EXECUTE_UNTIL_MAIN", "Execute Until main", "Runs to the function main; with the option on, after every load."),
    ]),
    ("Processor menu", [
        ("ID_PROC_REGISTER", "Registers", "Shows the registers (REGISTER)."),
        ("ID_PROC_IN", "In...", "Reads a port (IN)."),
        ("ID_PROC_OUT", "Out...", "Writes a port (OUT)."),
        ("ID_PROC_RESET", "Reset", "Resets the target (RESET)."),
    ]),
    ("Options menu", [
        ("ID_OPTION_FOCUS_NEVER", "Command Box Captures Focus: Never", "Typing in a pane never moves to the command bar."),
        ("ID_OPTION_FOCUS_CLICK", "Command Box Captures Focus: On Click or Tab Key", "The command bar takes the focus when clicked or on Tab."),
        ("ID_OPTION_FOCUS_ALWAYS", "Command Box Captures Focus: Always", "Typed characters always go to the command bar."),
        ("ID_OPTION_MANUAL_FOCUS", "Manual Focus", "The focus stays where you put it."),
        ("ID_OPTION_TOOLBAR", "Toolbar", "Shows or hides the toolbar."),
        ("ID_OPTION_STATUS_BAR", "Status Bar", "Shows or hides the status bar."),
        ("ID_OPTION_RADIX_DECIMAL", "Decimal", "RADIX 10."),
        ("ID_OPTION_RADIX_HEX", "Hexadecimal", "RADIX 16."),
        ("ID_OPTION_LEADINGDIGIT", "Leading Digit", "LEADINGDIGIT on or off."),
        ("ID_OPTION_SHOW_COMM", "Show Communications", "Shows the traffic between debugger and target."),
        ("ID_OPTION_TAB_SIZE", "Tab Size...", "The tab size of the text panes, 1 to 10."),
    ]),
    ("Window menu and tabs", [
        ("ID_WINDOW_ALWAYS_ON_TOP", "Always On Top", "Keeps the main window above others."),
        ("ID_WINDOW_FLOAT", "Float", "Takes the active tab out into a window of its own."),
        ("ID_WINDOW_DOCK_ALL", "Dock All", "Puts every floating pane back into the tabs."),
        ("WINDOW", "Data, Output, View, Watch, Memory tabs", "Each tab shows one pane; Window menu entries bring a tab to the front."),
        ("ID_NEXT_VIEW", "Next Pane", "Brings the next tab to the front."),
        ("ID_PREVIOUS_VIEW", "Previous Pane", "Brings the previous tab to the front."),
    ]),
    ("Context menus", [
        ("ID_SOURCE_SET_BREAK", "Set Breakpoint", "Sets a breakpoint on the clicked source line."),
        ("ID_SOURCE_REMOVE_BREAK", "Remove Breakpoint", "Removes the breakpoint of the clicked line."),
        ("ID_SOURCE_GO_TIL_LINE", "Go Until Line", "Runs until the clicked line (a temporary breakpoint)."),
        ("ID_MODIFY_WATCH", "Modify Watch", "Changes the watched variable's value."),
        ("ID_DELETE_WATCH", "Delete Watch", "Removes the watch."),
        ("ID_CONTEXT_ADD_WATCH", "Add Watch", "Adds the selected name to the watches."),
    ]),
    ("Command bar and help", [
        ("ID_OK_BUTTON", "OK button", "Runs the command in the command bar (as Enter does)."),
        ("ID_CANCEL_BUTTON", "Cancel button", "Clears the command bar."),
        ("ID_HELP_HELP", "Help (F1)", "Opens help for the window or dialog in front."),
    ]),
]

out = []
w = out.append
w('<!DOCTYPE html>\n<html>\n<head>\n<meta charset="utf-8">\n<title>Debrix Commands and Menus</title>\n'
  '<link rel="stylesheet" href="style.css">\n</head>\n<body>\n')
w('<p class="nav"><a href="help.htm">Contents</a> | <a href="dialogs.htm">Dialogs</a> | '
  '<a href="extensions.htm">Extension programs</a></p>\n')
w('<h1>Commands and menus</h1>\n')
w('<p>Type a command in the command bar, or put it on a line of a command file. Names are not case '
  'sensitive and may be shortened to the short form shown. Addresses and sizes are hexadecimal unless '
  'they end in a point; a memory space may come before an address (<code>C:</code> code, <code>D:</code> '
  'internal data, <code>X:</code> external data).</p>\n')
w('<h2 id="commands">Commands</h2>\n<table>\n<tr><th>Command</th><th>Short</th><th>Arguments</th>'
  '<th>What it does</th><th>Example</th></tr>\n')
for name, short, args, what, example in COMMANDS:
    w('<tr id="%s"><td><code>%s</code></td><td><code>%s</code></td><td><code>%s</code></td><td>%s</td>'
      '<td><code>%s</code></td></tr>\n' % (name, name, html.escape(short), html.escape(args), what,
                                            html.escape(example)))
w('</table>\n')
for title, entries in MENUS:
    w('<h2>%s</h2>\n' % title)
    for anchor, label, what in entries:
        w('<h3 id="%s">%s</h3>\n<p>%s</p>\n' % (anchor, html.escape(label), what))
w('</body>\n</html>\n')
open('mainhelp.htm', 'w').write(''.join(out))
