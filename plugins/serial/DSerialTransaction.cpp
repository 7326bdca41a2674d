#include "plugins/serial/DSerialTransaction.h"

#include <algorithm>

#include "debugger/target/DComm.h"
#include "grlib/GrErrors.h"

namespace {

// Retries of the fence's Status request after its first attempt, as a Status request of its own has.
constexpr int kFenceRetries = 3;

// Counts a transaction or wait in progress for as long as it runs.
class BusyScope {
public:
    explicit BusyScope(int& busy) : m_busy(busy) { ++m_busy; }
    ~BusyScope() { --m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_busy;
};

bool Retryable(int result)
{
    return result == GrError::NoResponse || result == GrError::BadResponse || result == GrError::CannotInitComms;
}

}  // namespace

DSerialTransaction::DSerialTransaction(DSerialReceiver& receiver, platform::GrSerial& port, Host& host)
    : m_receiver(receiver), m_port(port), m_host(host)
{
}

void DSerialTransaction::Reset(bool waitForEcho)
{
    m_waitForEcho = waitForEcho;
    m_statusOwed = 0;
    m_otherOwed = 0;
    m_statusBeforeOther = 0;
    m_stopRemembered = false;
}

void DSerialTransaction::ForgetLine()
{
    m_receiver.DropQueued();
    m_stopRemembered = false;
    m_statusOwed = 0;
    m_otherOwed = 0;
    m_statusBeforeOther = 0;
}

uint64_t DSerialTransaction::ReplyWaitLimitMs() const
{
    // The receive thread reports a silent line after about one timeout; this limit only ends a wait
    // that a line full of noise would otherwise keep open.
    return 3 * m_receiver.QuietMs() + 1000;
}

bool DSerialTransaction::KeepWaiting(Waiter* waiter, uint64_t startMs, uint64_t deadlineMs)
{
    if (waiter == nullptr)
        return true;
    const uint64_t now = m_receiver.NowMs();
    return waiter->KeepWaiting(now - std::min(now, startMs), deadlineMs - std::min(deadlineMs, startMs));
}

int DSerialTransaction::Transact(DSerialRequest& request, int retries, bool waitForReply, Waiter* waiter)
{
    BusyScope busy(m_busy);
    request.Frame();
    int result = 0;
    bool waitCursor = false;
    // Replies owed to another request may still come: none of them may answer this one.
    if (FenceNeeded())
        result = Fence(waiter);
    for (int attempt = 0; result == 0 || attempt > 0; ++attempt) {
        if (attempt > retries)
            break;
        if (attempt > 0) {
            m_host.ShowRetry(attempt, result);
            if (!waitCursor)
                m_host.SetWaitCursor(true);
            waitCursor = true;
        }
        m_receiver.SetTransactionStart(std::max<uint64_t>(m_receiver.NowMs(), 1));
        if (!m_host.TargetRuns()) {
            // Whatever came before this attempt is not its reply; only the replies of this request's
            // own attempts can still come, and they carry the same answer. While running the line
            // carries console output, which stays.
            m_receiver.BeginAttempt(m_receiver.NowMs() + ReplyWaitLimitMs());
        }
        m_receiver.ShowTraffic(m_host.TrafficShown());
        m_host.TrafficDirection(true);
        ++m_attemptsSent;
        // The window waits while the frame goes out: a command given meanwhile could put its
        // bytes between this frame's.
        result = SendPacket(request, nullptr);
        if (result != 0)
            break;
        m_host.TrafficDirection(false);
        if (!waitForReply)
            break;
        ReplyOwed(request.Command());
        result = WaitForReply(request.Command(), waiter);
        // A whole packet came: asking again gives the same.
        if (m_reply.Command() != 0 || !Retryable(result))
            break;
    }
    if (waitCursor)
        m_host.SetWaitCursor(false);
    m_host.TrafficEnd();
    if (!m_host.TargetRuns())
        m_receiver.SetTransactionStart(0);
    ReportRememberedStop();
    return result;
}

void DSerialTransaction::ReplyOwed(uint8_t command)
{
    if (command == SerialCommand::Status) {
        ++m_statusOwed;
        return;
    }
    ++m_otherOwed;
    // The Status replies owed now were asked for before this request. Those beyond the retries of one
    // fence count as lost: a board that never answered is not made to answer them all again.
    m_statusBeforeOther = std::min(m_statusOwed, kFenceRetries);
}

bool DSerialTransaction::PacketArrived(const DSerialPacket& packet)
{
    if (packet.Command() != SerialCommand::Status) {
        if (m_otherOwed > 0 && --m_otherOwed == 0) {
            // Replies come in order: what was asked for before the last one owed has come, or never will.
            m_statusBeforeOther = 0;
        }
        return false;
    }
    if (m_statusOwed > 0)
        --m_statusOwed;
    if (m_statusBeforeOther > 0) {
        // The oldest Status reply owed: another request's reply may still follow it.
        --m_statusBeforeOther;
        return false;
    }
    return true;
}

int DSerialTransaction::SendPacket(DSerialRequest& request, Waiter* waiter)
{
    if (!m_host.LineOpen())
        return GrError::CannotInitComms;
    const uint8_t* bytes = request.Bytes();
    const int total = request.FrameLength();
    if (!m_waitForEcho) {
        m_receiver.ExpectEcho(-1);
        if (m_host.TrafficShown()) {
            for (int i = 0; i < total; ++i)
                m_host.TrafficByte(bytes[i]);
        }
        return m_port.Send(bytes, total) == 0 ? 0 : GrError::CannotInitComms;
    }
    for (int i = 0; i < total; ++i) {
        const uint8_t byte = bytes[i];
        m_host.TrafficByte(byte);
        m_receiver.ExpectEcho(byte);
        if (m_port.Send(&byte, 1) != 0) {
            m_receiver.ExpectEcho(-1);
            return GrError::CannotInitComms;
        }
        if (int rc = WaitForEcho(waiter); rc != 0) {
            m_receiver.ExpectEcho(-1);
            return rc;
        }
    }
    return 0;
}

int DSerialTransaction::WaitForEcho(Waiter* waiter)
{
    const uint64_t start = m_receiver.NowMs();
    const uint64_t deadline = start + ReplyWaitLimitMs();
    DSerialReceived message;
    while (m_receiver.Take(message, deadline)) {
        switch (message.kind) {
        case CM_ECHO:
            // A different echo is shown, not an error.
            m_host.TrafficEcho(static_cast<uint8_t>(message.value));
            return 0;
        case CM_ERROR:
            return GrError::NoResponse;
        case CM_PACKET:
            if (message.value == 1 && m_host.TargetRuns())
                RememberStop(message.packet);
            break;
        case CM_SHOW_HEX:
            m_host.TrafficDirection(false);
            m_host.TrafficByte(static_cast<uint8_t>(message.value));
            break;
        default:
            break;
        }
        if (!KeepWaiting(waiter, start, deadline))
            return GrError::Aborted;
    }
    return GrError::NoResponse;
}

int DSerialTransaction::WaitForReply(uint8_t command, Waiter* waiter)
{
    const uint64_t start = m_receiver.NowMs();
    const uint64_t deadline = start + ReplyWaitLimitMs();
    m_reply.bytes[0] = 0;
    // The stop that a stop request asked for is its success, with or without a reply of its own.
    const auto noReply = [this, command](int error) {
        return command == SerialCommand::Stop && m_stopRemembered ? 0 : error;
    };
    DSerialReceived message;
    while (m_receiver.Take(message, deadline)) {
        switch (message.kind) {
        case CM_RUN_TIME:
            m_host.RunTime(message.value);
            return noReply(GrError::NoResponse);
        case CM_SHOW_HEX:
            m_host.TrafficDirection(false);
            m_host.TrafficByte(static_cast<uint8_t>(message.value));
            break;
        case CM_ERROR:
            // A garbled packet pays no owed reply: nothing tells whose it was.
            m_reply.bytes[0] = 0;
            return noReply(static_cast<int>(message.value));
        case CM_PACKET: {
            const DSerialPacket& packet = message.packet;
            if (message.value == 0) {
                PacketArrived(packet);
                // A Status reply is never the answer to another request: a late one is dropped.
                if (packet.Command() == SerialCommand::Status && command != SerialCommand::Status)
                    break;
                m_reply = packet;
                if (packet.Command() == command)
                    return 0;
                return packet.Command() == SerialCommand::NotSupported ? GrError::NotSupported
                                                                       : GrError::BadResponse;
            }
            if (packet.Command() == command) {
                m_stop = packet;
                m_host.StopArrived();
                return 0;
            }
            if (m_host.TargetRuns()) {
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
        if (!KeepWaiting(waiter, start, deadline))
            return GrError::Aborted;
    }
    return noReply(GrError::NoResponse);
}

int DSerialTransaction::Fence(Waiter* waiter)
{
    DSerialRequest status(SerialCommand::Status);
    status.Frame();
    int result = 0;
    bool waitCursor = false;
    for (int attempt = 0; attempt <= kFenceRetries; ++attempt) {
        if (attempt > 0) {
            m_host.ShowRetry(attempt, result);
            if (!waitCursor)
                m_host.SetWaitCursor(true);
            waitCursor = true;
        }
        // No new generation: every packet still on its way must be seen and counted.
        const uint64_t attemptStart = std::max<uint64_t>(m_receiver.NowMs(), 1);
        m_receiver.SetTransactionStart(attemptStart);
        m_receiver.ShowTraffic(m_host.TrafficShown());
        m_host.TrafficDirection(true);
        ++m_attemptsSent;
        result = SendPacket(status, nullptr);
        m_host.TrafficDirection(false);
        if (result != 0)
            break;
        ReplyOwed(SerialCommand::Status);
        result = AwaitFenceReply(attemptStart, waiter);
        if (result == 0) {
            // Nothing asked for before the fence can follow its reply.
            m_otherOwed = 0;
            m_statusBeforeOther = 0;
            break;
        }
        if (!Retryable(result))
            break;
    }
    if (waitCursor)
        m_host.SetWaitCursor(false);
    // A board too slow for the fence is too slow for its timeout.
    return result == GrError::BadResponse ? GrError::NoResponse : result;
}

int DSerialTransaction::AwaitFenceReply(uint64_t attemptStartMs, Waiter* waiter)
{
    const uint64_t deadline = attemptStartMs + ReplyWaitLimitMs();
    // The receive thread's silence notice counts from the attempt's start; an older one is stale.
    const uint64_t silentFrom = attemptStartMs + m_receiver.QuietMs() * 9 / 10;
    DSerialReceived message;
    while (m_receiver.Take(message, deadline)) {
        switch (message.kind) {
        case CM_RUN_TIME:
            if (message.atMs >= silentFrom) {
                m_host.RunTime(message.value);
                return GrError::NoResponse;
            }
            break;
        case CM_SHOW_HEX:
            m_host.TrafficDirection(false);
            m_host.TrafficByte(static_cast<uint8_t>(message.value));
            break;
        case CM_ERROR:
            if (message.value != GrError::BadResponse && message.atMs >= silentFrom)
                return static_cast<int>(message.value);
            break;
        case CM_PACKET:
            if (message.value == 1) {
                // A stop packet: the run's end while running, else a late one (of a stop request
                // that was asked again), which is dropped with the rest.
                if (m_host.TargetRuns())
                    RememberStop(message.packet);
                break;
            }
            if (PacketArrived(message.packet))
                return 0;
            break;
        default:
            break;
        }
        if (!KeepWaiting(waiter, attemptStartMs, deadline))
            return GrError::Aborted;
    }
    return GrError::NoResponse;
}

int DSerialTransaction::PrepareRun(Waiter* waiter)
{
    if (m_host.TargetRuns() || !FenceNeeded())
        return 0;
    BusyScope busy(m_busy);
    if (int rc = AwaitQuietLine(waiter); rc != 0)
        return rc;
    if (!FenceNeeded())
        return 0;
    const int rc = Fence(waiter);
    m_host.TrafficEnd();
    m_receiver.SetTransactionStart(0);
    return rc;
}

int DSerialTransaction::AwaitQuietLine(Waiter* waiter)
{
    // Quiet means no byte for one whole read timeout, counted from now. Decided on the receive
    // thread's stamps, in its order.
    const uint64_t quietMs = m_receiver.QuietMs();
    uint64_t start = m_receiver.NowMs();
    uint64_t limit = start + ReplyWaitLimitMs();
    uint64_t lastByteMs = start;
    uint64_t attempts = m_attemptsSent;
    bool quiet = false;
    DSerialReceived message;
    while (!quiet) {
        if (!m_receiver.Take(message, limit))
            return GrError::LineNeverQuiet;
        switch (message.kind) {
        case DSerialReceived::kLineIdle:
            lastByteMs = std::max(lastByteMs, message.lastByteMs);
            // Only the receive thread knows that every byte it read is stamped.
            quiet = message.stamped && message.atMs >= lastByteMs + quietMs;
            break;
        case CM_SHOW_HEX:
            m_host.TrafficDirection(false);
            m_host.TrafficByte(static_cast<uint8_t>(message.value));
            break;
        case CM_PACKET:
            // Counted, then dropped: a late reply.
            if (message.value == 0)
                PacketArrived(message.packet);
            lastByteMs = std::max(lastByteMs, message.atMs);
            break;
        case CM_ERROR:
            if (message.value == GrError::BadResponse)
                lastByteMs = std::max(lastByteMs, message.atMs);
            break;
        default:
            break;
        }
        if (quiet)
            break;
        // The message that makes the line quiet may come at the bound: the line is then quiet.
        if (message.atMs >= limit)
            return GrError::LineNeverQuiet;
        if (waiter != nullptr) {
            const uint64_t now = m_receiver.NowMs();
            if (!waiter->KeepWaiting(now - start, limit - start))
                return GrError::Aborted;
            if (m_attemptsSent != attempts) {
                // Another request went out meanwhile (the window took a command): it fenced the line
                // when it had to; the line is measured afresh from here.
                if (!FenceNeeded())
                    return 0;
                attempts = m_attemptsSent;
                start = m_receiver.NowMs();
                limit = start + ReplyWaitLimitMs();
                lastByteMs = start;
            }
        }
    }
    return 0;
}

void DSerialTransaction::RememberStop(const DSerialPacket& packet)
{
    m_stop = packet;
    m_stopRemembered = true;
}

void DSerialTransaction::ReportRememberedStop()
{
    if (!m_stopRemembered)
        return;
    m_stopRemembered = false;
    DSerialReceived message;
    message.kind = CM_PACKET;
    message.value = 1;
    message.packet = m_stop;
    m_receiver.Queue(message);
}
