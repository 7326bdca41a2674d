#pragma once

class DCommandContext;

// Line information: FILE, ENDFILE, FUNCTION, STATICFUNCTION, ENDFUNCTION, LINE, SCOPE, CLEARLINEINFO.
int CmdFile(DCommandContext& frame);
int CmdEndFile(DCommandContext& frame);
int CmdFunction(DCommandContext& frame);
int CmdStaticFunction(DCommandContext& frame);
int CmdEndFunction(DCommandContext& frame);
int CmdLine(DCommandContext& frame);
int CmdScope(DCommandContext& frame);
int CmdClearLineInfo(DCommandContext& frame);
