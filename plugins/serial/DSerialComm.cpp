#include "plugins/serial/DSerialComm.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "platform/Clock.h"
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

// How often a request's attempt ends the receive thread's read while it waits for a clean line, in ms.
constexpr int kCleanPollMs = 5;

// Bytes one breakpoint byte takes in a set-target-bytes request: page, address low, high, byte.
constexpr int kBytesPerBreakByte = 4;

uint64_t NowMs()
{
    return platform::TheSystemClock().TickMs();
}

bool IsStopCommand(uint8_t command)
{
    return command == SerialCommand::Run || command == SerialCommand::Step;
}

}  // namespace

DSerialComm::DSerialComm(int processorType) : DComm(processorType)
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
    if (int rc = m_port.Open(m_settings.port.c_str(), m_settings.baudRate, m_settings.timeoutMs, m_settings.dtr,
                             m_settings.rts, m_settings.parity, m_settings.stopBits);
        rc != 0)
        return GrError::CannotInitComms;
    ResetAssembler();
    m_expectedEcho.store(-1);
    m_transactionStartMs.store(0);
    m_replyOwed = false;
    m_receiveTimeoutMs = m_settings.timeoutMs;
    m_threadRun.store(true);
    m_thread = std::thread([this] { ReceiveLoop(); });
    m_open = true;
    platform::TheSystemClock().SleepMs(kOpenSettleMs);
    return 0;
}

int DSerialComm::Close()
{
    if (!m_open)
        return 0;
    if (m_thread.joinable()) {
        m_threadRun.store(false);
        m_port.Flush();  // ends the thread's waiting read
        m_thread.join();
    }
    m_port.Close();
    DropQueued();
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
    m_port.SetDTR(on);
    return 0;
}

int DSerialComm::SetRTS(bool on)
{
    // In toggle mode the driver owns the line.
    if (m_settings.rts != platform::kRtsToggle)
        m_port.SetRTS(on);
    return 0;
}

int DSerialComm::SetBreak(bool on)
{
    m_port.SetBreak(on);
    return 0;
}

// ---- requests --------------------------------------------------------------------------------

void DSerialComm::StartRequest(uint8_t command)
{
    m_request.bytes[0] = command;
    m_request.bytes[1] = 0;
    m_requestLength = 2;
}

void DSerialComm::Append(uint8_t byte)
{
    m_request.bytes[static_cast<size_t>(m_requestLength++)] = byte;
    m_request.bytes[1] = static_cast<uint8_t>(m_requestLength - 2);
}

int DSerialComm::GetTargetStatus(DTargetInfo& info)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    StartRequest(SerialCommand::Status);
    if (int rc = Transact(kStandardRetries, true); rc != 0)
        return rc;
    const uint8_t* data = m_reply.Data();
    const int length = m_reply.DataLength();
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
        StartRequest(SerialCommand::ReadMemory);
        Append(static_cast<uint8_t>(address.Page()));
        Append(static_cast<uint8_t>(at));
        Append(static_cast<uint8_t>(at >> 8));
        Append(static_cast<uint8_t>(piece));
        if (int rc = Transact(kStandardRetries, true); rc != 0)
            return rc;
        if (m_reply.DataLength() != piece)
            return GrError::BadResponse;
        std::memcpy(destination + offset, m_reply.Data(), static_cast<size_t>(piece));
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
        StartRequest(SerialCommand::WriteMemory);
        Append(static_cast<uint8_t>(address.Page()));
        Append(static_cast<uint8_t>(at));
        Append(static_cast<uint8_t>(at >> 8));
        for (int i = 0; i < piece; ++i)
            Append(source[offset + i]);
        if (int rc = Transact(kStandardRetries, true); rc != 0)
            return rc;
        if (m_reply.DataLength() != 1 || m_reply.Data()[0] != 0)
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
    StartRequest(SerialCommand::ReadRegisters);
    if (int rc = Transact(kStandardRetries, true); rc != 0)
        return rc;
    if (m_reply.DataLength() != size)
        return GrError::BadResponse;
    std::memcpy(block, m_reply.Data(), static_cast<size_t>(size));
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
    StartRequest(SerialCommand::WriteRegisters);
    for (int i = 0; i < size; ++i)
        Append(block[i]);
    if (int rc = Transact(kStandardRetries, true); rc != 0)
        return rc;
    // The target answers with the block as written, or with one byte.
    if (m_reply.DataLength() != size && m_reply.DataLength() != 1)
        return GrError::BadResponse;
    return 0;
}

