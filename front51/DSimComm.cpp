#include "front51/DSimComm.h"

#include "debugger/core/CommandContext.h"
#include "debugger/core/FrameUi.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "platform/Clock.h"

DSimComm::DSimComm(int processorType, platform::Clock& clock) : DComm(processorType), m_clock(clock)
{
    m_hasStep = true;
    m_hasPortIO = false;
    m_hasCall = true;
    m_hasStop = true;
    m_hasReset = true;
    m_hasTalkWhileRunning = true;
}

// The subclass closes the simulator in its own destructor: the worker must be gone before the
// simulator it runs is destroyed.
DSimComm::~DSimComm() = default;

int DSimComm::Open(FrameUi& ui)
{
    if (m_open)
        Close();
    DComm::Open(ui);
    ui.SetWaitCursor(true);
    const int rc = StartSimulator();
    ui.SetWaitCursor(false);
    if (rc != 0)
        return rc;
    m_open = true;
    m_clock.SleepMs(kStartPauseMs);
    return 0;
}

int DSimComm::Close()
{
    StopSimulator();
    m_stopOwed.store(false);
    if (IsRunning())
        SetNotRunning();
    m_open = false;
    return 0;
}

void DSimComm::ProcessMessage(unsigned kind, long value)
{
    DComm::ProcessMessage(kind, value);
    if (kind == CM_TTY_BYTES)
        Core().NotifyTTYRoom();
}

int DSimComm::CheckTargetType() const
{
    return m_targetType == m_expectedType ? 0 : GrError::WrongTargetType;
}

int DSimComm::ReadMemory(const MappedAddress& address, uint8_t* destination, int count)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (count <= 0)
        return 0;
    return Core().ReadMemory(address.Page(), address.Address(), destination, count);
}

int DSimComm::WriteMemory(const MappedAddress& address, const uint8_t* source, int count)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (count <= 0)
        return 0;
    return Core().WriteMemory(address.Page(), address.Address(), source, count);
}

int DSimComm::ReadRegisters(uint8_t* block, int size)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (int rc = CheckTargetType(); rc != 0)
        return rc;
    return Core().ReadRegisters(block, size);
}

int DSimComm::WriteRegisters(const uint8_t* block, int size)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (int rc = CheckTargetType(); rc != 0)
        return rc;
    return Core().WriteRegisters(block, size);
}

int DSimComm::ReadPort(unsigned, uint8_t*)
{
    return GrError::NotSupported;
}

int DSimComm::WritePort(unsigned, uint8_t)
{
    return GrError::NotSupported;
}

int DSimComm::RunTarget(DCommCallback& callback)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (int rc = CheckTargetType(); rc != 0)
        return rc;
    // The CPU executes before the run counts as running: the worker, seeing the run with execution
    // not yet set, would take it for a run that has just ended and report a stop.
    m_stopOwed.store(true);
    if (int rc = Core().Run(); rc != 0) {
        m_stopOwed.store(false);
        return rc;
    }
    DComm::RunTarget(callback);
    // The worker may have looked before the run started and gone to its long idle wait: wake it.
    Core().NotifyTTYRoom();
    return 0;
}

int DSimComm::SendKeyHit(char key)
{
    return Core().SendKeyHit(key);
}

int DSimComm::FinishRunTarget(uint8_t* block, int size)
{
    if (!m_open)
        return GrError::CannotInitComms;
    const int rc = Core().ReadRegisters(block, size);
    // The running state ends even when the block could not be filled: nothing else would end it.
    DComm::FinishRunTarget(block, size);
    return rc;
}

int DSimComm::StepOneInstruction(DCommCallback& callback)
{
    // A closed simulator has no CPU to step, and a running one is busy with its run.
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (int rc = CheckTargetType(); rc != 0)
        return rc;
    // Execution left over from a run that was ended from outside must not go on in the worker.
    Core().Stop();
    m_stopOwed.store(true);
    DComm::RunTarget(callback);
    if (int rc = Core().Step(); rc != 0) {
        m_stopOwed.store(false);
        SetNotRunning();
        return rc;
    }
    return 0;
}

int DSimComm::StopTarget()
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (int rc = Core().Stop(); rc != 0)
        return rc;
    // The worker reports a stop only when it has executed the run; a run stopped before that would
    // never end. Whichever comes first reports it.
    if (IsRunning())
        ReportStop();
    return 0;
}

int DSimComm::ResetTarget(CommandContext& frame)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    frame.Ui().SetWaitCursor(true);
    // A reset ends execution: the worker must not run on from the reset state by itself.
    Core().Stop();
    m_stopOwed.store(false);
    const int rc = Core().Reset();
    frame.Ui().SetWaitCursor(false);
    return rc;
}

bool DSimComm::TrySaveTTYByte(char byte)
{
    const int write = m_ttyWrite.load();
    if (((write + 1) & kTtyMask) == m_ttyRead.load())
        return false;
    SaveTTY_Byte(byte);
    return true;
}

bool DSimComm::ReportStop()
{
    if (!m_stopOwed.exchange(false))
        return false;
    PostMessageA(CM_STOPPED, 0);
    return true;
}

void DSimComm::Client::PostCommMessage(unsigned kind, long value)
{
    if (kind == CM_STOPPED)
        m_comm.ReportStop();
    else
        m_comm.PostMessageA(kind, value);
}

unsigned DSimComm::Client::RunTimeMs() const
{
    // The run's start tick comes from the system clock (DComm::RunTarget).
    return static_cast<unsigned>(platform::TheSystemClock().TickMs() - m_comm.RunStartTick());
}

void DSimComm::Client::ShowMessage(const std::string& text)
{
    if (m_comm.m_pUi)
        m_comm.m_pUi->ErrorMessage(text);
}
