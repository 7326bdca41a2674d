/*
 * EX1 and EX2 hand the rest of the line, without leading blanks, to the context's RunExtension,
 * differing only in the program number.
 */
#include "debugger/app/commands/ExtensionCommands.h"

#include "debugger/app/commands/DCommandContext.h"

namespace {

int RunProgram(DCommandContext& frame, int which)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    return frame.RunExtension(which, parser.String());
}

}  // namespace

int CmdEx1(DCommandContext& frame)
{
    return RunProgram(frame, 1);
}

int CmdEx2(DCommandContext& frame)
{
    return RunProgram(frame, 2);
}
