#include "plugins/serial/DSerialTransaction.h"

#include <algorithm>

#include "debugger/target/DComm.h"
#include "grlib/GrErrors.h"

namespace {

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

}  // namespace

DSerialTransaction::DSerialTransaction(DSerialReceiver& receiver, platform::GrSerial& port, Host& host)
    : m_receiver(receiver), m_port(port), m_host(host)
{
}

void DSerialTransaction::Reset(bool waitForEcho)
{
    m_waitForEcho = waitForEcho;
    m_repliesOwed = 0;
    m_giveUpOwedWhenQuiet = false;
    m_stopRemembered = false;
}

void DSerialTransaction::ForgetLine()
{
    m_receiver.DropQueued();
    m_stopRemembered = false;
    m_repliesOwed = 0;
    m_giveUpOwedWhenQuiet = false;
}

uint64_t DSerialTransaction::ReplyWaitLimitMs() const
{
    // The receive thread reports a silent line after about one timeout; this limit only ends a wait
    // that a line full of noise would otherwise keep open.
    return 3 * m_receiver.QuietMs() + 1000;
}

int DSerialTransaction::Transact(DSerialRequest& request, int retries, bool waitForReply)
{
    BusyScope busy(m_busy);
    request.Frame();
    int result = 0;
    bool waitCursor = false;
    // Set once an attempt went out while a reply to an earlier attempt could still come: one that
    // timed out, or one of an earlier request. Whichever reply is taken may then be a late one.
    bool lateRepliesMayFollow = false;
    // Attempts of this request whose replies are owed: taking one of those for another attempt's is
    // no harm, as they carry the same answer.
    int ownOwed = 0;
    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (attempt > 0) {
            m_host.ShowRetry(attempt, result);
            if (!waitCursor)
                m_host.SetWaitCursor(true);
            waitCursor = true;
        }
        if (!m_host.TargetRuns()) {
            // Whatever came before this attempt (a late reply to an earlier one) is not its reply.
            // While running the line carries console output, which stays.
            if (m_repliesOwed > 0)
                lateRepliesMayFollow = true;
            if (result = AwaitQuietLine(nullptr, ownOwed, nullptr); result != 0)
                break;
            m_receiver.SetTransactionStart(std::max<uint64_t>(m_receiver.NowMs(), 1));
            m_receiver.BeginAttempt(m_receiver.NowMs() + ReplyWaitLimitMs());
        } else {
            m_receiver.SetTransactionStart(std::max<uint64_t>(m_receiver.NowMs(), 1));
        }
        m_receiver.ShowTraffic(m_host.TrafficShown());
        m_host.TrafficDirection(true);
        ++m_attemptsSent;
        result = SendPacket(request);
        if (result != 0)
            break;
        m_host.TrafficDirection(false);
        if (!waitForReply)
            break;
        if (!m_host.TargetRuns()) {
            ++m_repliesOwed;
            ++ownOwed;
        }
        result = WaitForReply(request.Command());
        if (m_reply.Command() != 0) {
            // A whole packet came: asking again gives the same. Unless a late reply could have been
            // taken for it, the line is in step again; else every reply still on its way must come
            // and match it, or the two cannot be told apart.
            if (m_host.TargetRuns())
                break;
            if (lateRepliesMayFollow || m_repliesOwed > 0) {
                if (int rc = AwaitQuietLine(&m_reply, 0, nullptr); rc != 0)
                    result = rc;
            }
            break;
        }
        if (result != GrError::NoResponse && result != GrError::BadResponse && result != GrError::CannotInitComms)
            break;
    }
    // A request that failed while replies are owed leaves them to the next one's quiet line.
    if (result != 0 && m_repliesOwed > 0)
        m_giveUpOwedWhenQuiet = true;
    if (waitCursor)
        m_host.SetWaitCursor(false);
    m_host.TrafficEnd();
    if (!m_host.TargetRuns())
        m_receiver.SetTransactionStart(0);
    ReportRememberedStop();
    return result;
}

int DSerialTransaction::SendPacket(DSerialRequest& request)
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
        if (int rc = WaitForEcho(); rc != 0) {
            m_receiver.ExpectEcho(-1);
            return rc;
        }
    }
    return 0;
}

int DSerialTransaction::WaitForEcho()
{
    const uint64_t deadline = m_receiver.NowMs() + ReplyWaitLimitMs();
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
    }
    return GrError::NoResponse;
}

