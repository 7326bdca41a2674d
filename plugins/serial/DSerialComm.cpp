#include "plugins/serial/DSerialComm.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "platform/SerialPortList.h"

namespace {

// Retries after the first attempt, by request.
constexpr int kStandardRetries = 3;
constexpr int kCustomRetries = 1;
constexpr int kNoRetries = 0;

// Status record: offsets into the reply data, and flag bits.
constexpr int kStatusMinLength = 11;
constexpr int kStatusProcessorType = 0;
constexpr int kStatusBufferSize = 1;
constexpr int kStatusFlags = 2;
constexpr int kStatusWindow = 3;
constexpr int kStatusBreakLength = 7;
constexpr int kStatusBreakBytes = 8;
constexpr uint8_t kFlagCallAddress = 0x80;
constexpr uint8_t kFlagTalkWhileRunning = 0x40;
constexpr uint8_t kFlagReset = 0x20;
constexpr uint8_t kFlagSingleStep = 0x10;

// Bytes one breakpoint byte takes in a set-target-bytes request: page, address low, high, byte.
constexpr int kBytesPerBreakByte = 4;

}  // namespace

DSerialComm::DSerialComm(int processorType) : DSerialComm(processorType, platform::TheSystemClock(), nullptr) {}

DSerialComm::DSerialComm(int processorType, platform::Clock& clock, std::unique_ptr<platform::GrSerial> port)
    : DComm(processorType),
      m_clock(clock),
      m_port(port ? std::move(port) : std::make_unique<platform::GrSerial>()),
      m_receiver(clock, *m_port, *this),
      m_transaction(m_receiver, *m_port, *this)
{
    m_targetSetsBreakBytes = true;
    m_hasPortIO = true;
}

DSerialComm::~DSerialComm()
{
    DSerialComm::Close();
}

int DSerialComm::Open(FrameUi& ui)
{
    if (m_open)
        Close();
    DComm::Open(ui);
    RegistryData(false);
    if (int rc = m_port->Open(m_settings.port.c_str(), m_settings.baudRate, m_settings.timeoutMs, m_settings.dtr,
                             m_settings.rts, m_settings.parity, m_settings.stopBits);
        rc != 0)
        return GrError::CannotInitComms;
    m_runSent.store(false);
    m_runWaiting = false;
    m_transaction.Reset(m_settings.waitForEcho);
    m_receiver.Start(m_settings.timeoutMs);
    m_open = true;
    m_clock.SleepMs(kOpenSettleMs);
    return 0;
}

int DSerialComm::Close()
{
    if (!m_open)
        return 0;
    m_receiver.Stop();
    m_port->Close();
    m_open = false;
    return 0;
}

std::unique_ptr<DCommSettingsPage> DSerialComm::CreateSettingsPage()
{
    RegistryData(false);
    return DSerialCommPage::Make(m_settings, platform::ListSerialPorts());
}

int DSerialComm::EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status)
{
    if (status == 1) {
        if (page) {
            DSerialSettings taken;
            if (int rc = DSerialCommPage::TakeValues(*page, m_settings, taken); rc != 0)
                return rc;  // the page stays open
            // Takes effect at the next Open.
            m_settings = taken;
            RegistryData(true);
        }
    }
    page.reset();
    return status;
}

void DSerialComm::ProcessMessage(unsigned kind, long value)
{
    switch (kind) {
    case CM_SERIAL_RECEIVED:
        DrainReceived();
        break;
    case CM_SHOW_HEX:
        ShowDirection(false);
        ShowHex(static_cast<uint8_t>(value));
        break;
    case CM_PACKET:
        if (IsRunning() && value == 1 && m_pCallback) {
            // Console bytes in the ring came before the stop packet; their own notice may still wait
            // behind this one, and after the stop there is no run to show them.
            GetTTY_Bytes();
            if (m_pCallback)
                m_pCallback->TargetStopped(*this);
        }
        break;
    case CM_ERROR:
    case CM_ECHO:
        break;
    default:
        DComm::ProcessMessage(kind, value);
        break;
    }
}

int DSerialComm::SetDTR(bool on)
{
    m_port->SetDTR(on);
    return 0;
}

int DSerialComm::SetRTS(bool on)
{
    // In toggle mode the driver owns the line.
    if (m_settings.rts != platform::kRtsToggle)
        m_port->SetRTS(on);
    return 0;
}

