#include "debugger/target/DRunControl.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "debugger/core/CommandContext.h"
#include "platform/Clock.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {

// The front end's register state for "stopped at a breakpoint" (the 8051's "Breakpoint").
constexpr int kStateBreakpoint = 1;

MappedAddress ExecutionAddress()
{
    MappedAddress exe;
    DModel::Registers().GetExeAddress(exe);
    return exe;
}

bool InterfaceReady()
{
    return DModel::GoodModel() && DModel::HasCommInterface();
}

// True when `inner` lies in the `length` bytes from `start`, on the same page, from offset `from`.
bool Covers(const MappedAddress& start, int from, int length, const MappedAddress& inner)
{
    if (start.Page() != inner.Page() || inner.Address() < start.Address())
        return false;
    const uint32_t distance = inner.Address() - start.Address();
    return distance >= static_cast<uint32_t>(from) && distance < static_cast<uint32_t>(length);
}

bool SourceLineStartsAt(const MappedAddress& address)
{
    LineNumberRecord line;
    return DModel::SourceManager().FindLine(address, line) == 0;
}

}  // namespace

DStepCallback& TheStepCallback()
{
    return DModel::RunState().step;
}

DGoCallback& TheGoCallback()
{
    return DModel::RunState().go;
}

bool IsRunControlCallback(const DCommCallback* callback)
{
    return callback != nullptr && DModel::GoodModel() &&
           (callback == &TheStepCallback() || callback == &TheGoCallback());
}

void DStepCallback::ShowTTY_Byte(char c)
{
    if (!m_pFrame || !m_pOutput)
        return;
    if (c == 0) {
        m_pFrame->UpdateViews(ViewNotice::Text(*m_pOutput, false));
        return;
    }
    // PutChar lets BEL, BS, TAB and LF act on the text as on a terminal.
    m_pOutput->PutChar(c);
    m_pFrame->Capture(std::string(1, c));
}

void DStepCallback::ShowRunTime(unsigned milliseconds)
{
    if (!m_pFrame)
        return;
    const unsigned rounded = milliseconds + 99;
    m_pFrame->Ui().SetStatusText(GrFormat(GrLoadString(StrId::RunTime), {rounded / 1000, (rounded % 1000) / 100}));
}

bool DStepCallback::RequestHalt()
{
    if (m_haltRequested)
        return false;
    m_haltRequested = true;
    return true;
}

bool DStepCallback::IsBusy() const
{
    return m_busy || (InterfaceReady() && DModel::TargetComm().CurrentCallback() != nullptr);
}

bool DStepCallback::Begin(CommandContext& frame, int kind)
{
    if (DModel::GoodModel() && (TheStepCallback().IsBusy() || TheGoCallback().IsBusy()))
        return false;
    m_pFrame = &frame;
    m_pOutput = &frame.OutputText();
    m_kind = kind;
    m_stepCount = 0;
    m_stepEntries[0] = BreakPointTableEntry();
    m_stepEntries[1] = BreakPointTableEntry();
    m_haltRequested = false;
    m_delayMs = 0;
    m_repeat = 0;
    m_busy = true;
    return true;
}

void DStepCallback::SetRepeat(int delayMs, int count)
{
    m_delayMs = delayMs;
    m_repeat = count;
}

void DStepCallback::Clear()
{
    m_busy = false;
    m_haltRequested = false;
    m_pFrame = nullptr;
    m_pOutput = nullptr;
    m_kind = kStepInto;
    m_stepCount = 0;
    m_delayMs = 0;
    m_repeat = 0;
}

int DStepCallback::RemoveStepBreakpoints()
{
    if (m_stepCount == 0 || !m_pFrame)
        return 0;
    const int count = m_stepCount;
    m_stepCount = 0;
    return WriteBreakEntries(m_stepEntries, count, false, m_pFrame->MessageArgument());
}