int DSerialComm::SetTargetBytesBatch(BreakPointTableEntry* entries, int count, int& done)
{
    const int length = m_breakLength;
    StartRequest(SerialCommand::SetTargetBytes);
    for (int e = 0; e < count; ++e) {
        for (int j = 0; j < length; ++j) {
            const uint32_t at = entries[e].address.MaskedSum(j);
            Append(static_cast<uint8_t>(entries[e].address.Page()));
            Append(static_cast<uint8_t>(at));
            Append(static_cast<uint8_t>(at >> 8));
            Append(entries[e].bytes[j]);
        }
    }
    if (int rc = Transact(kNoRetries, true); rc != 0)
        return rc;
    // The target answers with the bytes it found, in request order, whether inserting or removing.
    const int answered = std::min(m_reply.DataLength() / length, count);
    for (int e = 0; e < answered; ++e)
        std::memcpy(entries[e].bytes, m_reply.Data() + e * length, static_cast<size_t>(length));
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
        StartRequest(SerialCommand::ReadPort);
        Append(static_cast<uint8_t>(port));
        Append(static_cast<uint8_t>(port >> 8));
        const int rc = Transact(kNoRetries, true);
        if (rc == 0) {
            if (m_reply.DataLength() != 1)
                return GrError::BadResponse;
            *value = m_reply.Data()[0];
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
        StartRequest(SerialCommand::WritePort);
        Append(static_cast<uint8_t>(port));
        Append(static_cast<uint8_t>(port >> 8));
        Append(value);
        const int rc = Transact(kNoRetries, true);
        if (rc == 0)
            return m_reply.DataLength() == 1 && m_reply.Data()[0] == 0 ? 0 : GrError::WriteFailed;
        if (rc != GrError::NotSupported)
            return rc;
        m_hasPortIO = false;
    }
    return WriteMemory(MappedAddress(0, port), &value, 1);
}

int DSerialComm::RunTarget(DCommCallback& callback)
{
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    AwaitQuietLine();
    DComm::RunTarget(callback);
    StartRequest(SerialCommand::Run);
    if (int rc = Transact(kNoRetries, false); rc != 0) {
        SetNotRunning();
        return rc;
    }
    return 0;
}

int DSerialComm::StepOneInstruction(DCommCallback& callback)
{
    if (!m_hasStep)
        return GrError::NotSupported;
    if (int rc = Validate(true); rc != 0)
        return rc;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    AwaitQuietLine();
    DComm::RunTarget(callback);
    StartRequest(SerialCommand::Step);
    if (int rc = Transact(kNoRetries, false); rc != 0) {
        SetNotRunning();
        return rc;
    }
    return 0;
}

int DSerialComm::SendKeyHit(char key)
{
    if (!IsRunning() || !m_open)
        return 0;
    return m_port.Send(&key, 1) == 0 ? 0 : GrError::CannotInitComms;
}

int DSerialComm::FinishRunTarget(uint8_t* block, int size)
{
    if (!m_open)
        return GrError::CannotInitComms;
    m_transactionStartMs.store(0);
    int rc = GrError::BadResponse;
    if (IsStopCommand(m_stop.Command()) && m_stop.DataLength() == size) {
        std::memcpy(block, m_stop.Data(), static_cast<size_t>(size));
        rc = 0;
    }
    m_stopRemembered = false;
    DComm::FinishRunTarget(block, size);
    return rc;
}

