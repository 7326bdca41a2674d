#pragma once

class CMainFrame;

// LOAD [file [offset] [B]]: a program file into target memory, with its symbols and lines.
int CmdLoad(CMainFrame& frame);
// SAVE file address size [B] [I]: a memory region as Motorola S-records, Intel hex or raw binary.
int CmdSave(CMainFrame& frame);
