#pragma once

class DCommandContext;

// LOAD [file [offset] [B]]: a program file into target memory, with its symbols and lines.
int CmdLoad(DCommandContext& frame);
// SAVE file address size [B] [I]: a memory region as Motorola S-records, Intel hex or raw binary.
int CmdSave(DCommandContext& frame);
