// Run control: GO, STEP, NEXT, ISTEP, HALT, RESET, CALL, FCALL, WAITFORSTOP, and the port and line
// commands IN, OUT, BRK, DTR, RTS.
// The run and step commands return as soon as the target runs; its stop comes back through the run
// callbacks on the user-interface thread. Each handler reads its arguments before it touches the
// target or the callbacks, so a command that fails leaves run control ready for the next one.
#include "debugger/app/commands/RunCommands.h"

#include <algorithm>
#include <climits>
#include <string>

#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DCallAddressDialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/app/commands/RegisterCommands.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DRunControl.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"

namespace {

constexpr int kWaitStepMs = 100;
constexpr unsigned kDefaultWaitSeconds = 60;

bool InterfaceReady()
{
    return DModel::GoodModel() && DModel::HasCommInterface();
}

// True when nothing but white space is left of the arguments.
bool NoArgument(DParser& parser)
{
    parser.EatWhite();
    return parser.IsEmpty();
}

// An optional decimal number: `value` keeps its default when none is given.
int ReadOptionalDecimal(DParser& parser, unsigned& value)
{
    if (NoArgument(parser))
        return 0;
    const int rc = parser.GetUINT(&value, 10);
    return rc < 0 ? rc : 0;
}

int StartStep(DCommandContext& frame, int kind)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    unsigned delayMs = 0;
    unsigned count = 0;
    if (int rc = ReadOptionalDecimal(parser, delayMs); rc < 0)
        return rc;
    if (int rc = ReadOptionalDecimal(parser, count); rc < 0)
        return rc;
    DStepCallback& step = TheStepCallback();
    if (!step.Begin(frame, kind))
        return GrError::TargetRunning;
    step.SetRepeat(static_cast<int>(std::min(delayMs, static_cast<unsigned>(INT_MAX))),
                   static_cast<int>(std::min(count, static_cast<unsigned>(INT_MAX))));
    const int rc = step.Step();
    if (rc != 0) {
        step.RemoveStepBreakpoints();
        if (rc == GrError::HaltedBeforeStart) {
            // Halted before the step went out: it ends as a stop where it began.
            step.EndRun(0);
            step.Clear();
            return 0;
        }
        step.Clear();
    }
    return rc;
}

int CallCommand(DCommandContext& frame, bool far)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    if (!DModel::TargetComm().HasCall())
        return GrError::NotSupported;
    DParser& parser = frame.CommandParser();
    if (NoArgument(parser)) {
        DAddressDialogModel dialog(frame, StrId::Call, far ? StrId::FCall : StrId::Call);
        frame.Ui().RunDialog(dialog);
        return 0;
    }
    const char* argumentText = parser.String();
    MappedAddress function;
    if (int rc = parser.GetMappedAddress(&function); rc < 0)
        return rc;
    DTargetInfo& info = DModel::TargetInfo();
    if (!NoArgument(parser)) {
        MappedAddress callAddress;
        if (int rc = parser.GetMappedAddress(&callAddress); rc < 0)
            return rc;
        info.SetCallAddress(callAddress);
    }
    // GO reads the function address again, as its start address.
    parser.Set(argumentText);

    MappedAddress callAddress = info.CallAddress();
    const bool noCallAddress = callAddress.Address() == 0 && callAddress.Page() == 0;
    if (noCallAddress || (CheckBreakInstruction(callAddress) != 0 && PlaceBreakInstruction(callAddress) != 0)) {
        DCallAddressDialogModel model(frame, callAddress);
        if (!frame.Ui().RunDialog(model))
            return 0;
        callAddress = model.GetAddress();
        info.SetCallAddress(callAddress);
    }
    DTargetRegs& registers = DModel::Registers();
    if (int rc = registers.PushAddress(callAddress, far); rc != 0)
        return rc;
    MappedAddress returnPC;
    registers.GetExeAddress(returnPC);
    BeginCall(returnPC);
    const int rc = CmdGo(frame);
    if (rc != 0)
        CancelCall();
    return rc;
}