int DSerialComm::StopTarget()
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (!m_hasTalkWhileRunning)
        return GrError::NotSupported;
    StartRequest(SerialCommand::Stop);
    return Transact(kStandardRetries, true);
}

int DSerialComm::ResetTarget(CommandContext&)
{
    if (!m_hasReset)
        return GrError::NotSupported;
    if (int rc = Validate(false); rc != 0)
        return rc;
    StartRequest(SerialCommand::Reset);
    if (int rc = Transact(kStandardRetries, true); rc != 0)
        return rc;
    platform::TheSystemClock().SleepMs(kResetSettleMs);
    // A stop or reply from before the reset must not be taken for a new one.
    DropQueued();
    m_stopRemembered = false;
    m_replyOwed = false;
    return 0;
}

int DSerialComm::SendCustom(uint8_t code, const uint8_t* output, int outputLength, uint8_t* reply, int& replyLength)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    if (outputLength < 0 || outputLength > m_targetBufferSize || outputLength > kMaxPacketData)
        return GrError::ValueTooLarge;
    StartRequest(code);
    for (int i = 0; i < outputLength; ++i)
        Append(output[i]);
    replyLength = 0;
    if (int rc = Transact(kCustomRetries, true); rc != 0)
        return rc;
    replyLength = m_reply.DataLength();
    std::memcpy(reply, m_reply.Data(), static_cast<size_t>(replyLength));
    return 0;
}

// ---- transactions ----------------------------------------------------------------------------

uint64_t DSerialComm::ReplyWaitLimitMs() const
{
    // The receive thread reports a silent line after about one timeout; this limit only ends a wait
    // that a line full of noise would otherwise keep open.
    return 3 * static_cast<uint64_t>(std::max(m_receiveTimeoutMs, platform::kMinReadTimeoutMs)) + 1000;
}

int DSerialComm::Transact(int retries, bool waitForReply)
{
    int result = 0;
    bool waitCursor = false;
    // Set once an attempt went out while a reply to an earlier attempt could still come: one that
    // timed out, or one of an earlier request. Whichever reply is taken may then be a late one.
    bool lateRepliesMayFollow = false;
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (attempt > 0) {
            StatusBarMessage(GrFormat(GrLoadString(StrId::RetryStatus), {attempt, GrErrorMessage(result, "")}));
            if (!waitCursor && m_pUi != nullptr)
                m_pUi->SetWaitCursor(true);
            waitCursor = true;
        }
        if (!IsRunning()) {
            // Whatever came before this attempt (a late reply to an earlier one) is not its reply.
            // While running the line carries console output, which stays.
            if (m_replyOwed)
                lateRepliesMayFollow = true;
            AwaitQuietLine();
            m_transactionStartMs.store(std::max<uint64_t>(NowMs(), 1));
            StartCleanAttempt();
        } else {
            m_transactionStartMs.store(std::max<uint64_t>(NowMs(), 1));
        }
        m_showTraffic.store(ReadyToShow());
        ShowDirection(true);
        result = SendPacket();
        if (result != 0)
            break;
        ShowDirection(false);
        if (!waitForReply)
            break;
        if (!IsRunning())
            m_replyOwed = true;
        result = WaitForReply();
        if (m_reply.Command() != 0) {
            // A whole packet came: asking again gives the same. Unless a late reply could have
            // been taken for it, the line is in step again; else every reply still on its way must
            // come and match it.
            if (IsRunning())
                break;
            if (!lateRepliesMayFollow)
                m_replyOwed = false;
            else if (int rc = AwaitQuietLine(&m_reply); rc != 0)
                result = rc;
            break;
        }
        if (result != GrError::NoResponse && result != GrError::BadResponse && result != GrError::CannotInitComms)
            break;
    }
    if (waitCursor && m_pUi != nullptr)
        m_pUi->SetWaitCursor(false);
    EndShow();
    if (!IsRunning())
        m_transactionStartMs.store(0);
    ReportRememberedStop();
    return result;
}

