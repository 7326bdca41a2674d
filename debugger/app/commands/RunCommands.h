#pragma once

class DCommandContext;

// Run control: GO, STEP, NEXT, ISTEP, HALT, RESET, CALL, FCALL, WAITFORSTOP, and the port and line
// commands IN, OUT, BRK, DTR, RTS.
int CmdGo(DCommandContext& frame);
int CmdStep(DCommandContext& frame);
int CmdNext(DCommandContext& frame);
int CmdIstep(DCommandContext& frame);
int CmdHalt(DCommandContext& frame);
int CmdReset(DCommandContext& frame);
int CmdCall(DCommandContext& frame);
int CmdFcall(DCommandContext& frame);
int CmdWaitForStop(DCommandContext& frame);
int CmdIn(DCommandContext& frame);
int CmdOut(DCommandContext& frame);
int CmdBrk(DCommandContext& frame);
int CmdDtr(DCommandContext& frame);
int CmdRts(DCommandContext& frame);
