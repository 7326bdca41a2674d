#pragma once

class DCommandContext;

// The memory window's and memory edit's commands: MEM (M) and EDIT (E).
int CmdMem(DCommandContext& frame);
int CmdEdit(DCommandContext& frame);