int DSerialComm::SendPacket()
{
    if (!m_open)
        return GrError::CannotInitComms;
    uint8_t sum = 0;
    for (int i = 0; i < m_requestLength; ++i)
        sum = static_cast<uint8_t>(sum + m_request.bytes[static_cast<size_t>(i)]);
    m_request.bytes[static_cast<size_t>(m_requestLength)] = static_cast<uint8_t>(-sum);
    const int total = m_requestLength + 1;
    if (!m_settings.waitForEcho) {
        m_expectedEcho.store(-1);
        if (ReadyToShow()) {
            for (int i = 0; i < total; ++i)
                ShowHex(m_request.bytes[static_cast<size_t>(i)]);
        }
        return m_port.Send(m_request.bytes.data(), total) == 0 ? 0 : GrError::CannotInitComms;
    }
    for (int i = 0; i < total; ++i) {
        const uint8_t byte = m_request.bytes[static_cast<size_t>(i)];
        ShowHex(byte);
        m_expectedEcho.store(byte);
        if (m_port.Send(&byte, 1) != 0) {
            m_expectedEcho.store(-1);
            return GrError::CannotInitComms;
        }
        if (int rc = WaitForEcho(byte); rc != 0) {
            m_expectedEcho.store(-1);
            return rc;
        }
    }
    return 0;
}

void DSerialComm::StartCleanAttempt()
{
    const unsigned generation = m_generation.fetch_add(1) + 1;
    // The receive thread empties the line's input and starts a new packet when it sees the new
    // count; only then does the request go out. Its pending read is ended until it has seen it.
    const uint64_t deadline = NowMs() + ReplyWaitLimitMs();
    std::unique_lock lock(m_queueLock);
    while (m_cleanGeneration != generation && NowMs() < deadline) {
        lock.unlock();
        m_port.SynchronizeRead();
        lock.lock();
        // The receive thread may have seen the new count while the lock was free: its notice is gone
        // then, and waiting for it would cost every request the whole poll interval.
        m_queueChanged.wait_for(lock, std::chrono::milliseconds(kCleanPollMs),
                                [&] { return m_cleanGeneration == generation; });
    }
    m_queue.clear();
}

int DSerialComm::AwaitQuietLine(const DSerialPacket* taken)
{
    if (!m_replyOwed || IsRunning())
        return 0;
    // Quiet means no byte for one whole read timeout, counted from now: the attempt that timed out
    // has only just given up on its reply.
    const uint64_t quietMs = static_cast<uint64_t>(std::max(m_receiveTimeoutMs, platform::kMinReadTimeoutMs));
    const uint64_t start = NowMs();
    int result = 0;
    Received message;
    for (;;) {
        const uint64_t quietUntil = std::max(start, m_lastByteMs.load()) + quietMs;
        if (NowMs() >= quietUntil)
            break;
        if (!TakeReceived(message, quietUntil))
            continue;
        // Dropped, whatever it is: a late reply, a garbled packet, the receive thread's notice of
        // silence; after a taken reply, a packet is first compared with it.
        switch (message.kind) {
        case CM_SHOW_HEX:
            ShowDirection(false);
            ShowHex(static_cast<uint8_t>(message.value));
            break;
        case CM_PACKET: {
            // The same bytes again answer a retry of the same request; other bytes mean that the
            // taken reply may have been a late one, and nothing tells which it was.
            const DSerialPacket& packet = message.packet;
            if (taken != nullptr && !std::equal(packet.bytes.begin(), packet.bytes.begin() + packet.TotalLength(),
                                                taken->bytes.begin()))
                result = GrError::BadResponse;
            break;
        }
        case CM_ERROR:
            if (taken != nullptr && message.value == GrError::BadResponse)
                result = GrError::BadResponse;
            break;
        default:
            break;
        }
    }
    // After a reply that could not be told apart, the target may still be catching up.
    m_replyOwed = result != 0;
    return result;
}

