#pragma once

class DCommandContext;

// CALLSKIP [name count]: routines after whose calls data bytes ("post-bytes") follow. Without
// arguments the table is listed in the Data pane; a negative count removes the routine.
int CmdCallSkip(DCommandContext& frame);