int LineCommand(DCommandContext& frame, int (DComm::*setLine)(bool))
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    bool on = false;
    if (int rc = frame.CommandParser().GetBoolean(&on); rc < 0)
        return rc;
    return (DModel::TargetComm().*setLine)(on);
}

}  // namespace

int CmdGo(DCommandContext& frame)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    DBreakTable& table = DModel::BreakTable();
    DParser& parser = frame.CommandParser();
    const bool hasStart = !NoArgument(parser);
    MappedAddress start;
    if (hasStart) {
        if (int rc = parser.GetMappedAddress(&start); rc < 0) {
            table.ClearTemporary();
            return rc;
        }
    }
    DGoCallback& go = TheGoCallback();
    if (!go.Begin(frame, DStepCallback::kStepInto)) {
        table.ClearTemporary();
        return GrError::TargetRunning;
    }
    DTargetRegs& registers = DModel::Registers();
    int rc = hasStart ? registers.SetExeAddress(start) : 0;
    if (rc == 0) {
        registers.GetExeAddress(start);
        // A breakpoint at the start, or one whose bytes cover it, is stepped over first.
        const int found = table.Find(start);
        const bool stepFirst = found != GrError::NoSuchBreakpoint && found != GrError::OverlapsNextBreakpoint;
        rc = go.Start(start, stepFirst);
    }
    if (rc != 0) {
        go.RemoveStepBreakpoints();
        // Halted before the run went out: it ends as a stop where it began.
        if (rc == GrError::HaltedBeforeStart)
            go.EndRun(0);
        go.Clear();
        // The temporary breakpoint belonged to this run only.
        table.ClearTemporary();
    }
    return rc == GrError::HaltedBeforeStart ? 0 : rc;
}

int CmdStep(DCommandContext& frame)
{
    return StartStep(frame, DStepCallback::kStepInto);
}

int CmdNext(DCommandContext& frame)
{
    return StartStep(frame, DStepCallback::kStepOver);
}

int CmdIstep(DCommandContext& frame)
{
    return StartStep(frame, DStepCallback::kInstructionStep);
}

int CmdHalt(DCommandContext& frame)
{
    if (!InterfaceReady())
        return 0;
    DComm& comm = DModel::TargetComm();
    if (!comm.IsRunning())
        return 0;
    // A run or step still waiting to be sent is called off: it ends itself as halted before it
    // started, and nothing needs stopping or reading.
    if (comm.StartPending())
        return comm.StopTarget();
    DCommCallback* current = comm.CurrentCallback();
    DStepCallback* callback = IsRunControlCallback(current) ? static_cast<DStepCallback*>(current) : nullptr;
    // A stepping sequence ends after the step in progress; a second HALT stops it at once.
    if (callback && callback->RequestHalt())
        return 0;
    int result = 0;
    if (comm.HasStop())
        result = comm.StopTarget();
    else if (!frame.Ui().AskYesNo(GrLoadString(StrId::AskIfStopped)))
        return 0;
    if (callback) {
        comm.SetNotRunning();
        const int rc = DModel::Registers().Read(true);
        if (result == 0)
            result = rc;
        callback->EndRun(0);
        callback->Clear();
    }
    const int rc = DModel::BreakTable().RemoveAll(frame);
    return result != 0 ? result : rc;
}

int CmdReset(DCommandContext& frame)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    DComm& comm = DModel::TargetComm();
    if (!comm.HasReset())
        return GrError::NotSupported;
    if (comm.IsRunning()) {
        DCommCallback* current = comm.CurrentCallback();
        comm.SetNotRunning();
        if (IsRunControlCallback(current)) {
            // The step breakpoints go before the callback that knows them is cleared.
            auto* callback = static_cast<DStepCallback*>(current);
            callback->RemoveStepBreakpoints();
            callback->Clear();
        }
    }
    // A call cut short by the reset never returns to the call address.
    CancelCall();
    if (int rc = comm.ResetTarget(frame); rc != 0)
        return rc;
    if (int rc = DModel::BreakTable().RemoveAll(frame); rc != 0)
        return rc;
    if (int rc = DModel::Registers().Read(true); rc != 0)
        return rc;
    if (frame.ExecuteUntilMain())
        return 0;
    // Synchronise as at start-up: the target's status, then its registers, then the source pane.
    frame.CommandParser().Set("");
    if (int rc = CmdVersion(frame); rc != 0)
        return rc;
    frame.CommandParser().Set("");
    if (int rc = CmdRegister(frame); rc != 0)
        return rc;
    // The source pane goes to the reset address with its marker, as after a stop. A store that
    // cannot show it leaves the pane where it was: the reset itself has succeeded.
    frame.RefreshSourceView();
    frame.UpdateViews(ViewNotice::Everything());
    return 0;
}

