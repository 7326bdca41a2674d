#pragma once

class DCommandContext;

// MODE [n]: the source pane's preferred display mode, 0 disassembly only, 1 mixed source and
// disassembly, 2 source only. Without an argument nothing changes.
int CmdMode(DCommandContext& frame);
// SOURCE [address]: without an address the source pane pages down; with one the store is built
// again around the address, which comes into view.
int CmdSource(DCommandContext& frame);
// UNASM [address]: SOURCE, then mixed source and disassembly is preferred.
int CmdUnasm(DCommandContext& frame);
// VIEW ["file" [V] [X]]: a source file of the program in the source pane, or any file in the View
// pane as text or (X) as hexadecimal bytes; V sends even a source file to the View pane. Without
// arguments the VIEW file dialog chooses.
int CmdView(DCommandContext& frame);
// FIND [+|-][text]: searches the active text pane (else the source pane) forward or backward; no
// text repeats the last search.
int CmdFind(DCommandContext& frame);