bool DSerialComm::TakeReceived(Received& message, uint64_t deadlineMs)
{
    std::unique_lock lock(m_queueLock);
    for (;;) {
        const unsigned generation = m_generation.load();
        while (!m_queue.empty()) {
            message = m_queue.front();
            m_queue.pop_front();
            if (message.generation == generation)
                return true;
            // Made before this attempt began: stale.
        }
        const uint64_t now = NowMs();
        if (now >= deadlineMs)
            return false;
        m_queueChanged.wait_for(lock, std::chrono::milliseconds(deadlineMs - now));
    }
}

int DSerialComm::WaitForEcho(uint8_t sent)
{
    const uint64_t deadline = NowMs() + ReplyWaitLimitMs();
    Received message;
    while (TakeReceived(message, deadline)) {
        switch (message.kind) {
        case CM_ECHO:
            Show("(%02X) ", {static_cast<unsigned>(message.value)});
            // A different echo is shown, not an error.
            (void)sent;
            return 0;
        case CM_ERROR:
            return GrError::NoResponse;
        case CM_PACKET:
            if (message.value == 1 && IsRunning())
                RememberStop(message.packet);
            break;
        case CM_SHOW_HEX:
            ShowDirection(false);
            ShowHex(static_cast<uint8_t>(message.value));
            break;
        default:
            break;
        }
    }
    return GrError::NoResponse;
}

int DSerialComm::WaitForReply()
{
    const uint64_t deadline = NowMs() + ReplyWaitLimitMs();
    const uint8_t command = m_request.Command();
    m_reply.bytes[0] = 0;
    // The stop that a stop request asked for is its success, with or without a reply of its own.
    const auto noReply = [this, command](int error) {
        return command == SerialCommand::Stop && m_stopRemembered ? 0 : error;
    };
    Received message;
    while (TakeReceived(message, deadline)) {
        switch (message.kind) {
        case CM_RUN_TIME:
            ProcessMessage(CM_RUN_TIME, message.value);
            return noReply(GrError::NoResponse);
        case CM_SHOW_HEX:
            ShowDirection(false);
            ShowHex(static_cast<uint8_t>(message.value));
            break;
        case CM_ERROR:
            m_reply.bytes[0] = 0;
            // A garbled packet was this attempt's reply; after silence or a failing line it may come yet.
            if (message.value == GrError::BadResponse)
                m_replyOwed = false;
            return noReply(static_cast<int>(message.value));
        case CM_PACKET: {
            const DSerialPacket& packet = message.packet;
            if (message.value == 0) {
                m_reply = packet;
                if (packet.Command() == command)
                    return 0;
                return packet.Command() == SerialCommand::NotSupported ? GrError::NotSupported
                                                                       : GrError::BadResponse;
            }
            if (packet.Command() == command) {
                m_stop = packet;
                if (m_pCallback)
                    GetTTY_Bytes();  // the console output that came before the stop packet
                if (m_pCallback)
                    m_pCallback->TargetStopped(*this);
                return 0;
            }
            if (IsRunning()) {
                // The run ended while this request waited: reported once the request is done. A
                // stop request still takes its own reply when one follows.
                RememberStop(packet);
                break;
            }
            m_reply = packet;
            return GrError::BadResponse;
        }
        default:
            break;
        }
    }
    return noReply(GrError::NoResponse);
}

void DSerialComm::RememberStop(const DSerialPacket& packet)
{
    m_stop = packet;
    m_stopRemembered = true;
}

void DSerialComm::ReportRememberedStop()
{
    if (!m_stopRemembered)
        return;
    m_stopRemembered = false;
    Received message;
    message.kind = CM_PACKET;
    message.value = 1;
    message.generation = m_generation.load();
    message.packet = m_stop;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(message);
    }
    PostMessageA(CM_SERIAL_RECEIVED, 0);
}

