// CALLSKIP: the call-skip table of the model's disassembler.
#include "debugger/app/commands/CallSkipCommand.h"

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/target/DDisassembler.h"
#include "grlib/GrErrors.h"

int CmdCallSkip(DCommandContext& frame)
{
    DDisassembler* disassembler = CurrentDisassembler();
    // Even the listing needs a disassembler, so this is checked before the line is read.
    if (disassembler == nullptr)
        return GrError::NotSupported;
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty()) {
        disassembler->DumpCallSkip(frame);
        return 0;
    }
    const std::string name = parser.GetQuotedToken();
    if (name.empty())
        return GrError::OperandMissing;
    int count = 0;
    // A negative result leaves before DefineCallSkip, so the table stays unchanged. `foo 3` passes
    // on foo and 3; the sign is not checked here.
    if (int rc = parser.GetInteger(&count, 10); rc < 0)
        return rc;
    disassembler->DefineCallSkip(name, count);
    return 0;
}
