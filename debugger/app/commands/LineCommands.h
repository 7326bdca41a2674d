#pragma once

class CMainFrame;

// Line information: FILE, ENDFILE, FUNCTION, STATICFUNCTION, ENDFUNCTION, LINE, SCOPE, CLEARLINEINFO.
int CmdFile(CMainFrame& frame);
int CmdEndFile(CMainFrame& frame);
int CmdFunction(CMainFrame& frame);
int CmdStaticFunction(CMainFrame& frame);
int CmdEndFunction(CMainFrame& frame);
int CmdLine(CMainFrame& frame);
int CmdScope(CMainFrame& frame);
int CmdClearLineInfo(CMainFrame& frame);