int CmdCall(DCommandContext& frame)
{
    return CallCommand(frame, false);
}

int CmdFcall(DCommandContext& frame)
{
    return CallCommand(frame, true);
}

int CmdWaitForStop(DCommandContext& frame)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    unsigned seconds = kDefaultWaitSeconds;
    if (int rc = ReadOptionalDecimal(frame.CommandParser(), seconds); rc < 0)
        return rc;
    const int totalMs = static_cast<int>(std::min<unsigned long long>(seconds * 1000ULL, INT_MAX));
    DComm& comm = DModel::TargetComm();
    platform::Clock& clock = frame.Clock();
    for (;;) {
        {
            CLongOperation operation(StrId::WaitingForStop, totalMs);
            const uint64_t startMs = clock.TickMs();
            for (;;) {
                if (!comm.IsRunning())
                    return 0;
                const uint64_t elapsedMs = clock.TickMs() - startMs;
                if (elapsedMs >= static_cast<uint64_t>(totalMs))
                    break;
                // Runs the waiting messages: the stop notice arrives here.
                if (!operation.SetPos(static_cast<int>(elapsedMs)))
                    return GrError::Aborted;
                if (!comm.IsRunning())
                    return 0;
                // The wait ends as soon as the target's thread posts a message; the step is its
                // longest, so Esc and the progress are still seen.
                const auto sliceMs = static_cast<uint32_t>(std::min<uint64_t>(kWaitStepMs, totalMs - elapsedMs));
                if (!frame.Ui().WaitForMessage(sliceMs))
                    clock.SleepMs(sliceMs);
            }
        }
        if (!comm.IsRunning())
            return 0;
        if (!frame.Ui().AskYesNo(GrLoadString(StrId::ContinueWaiting)))
            return 0;
    }
}

int CmdIn(DCommandContext& frame)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    if (NoArgument(parser)) {
        DAddressDialogModel dialog(frame, StrId::In, StrId::In);
        frame.Ui().RunDialog(dialog);
        return 0;
    }
    unsigned port = 0;
    if (int rc = parser.GetTargetAddress(&port); rc < 0)
        return rc;
    uint8_t value = 0;
    if (int rc = DModel::TargetComm().ReadPort(port, &value); rc != 0)
        return rc;
    GrTextLines& data = frame.DataText();
    // The text begins with its own line break.
    data.Print(GrFormat(GrLoadString(StrId::InputFromPort), {FormatHexNumber(port), static_cast<unsigned>(value)}).c_str());
    frame.UpdateViews(ViewNotice::Text(data, true));
    return 0;
}

int CmdOut(DCommandContext& frame)
{
    if (!InterfaceReady())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    if (NoArgument(parser)) {
        DOutputToPortDialogModel dialog(frame, StrId::Out, StrId::Out);
        frame.Ui().RunDialog(dialog);
        return 0;
    }
    unsigned port = 0;
    if (int rc = parser.GetTargetAddress(&port); rc < 0)
        return rc;
    unsigned value = 0;
    if (int rc = parser.GetExpr(&value, 16); rc < 0)
        return rc;
    return DModel::TargetComm().WritePort(port, static_cast<uint8_t>(value & 0xFF));
}

int CmdBrk(DCommandContext& frame)
{
    return LineCommand(frame, &DComm::SetBreak);
}

int CmdDtr(DCommandContext& frame)
{
    return LineCommand(frame, &DComm::SetDTR);
}

int CmdRts(DCommandContext& frame)
{
    return LineCommand(frame, &DComm::SetRTS);
}
