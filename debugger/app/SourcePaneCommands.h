#pragma once

class CMainFrame;

// MODE [n]: the source pane's preferred display mode, 0 disassembly only, 1 mixed source and
// disassembly, 2 source only. Without an argument nothing changes.
int CmdMode(CMainFrame& frame);