int DSerialComm::SetBreak(bool on)
{
    m_port->SetBreak(on);
    return 0;
}

// ---- requests --------------------------------------------------------------------------------

// Keeps the window drawing while a request waits for the board: once the wait has lasted a while,
// it becomes a long operation whose progress display also offers Cancel.
class DSerialComm::RequestWaiter : public DSerialTransaction::Waiter {
public:
    // How long a wait goes unseen, in ms: a prompt reply never shows the progress display.
    static constexpr uint64_t kShowAfterMs = 100;

    bool KeepWaiting(uint64_t elapsedMs, uint64_t boundMs) override
    {
        if (elapsedMs < kShowAfterMs && !m_operation)
            return true;
        if (!m_operation)
            m_operation = std::make_unique<CLongOperation>(StrId::WaitingForTarget, Clamp(boundMs));
        // Runs the window's waiting work: it may send other requests.
        return m_operation->SetPos(Clamp(elapsedMs));
    }

private:
    static int Clamp(uint64_t ms) { return static_cast<int>(std::min<uint64_t>(ms, INT_MAX)); }

    std::unique_ptr<CLongOperation> m_operation;
};

int DSerialComm::Transact(DSerialRequest& request, int retries, bool waitForReply)
{
    RequestWaiter waiter;
    return m_transaction.Transact(request, retries, waitForReply, &waiter);
}

int DSerialComm::GetTargetStatus(DTargetInfo& info)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    DSerialRequest request(SerialCommand::Status);
    if (int rc = Transact(request, kStandardRetries, true); rc != 0)
        return rc;
    const uint8_t* data = Reply().Data();
    const int length = Reply().DataLength();
    if (length < kStatusMinLength || data[kStatusBufferSize] < kStatusMinLength)
        return GrError::BadResponse;
    // The record holds at most 4 breakpoint bytes, and a record must hold the bytes it claims.
    const int breakLength = data[kStatusBreakLength];
    if (breakLength < 1 || breakLength > DTargetInfo::kMaxBreakLength || kStatusBreakBytes + breakLength > length)
        return GrError::BadResponse;
    const uint8_t flags = data[kStatusFlags];

    uint32_t low = data[kStatusWindow] | (data[kStatusWindow + 1] << 8);
    uint32_t high = data[kStatusWindow + 2] | (data[kStatusWindow + 3] << 8);
    // A window whose words read 0x??00 and 0xFF?? was sent high byte first.
    if (data[kStatusWindow + 1] == 0 && data[kStatusWindow + 3] == 0xFF) {
        low = (data[kStatusWindow] << 8) | data[kStatusWindow + 1];
        high = (data[kStatusWindow + 2] << 8) | data[kStatusWindow + 3];
    }

    int at = kStatusBreakBytes + breakLength;
    std::string name;
    while (at < length && data[at] != 0)
        name += static_cast<char>(data[at++]);
    const bool nameEndedByZero = at < length;
    if (nameEndedByZero)
        ++at;

    MappedAddress callAddress = info.CallAddress();
    if (flags & kFlagCallAddress) {
        if (!nameEndedByZero || length - at < 3)
            return GrError::BadResponse;
        const bool msbFirst = DModel::GoodModel() && DModel::DataInfo().MsbFirst();
        const uint32_t address =
            msbFirst ? (data[at + 1] << 8) | data[at + 2] : data[at + 1] | (data[at + 2] << 8);
        callAddress = MappedAddress(data[at], address);
    }

    m_targetType = data[kStatusProcessorType];
    m_targetBufferSize = data[kStatusBufferSize];
    m_breakLength = breakLength;
    m_hasStep = (flags & kFlagSingleStep) != 0;
    m_hasReset = (flags & kFlagReset) != 0;
    m_hasTalkWhileRunning = (flags & kFlagTalkWhileRunning) != 0;
    m_hasStop = m_hasTalkWhileRunning;
    m_hasCall = (flags & kFlagCallAddress) != 0;

    if (flags & kFlagTalkWhileRunning)
        name += "\n- Can communicate while target is running";
    if (flags & kFlagReset)
        name += "\n- Has Reset message";
    if (flags & kFlagSingleStep)
        name += "\n- Has SingleStep message";
    info.SetProcessorType(m_targetType);
    info.SetTargetBufferSize(m_targetBufferSize);
    info.SetMappedWindow(low, high);
    info.SetBreakInstruction(data + kStatusBreakBytes, breakLength);
    info.SetTargetName(name);
    if (m_hasCall)
        info.SetCallAddress(callAddress);
    return 0;
}

