#pragma once

class DCommandContext;

// EX1 and EX2: run the configured program with the rest of the line as its %1%..%9%.
int CmdEx1(DCommandContext& frame);
int CmdEx2(DCommandContext& frame);