int DStepCallback::Step()
{
    if (!InterfaceReady() || !m_pFrame)
        return GrError::CannotInitComms;
    DComm& comm = DModel::TargetComm();
    if (m_kind == kInstructionStep) {
        const int rc = comm.StepOneInstruction(*this);
        if (rc != GrError::NotSupported)
            return rc;
    }
    DDisassembler* disassembler = CurrentDisassembler();
    if (!disassembler)
        return GrError::NotSupported;
    const MappedAddress exe = ExecutionAddress();
    if (int rc = disassembler->DisLine(m_kind == kStepOver ? DIS_STEP_OVER : DIS_STEP, exe); rc < 0)
        return rc;
    if (disassembler->SimulatedExecution()) {
        // The decoder carried the instruction out itself: nothing runs, the stop is now.
        TargetStopped(comm);
        return 0;
    }

    const DTargetInfo& info = DModel::TargetInfo();
    const int length = std::clamp(info.BreakLength(), 1, DTargetInfo::kMaxBreakLength);
    BreakPointTableEntry entries[2];
    int count = 1;
    entries[0].address = disassembler->NextAddress();
    entries[0].address.Normalize();
    MappedAddress alternate = disassembler->AlternateAddress();
    alternate.Normalize();
    if (alternate.Address() != MappedAddress::DumbAddress() && alternate != entries[0].address) {
        if (Covers(entries[0].address, 1, length, alternate))
            return GrError::OverlapsPreviousBreakpoint;
        if (Covers(alternate, 1, length, entries[0].address))
            return GrError::OverlapsNextBreakpoint;
        if (Covers(alternate, 0, length, exe))
            return GrError::OverlapsPcInstruction;
        entries[1].address = alternate;
        count = 2;
    }
    int hardwareFound = 0;
    for (int i = 0; i < count; ++i) {
        std::memcpy(entries[i].bytes, info.BreakBytes(), sizeof entries[i].bytes);
        const int hardware = comm.TestForHardwareBreakpoint(entries[i], hardwareFound);
        if (hardware < 0) {
            m_pFrame->MessageArgument() = std::to_string(hardwareFound);
            return GrError::HardwareBreakpointLimit;
        }
        if (hardware > 0)
            ++hardwareFound;
    }
    std::copy(entries, entries + count, m_stepEntries);
    if (int rc = WriteBreakEntries(m_stepEntries, count, true, m_pFrame->MessageArgument()); rc != 0)
        return rc;
    m_stepCount = count;
    if (int rc = comm.RunTarget(*this); rc != 0) {
        // The target did not start: the step breakpoints must not stay in the program.
        RemoveStepBreakpoints();
        return rc;
    }
    return 0;
}

int DStepCallback::AfterStep(DComm&, bool go)
{
    int result = 0;
    int state = go ? 0 : 2;
    // Without the registers at the stop there is no telling where a next step would start.
    if (int rc = DModel::Registers().UpdateAfterRun(); rc != 0) {
        result = rc;
        state = 0;
    }
    if (m_stepCount > 0) {
        if (int rc = RemoveStepBreakpoints(); rc != 0) {
            if (result == 0)
                result = rc;
            state = 0;
        }
    }
    if (m_kind == kInstructionStep && state == 2)
        state = 1;
    if (DModel::Registers().GetTargetState() != kStateBreakpoint)
        state = 0;
    // In source mode a step is done only where a source line begins; until then the sequence goes
    // on instruction by instruction, and only finished steps count towards a repeat count.
    bool stepDone = false;
    if (state != 0) {
        if (!m_pFrame || !m_pFrame->IsSourceMode() || SourceLineStartsAt(ExecutionAddress()))
            state = 1;
        stepDone = state == 1;
    }
    if (state == 1 && m_delayMs > 0 && m_pFrame) {
        EndRun(result);
        m_pFrame->Ui().RepaintNow();
        m_pFrame->Clock().SleepMs(static_cast<uint32_t>(m_delayMs));
        state = 2;
    }
    if (state != 0 && stepDone && m_repeat > 0) {
        --m_repeat;
        state = m_repeat == 0 ? 0 : 2;
    }
    if (m_haltRequested) {
        state = 0;
    } else if (state != 0 && CLongOperation::CancelRequested()) {
        result = GrError::Aborted;
        state = 0;
    }
    if (state == 2) {
        result = Step();
        if (result == 0)
            result = 1;
        else if (result == GrError::HaltedBeforeStart)
            result = 0;  // halted before the next step went out: the sequence stops here
    }
    return result;
}

