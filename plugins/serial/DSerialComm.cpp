#include "plugins/serial/DSerialComm.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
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
    : DComm(processorType), m_clock(clock), m_port(port ? std::move(port) : std::make_unique<platform::GrSerial>())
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
    ResetAssembler();
    m_expectedEcho.store(-1);
    m_transactionStartMs.store(0);
    m_repliesOwed = 0;
    m_receiveTimeoutMs = m_settings.timeoutMs;
    // Set before the thread starts: a request may count a new generation before the thread has run,
    // and the thread must then see it as new.
    m_assemblerGeneration = m_generation.load();
    {
        std::lock_guard lock(m_queueLock);
        m_cleanGeneration = m_assemblerGeneration;
    }
    m_threadRun.store(true);
    m_thread = std::thread([this] { ReceiveLoop(); });
    m_open = true;
    m_clock.SleepMs(kOpenSettleMs);
    return 0;
}

int DSerialComm::Close()
{
    if (!m_open)
        return 0;
    if (m_thread.joinable()) {
        m_threadRun.store(false);
        m_port->Flush();  // ends the thread's waiting read
        m_thread.join();
    }
    m_port->Close();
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
    // A run's stop packet must not be a late reply's: the line settles first.
    if (int rc = AwaitQuietLine(); rc != 0)
        return rc;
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
    // A run's stop packet must not be a late reply's: the line settles first.
    if (int rc = AwaitQuietLine(); rc != 0)
        return rc;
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
    return m_port->Send(&key, 1) == 0 ? 0 : GrError::CannotInitComms;
}

int DSerialComm::FinishRunTarget(uint8_t* block, int size)
{
    if (!m_open)
        return GrError::CannotInitComms;
    m_transactionStartMs.store(0);
    int rc = GrError::BadResponse;
    if (SerialCommand::IsStop(m_stop.Command()) && m_stop.DataLength() == size) {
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
    m_clock.SleepMs(kResetSettleMs);
    // A stop or reply from before the reset must not be taken for a new one.
    DropQueued();
    m_stopRemembered = false;
    m_repliesOwed = 0;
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
