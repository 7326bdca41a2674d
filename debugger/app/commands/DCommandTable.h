#pragma once
#include "grlib/GrCommand.h"

class DCommandContext;

// The debugger's command table: its commands run on the command context (which the frame
// implements), a type of the application that grlib's table only passes through.
using GrCommandHandler = GrCommandHandlerOf<DCommandContext>;
using GrCommandDescription = GrCommandDescriptionOf<DCommandContext>;
using GrCommand = GrCommandOf<DCommandContext>;
using GrCommandTable = GrCommandTableOf<DCommandContext>;
