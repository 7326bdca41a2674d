#pragma once

class DCommandContext;

// BREAKPOINT (B): without arguments the Breakpoints dialog; an address sets a breakpoint; "-" removes
// all, "-#n" the one numbered n, "- address" the one at the address.
int CmdBreakpoint(DCommandContext& frame);
