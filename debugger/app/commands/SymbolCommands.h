#pragma once

class CMainFrame;

// Symbols: DEFINE, DEFBASE, DEFSCOPED, VALUE, SYMBOL, CLEARSYMBOLS, CASE, AUTOGENERATE.
int CmdDefine(CMainFrame& frame);
int CmdDefBase(CMainFrame& frame);
int CmdDefScoped(CMainFrame& frame);
int CmdValue(CMainFrame& frame);
int CmdSymbol(CMainFrame& frame);
int CmdClearSymbols(CMainFrame& frame);
int CmdCase(CMainFrame& frame);
int CmdAutoGenerate(CMainFrame& frame);