int DSerialTransaction::WaitForReply(uint8_t command)
{
    const uint64_t deadline = m_receiver.NowMs() + ReplyWaitLimitMs();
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
            m_reply.bytes[0] = 0;
            // A garbled packet was a reply; after silence or a failing line it may come yet.
            if (message.value == GrError::BadResponse && !m_host.TargetRuns())
                ReplyArrived();
            return noReply(static_cast<int>(message.value));
        case CM_PACKET: {
            const DSerialPacket& packet = message.packet;
            if (!m_host.TargetRuns())
                ReplyArrived();
            if (message.value == 0) {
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
    }
    return noReply(GrError::NoResponse);
}

int DSerialTransaction::AwaitQuietLine(Waiter* waiter)
{
    return AwaitQuietLine(nullptr, 0, waiter);
}

int DSerialTransaction::AwaitQuietLine(const DSerialPacket* taken, int mayStayOwed, Waiter* waiter)
{
    if (m_host.TargetRuns())
        return 0;
    if (m_repliesOwed == 0 && taken == nullptr) {
        m_giveUpOwedWhenQuiet = false;
        return 0;
    }
    BusyScope busy(m_busy);
    // Quiet means no byte for one whole read timeout, counted from now: the attempt that timed out
    // has only just given up on its reply. Decided on the receive thread's stamps, in its order.
    const uint64_t quietMs = m_receiver.QuietMs();
    uint64_t start = m_receiver.NowMs();
    uint64_t limit = start + ReplyWaitLimitMs();
    uint64_t lastByteMs = start;
    uint64_t attempts = m_attemptsSent;
    // After a wait that ended at its bound, the owed replies are given up once the line is quiet.
    bool onlyQuiet = m_giveUpOwedWhenQuiet && taken == nullptr;
    bool quiet = false;
    int result = 0;
    DSerialReceived message;
    for (;;) {
        if (quiet && (onlyQuiet || m_repliesOwed <= mayStayOwed)) {
            m_repliesOwed = std::min(m_repliesOwed, mayStayOwed);
            m_giveUpOwedWhenQuiet = false;
            return result;
        }
        if (!m_receiver.Take(message, limit))
            break;
        // Dropped, whatever it is: a late reply, a garbled packet, the receive thread's notice of
        // silence; after a taken reply, a packet is first compared with it.
        switch (message.kind) {
        case DSerialReceived::kLineIdle:
            lastByteMs = std::max(lastByteMs, message.lastByteMs);
            quiet = message.atMs >= lastByteMs + quietMs;
            break;
        case CM_SHOW_HEX:
            m_host.TrafficDirection(false);
            m_host.TrafficByte(static_cast<uint8_t>(message.value));
            break;
        case CM_PACKET:
            ReplyArrived();
            // The same bytes again answer a retry of the same request; other bytes mean that the
            // taken reply may have been a late one, and nothing tells which it was.
            if (taken != nullptr && !message.packet.SameAs(*taken))
                result = GrError::BadResponse;
            quiet = false;
            lastByteMs = std::max(lastByteMs, message.atMs);
            break;
        case CM_ERROR:
            if (message.value == GrError::BadResponse) {
                ReplyArrived();
                if (taken != nullptr)
                    result = GrError::BadResponse;
                quiet = false;
                lastByteMs = std::max(lastByteMs, message.atMs);
            }
            break;
        default:
            break;
        }
        // The message that makes the line quiet may come at the bound: the line is then quiet.
        if (message.atMs >= limit && !(quiet && (onlyQuiet || m_repliesOwed <= mayStayOwed)))
            break;
        if (waiter != nullptr) {
            const uint64_t now = m_receiver.NowMs();
            if (!waiter->KeepWaiting(now - start, limit - start))
                return GrError::Aborted;
            if (m_attemptsSent != attempts) {
                // Another request went out meanwhile (the window took a command): the line is measured
                // afresh from here.
                if (m_repliesOwed == 0) {
                    m_giveUpOwedWhenQuiet = false;
                    return 0;
                }
                attempts = m_attemptsSent;
                start = m_receiver.NowMs();
                limit = start + ReplyWaitLimitMs();
                lastByteMs = start;
                onlyQuiet = m_giveUpOwedWhenQuiet;
                quiet = false;
            }
        }
    }
    // The bound passed first. A line still carrying bytes never settles, and a request cannot go out
    // on it; replies still owed on a quiet line may still come, and a request sent now could take
    // one. Either way nothing goes out, and the next request waits for a quiet line only.
    m_giveUpOwedWhenQuiet = true;
    if (!quiet)
        return GrError::BadResponse;
    return result != 0 ? result : GrError::NoResponse;
}

void DSerialTransaction::ReplyArrived()
{
    if (m_repliesOwed > 0)
        --m_repliesOwed;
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
