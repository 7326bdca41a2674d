/*
 * Base behaviour for target interfaces: run state, breakpoint bytes, traffic display and console
 * input. RunTarget stores the callback and raises the running flag; posted messages return through
 * ProcessMessage, which forwards them to that callback until SetNotRunning clears both. Console
 * bytes cross threads in a ring that SaveTTY_Byte fills and GetTTY_Bytes drains. Open has to come
 * first, since PostMessageA drops messages while no window is stored.
 */
#include "debugger/target/DComm.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/FrameUi.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "platform/Clock.h"

DComm::DComm(int expectedType) : m_expectedType(expectedType)
{
}

DComm::~DComm()
{
    // The derived part is already destroyed here, so only the base Close can run; an
    // implementation has to stop its thread and release its connection before this point.
    DComm::Close();
}

int DComm::Open(FrameUi& ui)
{
    m_pUi = &ui;
    return 0;
}

int DComm::Close()
{
    SetShow(false);
    return 0;
}

void DComm::ProcessMessage(unsigned kind, long value)
{
    switch (kind) {
    case CM_STOPPED:
        ShowString("\r\nTarget Stop ");
        // A stop message handled after the run has ended appears in the traffic text but no longer
        // reaches the callback.
        if (IsRunning() && m_pCallback)
            m_pCallback->TargetStopped(*this);
        break;
    case CM_RUN_TIME:
        if (m_pCallback)
            m_pCallback->ShowRunTime(static_cast<unsigned>(value));
        break;
    case CM_TTY_BYTES:
        GetTTY_Bytes();
        break;
    default:
        break;
    }
}

int DComm::SetDTR(bool)
{
    return GrError::NotSupported;
}

int DComm::SetRTS(bool)
{
    return GrError::NotSupported;
}

int DComm::SetBreak(bool)
{
    return GrError::NotSupported;
}

int DComm::TestForHardwareBreakpoint(BreakPointTableEntry& entry, int)
{
    entry.hardware = false;
    return 0;
}

int DComm::RunTarget(DCommCallback& callback)
{
    m_runStartTick.store(platform::TheSystemClock().TickMs());
    m_pCallback = &callback;
    // Raised last, so an interface thread that sees the flag set also sees this run's start tick.
    m_running.store(true);
    return 0;
}

int DComm::SendKeyHit(char)
{
    return 0;
}

int DComm::FinishRunTarget(uint8_t*, int)
{
    SetNotRunning();
    return 0;
}

int DComm::StepOneInstruction(DCommCallback&)
{
    return GrError::NotSupported;
}

int DComm::StopTarget()
{
    return GrError::NotSupported;
}

int DComm::ResetTarget(CommandContext&)
{
    return GrError::NotSupported;
}

int DComm::Loading(bool starting, const std::string&, CommandContext&)
{
    m_loading = starting;
    return 0;
}

int DComm::SendCustom(uint8_t, const uint8_t*, int, uint8_t*, int&)
{
    return GrError::NotSupported;
}

int DComm::Validate(bool runRequest) const
{
    if (!m_open)
        return GrError::CannotInitComms;
    if (IsRunning() && (!m_hasTalkWhileRunning || runRequest))
        return GrError::TargetRunning;
    return 0;
}

// On insert, entry.bytes brings the break code and leaves with the target's own bytes. With A5 in
// the entry and 74 in memory, memory becomes A5 and the entry 74; restoring writes 74 back and
// leaves it in the entry, so another insert needs the break code put in again.
int DComm::SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert)
{
    // Keeps every copy and compare within the four-byte buffers below.
    const int length = std::clamp(m_breakLength, 1, 4);
    for (int i = 0; i < count; ++i) {
        BreakPointTableEntry& entry = entries[i];
        uint8_t found[4] = {};
        // Bytes that could not be read must never be saved as the ones to restore later.
        if (insert && ReadMemory(entry.address, found, length) != 0)
            return i;
        if (WriteMemory(entry.address, entry.bytes, length) < 0)
            return i;
        uint8_t readBack[4] = {};
        // Memory that accepts a write without keeping it, such as ROM, is caught here. If the
        // second of three entries fails, the result is 1.
        if (ReadMemory(entry.address, readBack, length) != 0 || std::memcmp(readBack, entry.bytes, length) != 0)
            return i;
        if (insert)
            std::memcpy(entry.bytes, found, length);
    }
    return count;
}