void DSerialComm::DrainReceived()
{
    for (;;) {
        Received message;
        {
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty())
                return;
            message = m_queue.front();
            m_queue.pop_front();
        }
        if (message.kind == CM_PACKET && message.value == 1)
            m_stop = message.packet;
        ProcessMessage(message.kind, message.value);
    }
}

void DSerialComm::DropQueued()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
}

// ---- receive thread --------------------------------------------------------------------------

void DSerialComm::Post(unsigned kind, long value, const DSerialPacket* packet)
{
    Received message;
    message.kind = kind;
    message.value = value;
    message.generation = m_assemblerGeneration;
    if (packet != nullptr)
        message.packet = *packet;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(message);
    }
    m_queueChanged.notify_all();
    PostMessageA(CM_SERIAL_RECEIVED, 0);
}

void DSerialComm::ResetAssembler()
{
    m_expectedLength = 3;
    m_receivedCount = 0;
    m_sum = 0;
    m_isStopPacket = false;
}

void DSerialComm::ReceiveLoop()
{
    uint8_t buffer[256];
    m_assemblerGeneration = m_generation.load();
    while (m_threadRun.load()) {
        const unsigned generation = m_generation.load();
        if (generation != m_assemblerGeneration) {
            // A request's attempt waits for this: whatever the line holds now came before it.
            m_port.Flush();
            ResetAssembler();
            m_assemblerGeneration = generation;
            {
                std::lock_guard lock(m_queueLock);
                m_cleanGeneration = generation;
            }
            m_queueChanged.notify_all();
        }
        const int received = m_port.Receive(buffer, sizeof buffer);
        if (!m_threadRun.load())
            break;
        if (received > 0)
            m_lastByteMs.store(NowMs());
        if (m_generation.load() != m_assemblerGeneration)
            continue;  // read before the request's attempt began: stale
        if (received > 0) {
            for (int i = 0; i < received; ++i)
                ReceiveByte(buffer[i]);
            continue;
        }
        int error = received;
        const uint64_t start = m_transactionStartMs.load();
        if (received == 0 && start != 0) {
            const uint64_t elapsed = NowMs() - start;
            if (IsRunning()) {
                ResetAssembler();
                Post(CM_RUN_TIME, static_cast<long>(elapsed));
            } else if (elapsed * 10 > static_cast<uint64_t>(std::max(m_receiveTimeoutMs, 0)) * 9) {
                error = GrError::NoResponse;
            }
        }
        if (error < 0) {
            ResetAssembler();
            Post(CM_ERROR, error);
            if (received < 0) {
                // A failing line fails at once again: do not spin on it.
                platform::TheSystemClock().SleepMs(
                    static_cast<uint32_t>(std::clamp(m_receiveTimeoutMs, platform::kMinReadTimeoutMs, 200)));
            }
        }
    }
}

void DSerialComm::ReceiveByte(uint8_t byte)
{
    if (m_expectedEcho.load() >= 0) {
        m_expectedEcho.store(-1);
        Post(CM_ECHO, byte);
        return;
    }
    if (m_showTraffic.load())
        Post(CM_SHOW_HEX, byte);
    if (m_receivedCount == 1 && (byte == SerialCommand::ReadMemory || byte == SerialCommand::Status))
        ResetAssembler();  // a new packet begins
    if (m_receivedCount == 0 && byte < SerialCommand::First) {
        // Console output of the running target; dropped while stopped.
        if (IsRunning())
            SaveTTY_Byte(static_cast<char>(byte));
        return;
    }
    if (m_receivedCount == 0)
        m_isStopPacket = IsStopCommand(byte);
    else if (m_receivedCount == 1)
        m_expectedLength = byte + 3;
    m_assembling.bytes[static_cast<size_t>(m_receivedCount++)] = byte;
    m_sum += byte;
    if (m_receivedCount < m_expectedLength)
        return;
    if ((m_sum & 0xFF) == 0)
        Post(CM_PACKET, m_isStopPacket ? 1 : 0, &m_assembling);
    else
        Post(CM_ERROR, GrError::BadResponse);
    ResetAssembler();
}
