#pragma once

class DCommandContext;

// Symbols: DEFINE, DEFBASE, DEFSCOPED, VALUE, SYMBOL, CLEARSYMBOLS, CASE, AUTOGENERATE.
int CmdDefine(DCommandContext& frame);
int CmdDefBase(DCommandContext& frame);
int CmdDefScoped(DCommandContext& frame);
int CmdValue(DCommandContext& frame);
int CmdSymbol(DCommandContext& frame);
int CmdClearSymbols(DCommandContext& frame);
int CmdCase(DCommandContext& frame);
int CmdAutoGenerate(DCommandContext& frame);