void DComm::SetNotRunning()
{
    m_running.store(false);
    m_pCallback = nullptr;
}

int DComm::SetBreakpoints(BreakPointTableEntry* entries, int count, bool insert)
{
    int result = 0;
    if (m_targetSetsBreakBytes) {
        result = SetTargetBytes(entries, count, insert);
        if (result == GrError::NotSupported)
            m_targetSetsBreakBytes = false;
    }
    // Also reached in the same call when the override has just answered NotSupported, so the
    // caller gets the base algorithm's result instead of that code.
    if (!m_targetSetsBreakBytes)
        result = DComm::SetTargetBytes(entries, count, insert);
    return result;
}

void DComm::SetShow(bool show)
{
    m_show = show;
    // Pointers obtained from TrafficLog earlier are invalid after this.
    if (!show)
        m_pShowWindow.reset();
}

bool DComm::GetShow()
{
    EndShow();
    return m_show;
}

void DComm::StatusBarMessage(const std::string& text)
{
    if (m_pUi)
        m_pUi->SetStatusText(text);
}

// True guarantees that m_pShowWindow is set, which the Show functions rely on. EndShow may drop
// the window again, hence the second look at m_show.
bool DComm::ReadyToShow()
{
    if (!m_show)
        return false;
    if (!m_pShowWindow) {
        m_pShowWindow = std::make_unique<DShowCommDialogModel>();
        if (m_pUi)
            m_pUi->ShowTrafficWindow(*m_pShowWindow);
    }
    EndShow();
    return m_show;
}

void DComm::ShowDirection(bool transmit)
{
    // Prefixes appear only on a change: Tx, Tx, Rx from the initial state gives one "Tx:" and one
    // "Rx:".
    if (transmit == m_lastShowTx || !ReadyToShow())
        return;
    m_pShowWindow->ShowText(transmit ? "\r\nTx: " : "\r\nRx: ");
    m_lastShowTx = transmit;
}

void DComm::ShowString(const std::string& text)
{
    if (ReadyToShow())
        m_pShowWindow->ShowText(text);
}

void DComm::ShowHex(uint8_t byte)
{
    if (ReadyToShow())
        m_pShowWindow->ShowHex(byte);
}

void DComm::Show(std::string_view pattern, std::initializer_list<GrFormatArg> args)
{
    if (ReadyToShow())
        m_pShowWindow->ShowText(GrFormat(pattern, args));
}

void DComm::EndShow()
{
    if (m_pShowWindow && m_pShowWindow->ClosedByUser())
        SetShow(false);
}

void DComm::PostMessageA(unsigned kind, long value)
{
    if (!m_pUi)
        return;
    std::weak_ptr<int> alive = m_alive;
    // The lambda holds a plain this, so the token must be tested before any member is touched.
    m_pUi->PostMessage([alive, this, kind, value] {
        if (alive.lock())
            ProcessMessage(kind, value);
    });
}

void DComm::SaveTTY_Byte(char c)
{
    const int write = m_ttyWrite.load(std::memory_order_relaxed);
    // One slot stays free, so the ring holds at most 16383 bytes; index 16383 wraps to 0.
    const int next = (write + 1) & kTtyMask;
    // Full: the newest byte goes, so the write index never catches the read index (that would read
    // as an empty ring and lose everything held).
    if (next == m_ttyRead.load())
        return;
    // The byte is stored before the index that publishes it, so the consumer cannot read an
    // unfilled slot.
    m_tty[write] = c;
    m_ttyWrite.store(next);
    if (!m_ttyPosted.exchange(true))
        PostMessageA(CM_TTY_BYTES, 0);
}

void DComm::GetTTY_Bytes()
{
    m_ttyPosted.store(false);
    // A snapshot bounds the loop even if the producer keeps writing; later bytes wait for the next
    // message.
    const int write = m_ttyWrite.load();
    if (!m_pCallback) {
        // Bytes that arrive while no run or step is in progress are dropped.
        m_ttyRead.store(write);
        return;
    }
    int read = m_ttyRead.load(std::memory_order_relaxed);
    while (read != write) {
        const char c = m_tty[read];
        read = (read + 1) & kTtyMask;
        // Advanced before the callback, so a byte whose receiver ends the run still counts as
        // consumed.
        m_ttyRead.store(read);
        m_pCallback->ShowTTY_Byte(c);
        if (!m_pCallback)
            return;  // the byte's receiver ended the run
    }
    m_pCallback->ShowTTY_Byte(0);
}
