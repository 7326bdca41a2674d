#pragma once

class CMainFrame;

// The memory window's and memory edit's commands: MEM (M) and EDIT (E).
int CmdMem(CMainFrame& frame);
int CmdEdit(CMainFrame& frame);
