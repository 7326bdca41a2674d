#pragma once

class CMainFrame;

// EX1 and EX2: run the configured program with the rest of the line as its %1%..%9%.
int CmdEx1(CMainFrame& frame);
int CmdEx2(CMainFrame& frame);