int DSerialComm::ReadMemory(const MappedAddress& address, uint8_t* destination, int count)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    const int pieceLimit = std::clamp(m_targetBufferSize, 1, kMaxPacketData);
    for (int offset = 0; offset < count;) {
        const int piece = std::min(count - offset, pieceLimit);
        const uint32_t at = address.MaskedSum(offset);
        DSerialRequest request(SerialCommand::ReadMemory);
        request.Append(static_cast<uint8_t>(address.Page()));
        request.Append(static_cast<uint8_t>(at));
        request.Append(static_cast<uint8_t>(at >> 8));
        request.Append(static_cast<uint8_t>(piece));
        if (int rc = Transact(request, kStandardRetries, true); rc != 0)
            return rc;
        if (Reply().DataLength() != piece)
            return GrError::BadResponse;
        std::memcpy(destination + offset, Reply().Data(), static_cast<size_t>(piece));
        offset += piece;
    }
    return 0;
}

int DSerialComm::WriteMemory(const MappedAddress& address, const uint8_t* source, int count)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    constexpr int kAddressBytes = 3;
    const int pieceLimit = std::clamp(m_targetBufferSize - kAddressBytes, 1, kMaxPacketData - kAddressBytes);
    for (int offset = 0; offset < count;) {
        const int piece = std::min(count - offset, pieceLimit);
        const uint32_t at = address.MaskedSum(offset);
        DSerialRequest request(SerialCommand::WriteMemory);
        request.Append(static_cast<uint8_t>(address.Page()));
        request.Append(static_cast<uint8_t>(at));
        request.Append(static_cast<uint8_t>(at >> 8));
        for (int i = 0; i < piece; ++i)
            request.Append(source[offset + i]);
        if (int rc = Transact(request, kStandardRetries, true); rc != 0)
            return rc;
        if (Reply().DataLength() != 1 || Reply().Data()[0] != 0)
            return GrError::WriteFailed;
        offset += piece;
    }
    return 0;
}

int DSerialComm::ReadRegisters(uint8_t* block, int size)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    DSerialRequest request(SerialCommand::ReadRegisters);
    if (int rc = Transact(request, kStandardRetries, true); rc != 0)
        return rc;
    if (Reply().DataLength() != size)
        return GrError::BadResponse;
    std::memcpy(block, Reply().Data(), static_cast<size_t>(size));
    return 0;
}

int DSerialComm::WriteRegisters(const uint8_t* block, int size)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    if (size < 0 || size > kMaxPacketData)
        return GrError::ValueTooLarge;
    DSerialRequest request(SerialCommand::WriteRegisters);
    for (int i = 0; i < size; ++i)
        request.Append(block[i]);
    if (int rc = Transact(request, kStandardRetries, true); rc != 0)
        return rc;
    // The target answers with the block as written, or with one byte.
    if (Reply().DataLength() != size && Reply().DataLength() != 1)
        return GrError::BadResponse;
    return 0;
}

int DSerialComm::SetTargetBytesBatch(BreakPointTableEntry* entries, int count, int& done)
{
    const int length = m_breakLength;
    DSerialRequest request(SerialCommand::SetTargetBytes);
    for (int e = 0; e < count; ++e) {
        for (int j = 0; j < length; ++j) {
            const uint32_t at = entries[e].address.MaskedSum(j);
            request.Append(static_cast<uint8_t>(entries[e].address.Page()));
            request.Append(static_cast<uint8_t>(at));
            request.Append(static_cast<uint8_t>(at >> 8));
            request.Append(entries[e].bytes[j]);
        }
    }
    if (int rc = Transact(request, kNoRetries, true); rc != 0)
        return rc;
    // The target answers with the bytes it found, in request order, whether inserting or removing.
    const int answered = std::min(Reply().DataLength() / length, count);
    for (int e = 0; e < answered; ++e)
        std::memcpy(entries[e].bytes, Reply().Data() + e * length, static_cast<size_t>(length));
    done = answered;
    return 0;
}

