#pragma once

class DCommandContext;

// Register commands: REGISTER (R, and the row REG), DEFREG, STATETEXT.
int CmdRegister(DCommandContext& frame);
int CmdDefReg(DCommandContext& frame);
int CmdStateText(DCommandContext& frame);
