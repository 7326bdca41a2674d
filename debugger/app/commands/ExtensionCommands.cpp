#include "debugger/app/commands/ExtensionCommands.h"

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"

namespace {

int RunProgram(CMainFrame& frame, int which)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    return frame.App().RunExtension(which, parser.String(), frame);
}

}  // namespace

int CmdEx1(CMainFrame& frame)
{
    return RunProgram(frame, 1);
}

int CmdEx2(CMainFrame& frame)
{
    return RunProgram(frame, 2);
}
