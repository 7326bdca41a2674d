#pragma once

class DCommandContext;

// WATCH: without arguments refreshes the watches; "-" (followed by anything) deletes every watch.
// Adding a watch of an expression needs the watch tree, which this build does not have yet: that
// form answers -136.
int CmdWatch(DCommandContext& frame);
