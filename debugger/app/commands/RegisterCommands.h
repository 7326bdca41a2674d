#pragma once

class CMainFrame;

// Register commands: REGISTER (R, and the row REG), DEFREG, STATETEXT.
int CmdRegister(CMainFrame& frame);
int CmdDefReg(CMainFrame& frame);
int CmdStateText(CMainFrame& frame);
