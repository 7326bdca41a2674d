#pragma once

class CMainFrame;

// Run control: GO, STEP, NEXT, ISTEP, HALT, RESET, CALL, FCALL, WAITFORSTOP, and the port and line
// commands IN, OUT, BRK, DTR, RTS.
int CmdGo(CMainFrame& frame);
int CmdStep(CMainFrame& frame);
int CmdNext(CMainFrame& frame);
int CmdIstep(CMainFrame& frame);
int CmdHalt(CMainFrame& frame);
int CmdReset(CMainFrame& frame);
int CmdCall(CMainFrame& frame);
int CmdFcall(CMainFrame& frame);
int CmdWaitForStop(CMainFrame& frame);
int CmdIn(CMainFrame& frame);
int CmdOut(CMainFrame& frame);
int CmdBrk(CMainFrame& frame);
int CmdDtr(CMainFrame& frame);
int CmdRts(CMainFrame& frame);