int DSerialComm::SetTargetBytes(BreakPointTableEntry* entries, int count, bool)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    const int perEntry = kBytesPerBreakByte * m_breakLength;
    const int batchLimit = std::min(m_targetBufferSize, kMaxPacketData) / perEntry;
    if (batchLimit == 0)
        return GrError::BreakpointUpdateFailed;
    int done = 0;
    while (done < count) {
        const int batch = std::min(count - done, batchLimit);
        int answered = 0;
        if (int rc = SetTargetBytesBatch(entries + done, batch, answered); rc != 0)
            return done > 0 ? done : rc;
        done += answered;
        if (answered < batch)
            break;
    }
    return done;
}

int DSerialComm::ReadPort(unsigned port, uint8_t* value)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (m_hasPortIO) {
        DSerialRequest request(SerialCommand::ReadPort);
        request.Append(static_cast<uint8_t>(port));
        request.Append(static_cast<uint8_t>(port >> 8));
        const int rc = Transact(request, kNoRetries, true);
        if (rc == 0) {
            if (Reply().DataLength() != 1)
                return GrError::BadResponse;
            *value = Reply().Data()[0];
            return 0;
        }
        if (rc != GrError::NotSupported)
            return rc;
        m_hasPortIO = false;  // ports are memory of page 0 on this target
    }
    return ReadMemory(MappedAddress(0, port), value, 1);
}

int DSerialComm::WritePort(unsigned port, uint8_t value)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (m_hasPortIO) {
        DSerialRequest request(SerialCommand::WritePort);
        request.Append(static_cast<uint8_t>(port));
        request.Append(static_cast<uint8_t>(port >> 8));
        request.Append(value);
        const int rc = Transact(request, kNoRetries, true);
        if (rc == 0)
            return Reply().DataLength() == 1 && Reply().Data()[0] == 0 ? 0 : GrError::WriteFailed;
        if (rc != GrError::NotSupported)
            return rc;
        m_hasPortIO = false;
    }
    return WriteMemory(MappedAddress(0, port), &value, 1);
}

// Ends the wait for the line before a run or step: the window goes on drawing and taking
// commands meanwhile (as a long operation, so that Esc, Cancel and a close request end it too), and
// Halt ends it. The target counts as running during the wait, which is what enables Halt.
class DSerialComm::RunWaiter : public DSerialTransaction::Waiter {
public:
    explicit RunWaiter(DSerialComm& comm) : m_comm(comm) {}

    bool KeepWaiting(uint64_t elapsedMs, uint64_t boundMs) override
    {
        if (!m_operation) {
            m_operation = std::make_unique<CLongOperation>(StrId::WaitingForQuietLine,
                                                           static_cast<int>(std::min<uint64_t>(boundMs, INT_MAX)));
        }
        // Runs the window's waiting work: it may halt the run or send other requests.
        if (!m_operation->SetPos(static_cast<int>(std::min<uint64_t>(elapsedMs, INT_MAX))))
            return false;
        return !Halted();
    }
    bool Halted() const { return m_comm.m_haltedBeforeStart || !m_comm.IsRunning(); }

private:
    DSerialComm& m_comm;
    std::unique_ptr<CLongOperation> m_operation;
};

int DSerialComm::StartRun(uint8_t command, DCommCallback& callback)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    m_runSent.store(false);
    DComm::RunTarget(callback);
    // A run's stop packet must not be a late reply's: the line settles first.
    m_runWaiting = true;
    m_haltedBeforeStart = false;
    int rc = 0;
    bool halted = false;
    {
        RunWaiter waiter(*this);
        rc = m_transaction.PrepareRun(&waiter);
        halted = waiter.Halted();
    }
    m_runWaiting = false;
    if (halted) {
        // Halted before the request went out: the target never started, and no stop will come.
        SetNotRunning();
        return GrError::HaltedBeforeStart;
    }
    if (rc != 0) {
        SetNotRunning();
        return rc;
    }
    m_runSent.store(true);
    DSerialRequest request(command);
    if (rc = Transact(request, kNoRetries, false); rc != 0) {
        m_runSent.store(false);
        SetNotRunning();
        return rc;
    }
    return 0;
}

int DSerialComm::RunTarget(DCommCallback& callback)
{
    return StartRun(SerialCommand::Run, callback);
}