int DStepCallback::TargetStopped(DComm& comm)
{
    const int result = AfterStep(comm, false);
    if (result > 0)
        return result;
    EndRun(result);
    Clear();
    return result;
}

void DStepCallback::EndRun(int error)
{
    if (m_stepCount > 0) {
        const int rc = RemoveStepBreakpoints();
        if (error == 0)
            error = rc;
    }
    if (!m_pFrame)
        return;
    CommandContext& frame = *m_pFrame;
    const bool callUndone = RestoreAfterCall();
    frame.UpdateViews(ViewNotice::Text(frame.OutputText(), false));
    if (!callUndone)
        frame.UpdateViews(ViewNotice::Registers());
    // The scope follows the execution address and the source pane shows it; memory and watch
    // panes show the stop. A source store that cannot show the address leaves the pane as it was.
    frame.RefreshSourceView();
    frame.MemoryAfterRun();
    frame.ShowWatch();
    frame.UpdateViews(ViewNotice::Everything());
    if (error != 0)
        frame.ErrorBox(error, nullptr);
}

int DGoCallback::Start(const MappedAddress& address, bool stepFirst)
{
    m_startAddress = address;
    m_stepFirst = stepFirst;
    if (stepFirst)
        return Step();
    if (!InterfaceReady() || !m_pFrame)
        return GrError::CannotInitComms;
    DBreakTable& table = DModel::BreakTable();
    if (int rc = table.InsertAll(*m_pFrame); rc != 0)
        return rc;
    if (int rc = DModel::TargetComm().RunTarget(*this); rc != 0) {
        table.RemoveAll(*m_pFrame);
        return rc;
    }
    return 0;
}

int DGoCallback::TargetStopped(DComm& comm)
{
    int result = 0;
    if (m_stepFirst) {
        result = AfterStep(comm, true);
        if (result == 0) {
            const MappedAddress exe = ExecutionAddress();
            const int found = DModel::BreakTable().Find(exe);
            if (found >= 0) {
                // The step landed on another breakpoint: the run ends there.
                m_stepFirst = false;
            } else if (found == GrError::OverlapsPreviousBreakpoint) {
                // Still inside a breakpoint's bytes: one more step before they can go in.
                result = Step();
                if (result == 0)
                    return 1;
            } else {
                result = Start(exe, false);
                if (result == 0)
                    return 1;
            }
        }
    } else {
        const int registers = DModel::Registers().UpdateAfterRun();
        result = m_pFrame ? DModel::BreakTable().RemoveAll(*m_pFrame) : 0;
        if (result == 0)
            result = registers;
    }
    // Halted before the next part of the run went out: the run ends here, as at a stop.
    if (result == GrError::HaltedBeforeStart)
        result = 0;
    EndRun(result);
    Clear();
    return result;
}

void BeginCall(const MappedAddress& returnPC)
{
    if (!DModel::GoodModel())
        return;
    DModel::RunState().callInProgress = true;
    DModel::RunState().callReturnPC = returnPC;
}

void CancelCall()
{
    if (DModel::GoodModel())
        DModel::RunState().callInProgress = false;
}

bool CallInProgress()
{
    return DModel::GoodModel() && DModel::RunState().callInProgress;
}

bool RestoreAfterCall()
{
    if (!CallInProgress())
        return false;
    DRunState& state = DModel::RunState();
    if (ExecutionAddress() != DModel::TargetInfo().CallAddress())
        return false;
    DModel::Registers().SetExeAddress(state.callReturnPC);
    state.callInProgress = false;
    return true;
}
