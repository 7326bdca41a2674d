#pragma once
#include "debugger/app/commands/DCommandTable.h"

class DCommandContext;

// The built-in command table: 83 rows in lookup order, ended by a row with name id 0.
const GrCommandDescription* BuiltInCommandRows();
inline constexpr int kBuiltInCommandCount = 83;

// Rows whose commands are not part of the engine yet answer -136.
int CmdNotYetAvailable(DCommandContext& frame);

// General commands.
int CmdRem(DCommandContext& frame);
int CmdVersion(DCommandContext& frame);
int CmdQuit(DCommandContext& frame);
int CmdEcho(DCommandContext& frame);
int CmdRadix(DCommandContext& frame);
int CmdLeadingDigit(DCommandContext& frame);
int CmdAssemble(DCommandContext& frame);
// Timing.
int CmdDelay(DCommandContext& frame);
int CmdWait(DCommandContext& frame);
int CmdTime(DCommandContext& frame);
// Command files, recording and capture.
int CmdPlay(DCommandContext& frame);
int CmdOpen(DCommandContext& frame);
int CmdStop(DCommandContext& frame);
int CmdCapture(DCommandContext& frame);
int CmdRecord(DCommandContext& frame);
int CmdLastFileLoaded(DCommandContext& frame);
// Data layout.
int CmdFramePointer(DCommandContext& frame);
int CmdPointerSize(DCommandContext& frame);
int CmdSmallPointerSize(DCommandContext& frame);
int CmdLargePointerSize(DCommandContext& frame);
int CmdIntSize(DCommandContext& frame);
int CmdShortSize(DCommandContext& frame);
int CmdLongSize(DCommandContext& frame);
int CmdS2Format(DCommandContext& frame);
