#pragma once
#include "grlib/GrErrors.h"

// The one check of the commands that work on one of the model's tables (the source manager, the
// type table): `Current` gives the table, null while there is no model, and the command then
// answers -136 without reading its arguments; otherwise `Command` runs with the table, never null.
//   int CmdFile(Frame& frame) { return OnModelTable<CurrentSourceManager, File>(frame); }
template <auto Current, auto Command, class Frame>
int OnModelTable(Frame& frame)
{
    auto* table = Current();
    return table != nullptr ? Command(frame, table) : GrError::NotSupported;
}
