#pragma once
#include "grlib/GrCommand.h"

class CMainFrame;

// The built-in command table: 83 rows in lookup order, ended by a row with name id 0.
const GrCommandDescription* BuiltInCommandRows();
inline constexpr int kBuiltInCommandCount = 83;

// Rows whose commands are not part of the engine yet answer -136.
int CmdNotYetAvailable(CMainFrame& frame);

// General commands.
int CmdRem(CMainFrame& frame);
int CmdVersion(CMainFrame& frame);
int CmdQuit(CMainFrame& frame);
int CmdEcho(CMainFrame& frame);
int CmdRadix(CMainFrame& frame);
int CmdLeadingDigit(CMainFrame& frame);
int CmdAssemble(CMainFrame& frame);
// Timing.
int CmdDelay(CMainFrame& frame);
int CmdWait(CMainFrame& frame);
int CmdTime(CMainFrame& frame);
// Command files, recording and capture.
int CmdPlay(CMainFrame& frame);
int CmdOpen(CMainFrame& frame);
int CmdStop(CMainFrame& frame);
int CmdCapture(CMainFrame& frame);
int CmdRecord(CMainFrame& frame);
int CmdLastFileLoaded(CMainFrame& frame);
// Data layout.
int CmdFramePointer(CMainFrame& frame);
int CmdPointerSize(CMainFrame& frame);
int CmdSmallPointerSize(CMainFrame& frame);
int CmdLargePointerSize(CMainFrame& frame);
int CmdIntSize(CMainFrame& frame);
int CmdShortSize(CMainFrame& frame);
int CmdLongSize(CMainFrame& frame);
int CmdS2Format(CMainFrame& frame);