int DSerialComm::StepOneInstruction(DCommCallback& callback)
{
    if (!m_hasStep)
        return GrError::NotSupported;
    return StartRun(SerialCommand::Step, callback);
}

int DSerialComm::SendKeyHit(char key)
{
    if (!TargetRuns() || !m_open)
        return 0;
    return m_port->Send(&key, 1) == 0 ? 0 : GrError::CannotInitComms;
}

int DSerialComm::FinishRunTarget(uint8_t* block, int size)
{
    if (!m_open)
        return GrError::CannotInitComms;
    m_receiver.SetTransactionStart(0);
    int rc = GrError::BadResponse;
    const DSerialPacket& stop = m_transaction.LastStop();
    if (SerialCommand::IsStop(stop.Command()) && stop.DataLength() == size) {
        std::memcpy(block, stop.Data(), static_cast<size_t>(size));
        rc = 0;
    }
    m_transaction.ForgetRememberedStop();
    m_runSent.store(false);
    DComm::FinishRunTarget(block, size);
    return rc;
}

int DSerialComm::StopTarget()
{
    if (StartPending()) {
        m_haltedBeforeStart = true;
        return 0;
    }
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (!m_hasTalkWhileRunning)
        return GrError::NotSupported;
    DSerialRequest request(SerialCommand::Stop);
    const int rc = Transact(request, kStandardRetries, true);
    // The console output before the stop packet is in the ring by now (the receive thread handles
    // the line in order); it belongs to the run, whose callback the caller may clear next.
    if (rc == 0 && m_pCallback)
        GetTTY_Bytes();
    return rc;
}

int DSerialComm::ResetTarget(CommandContext&)
{
    if (!m_hasReset)
        return GrError::NotSupported;
    if (int rc = Validate(false); rc != 0)
        return rc;
    DSerialRequest request(SerialCommand::Reset);
    if (int rc = Transact(request, kStandardRetries, true); rc != 0)
        return rc;
    m_clock.SleepMs(kResetSettleMs);
    // A stop or reply from before the reset must not be taken for a new one.
    m_transaction.ForgetLine();
    return 0;
}

int DSerialComm::SendCustom(uint8_t code, const uint8_t* output, int outputLength, uint8_t* reply, int& replyLength)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (outputLength < 0 || outputLength > m_targetBufferSize || outputLength > kMaxPacketData)
        return GrError::ValueTooLarge;
    DSerialRequest request(code);
    for (int i = 0; i < outputLength; ++i)
        request.Append(output[i]);
    replyLength = 0;
    if (int rc = Transact(request, kCustomRetries, true); rc != 0)
        return rc;
    replyLength = Reply().DataLength();
    std::memcpy(reply, Reply().Data(), static_cast<size_t>(replyLength));
    return 0;
}

void DSerialComm::DrainReceived()
{
    // A request or a wait for a quiet line takes the messages itself; the window may run this notice
    // while a run waits for its line.
    if (m_transaction.Busy())
        return;
    DSerialReceived message;
    while (m_receiver.TakeWaiting(message)) {
        if (message.kind == DSerialReceived::kLineIdle)
            continue;
        if (message.kind == CM_PACKET && message.value == 1)
            m_transaction.KeepStop(message.packet);
        ProcessMessage(message.kind, message.value);
    }
}

// ---- the parts' host --------------------------------------------------------------------------

bool DSerialComm::TargetRuns() const
{
    return IsRunning() && m_runSent.load();
}

void DSerialComm::ConsoleByte(char byte)
{
    SaveTTY_Byte(byte);
}

void DSerialComm::MessageQueued()
{
    PostMessageA(CM_SERIAL_RECEIVED, 0);
}

void DSerialComm::ShowRetry(int attempt, int previousError)
{
    StatusBarMessage(GrFormat(GrLoadString(StrId::RetryStatus), {attempt, GrErrorMessage(previousError, "")}));
}

void DSerialComm::SetWaitCursor(bool on)
{
    if (m_pUi != nullptr)
        m_pUi->SetWaitCursor(on);
}

void DSerialComm::TrafficEcho(uint8_t byte)
{
    Show("(%02X) ", {static_cast<unsigned>(byte)});
}

void DSerialComm::StopArrived()
{
    if (m_pCallback)
        GetTTY_Bytes();  // the console output that came before the stop packet
    if (m_pCallback)
        m_pCallback->TargetStopped(*this);
}
