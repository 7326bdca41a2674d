// A request's transaction on the user-interface thread: its attempts and retries, the wait for the
// echo and the reply, and the quiet-line rule that keeps a late reply from answering a later request.
#include <algorithm>

#include "debugger/core/FrameUi.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "plugins/serial/DSerialComm.h"

namespace {

// How often a request's attempt ends the receive thread's read while it waits for a clean line, in ms.
constexpr int kCleanPollMs = 5;
// The longest a request sleeps in one go while it waits for a message: it then looks at the clock
// again, which may be one that a test moves.
constexpr int kWaitSliceMs = 50;

}  // namespace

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
    // Attempts of this request whose replies are owed: taking one of those for another attempt's is
    // no harm, as they carry the same answer.
    int ownOwed = 0;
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
            if (m_repliesOwed > 0)
                lateRepliesMayFollow = true;
            if (result = AwaitQuietLine(nullptr, ownOwed); result != 0)
                break;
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
        if (!IsRunning()) {
            ++m_repliesOwed;
            ++ownOwed;
        }
        result = WaitForReply();
        if (m_reply.Command() != 0) {
            // A whole packet came: asking again gives the same. Unless a late reply could have been
            // taken for it, the line is in step again; else every reply still on its way must come
            // and match it, or the two cannot be told apart.
            if (IsRunning())
                break;
            if (lateRepliesMayFollow || m_repliesOwed > 0) {
                if (int rc = AwaitQuietLine(&m_reply); rc != 0)
                    result = rc;
            }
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
        return m_port->Send(m_request.bytes.data(), total) == 0 ? 0 : GrError::CannotInitComms;
    }
    for (int i = 0; i < total; ++i) {
        const uint8_t byte = m_request.bytes[static_cast<size_t>(i)];
        ShowHex(byte);
        m_expectedEcho.store(byte);
        if (m_port->Send(&byte, 1) != 0) {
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
        m_port->SynchronizeRead();
        lock.lock();
        // The receive thread may have seen the new count while the lock was free: its notice is gone
        // then, and waiting for it would cost every request the whole poll interval.
        m_queueChanged.wait_for(lock, std::chrono::milliseconds(kCleanPollMs),
                                [&] { return m_cleanGeneration == generation; });
    }
    m_queue.clear();
}

void DSerialComm::ReplyArrived()
{
    if (m_repliesOwed > 0)
        --m_repliesOwed;
}

int DSerialComm::AwaitQuietLine(const DSerialPacket* taken, int mayStayOwed)
{
    if (IsRunning())
        return 0;
    if (m_repliesOwed == 0 && taken == nullptr)
        return 0;
    // Quiet means no byte for one whole read timeout, counted from now: the attempt that timed out
    // has only just given up on its reply. Decided on the receive thread's stamps, in its order.
    const uint64_t quietMs = static_cast<uint64_t>(std::max(m_receiveTimeoutMs, platform::kMinReadTimeoutMs));
    const uint64_t start = NowMs();
    const uint64_t limit = start + ReplyWaitLimitMs();
    uint64_t lastByteMs = start;
    bool quiet = false;
    int result = 0;
    Received message;
    for (;;) {
        if (quiet && m_repliesOwed <= mayStayOwed)
            return result;
        if (!TakeReceived(message, limit))
            break;
        // Dropped, whatever it is: a late reply, a garbled packet, the receive thread's notice of
        // silence; after a taken reply, a packet is first compared with it.
        switch (message.kind) {
        case kLineIdle:
            lastByteMs = std::max(lastByteMs, message.lastByteMs);
            quiet = message.atMs >= lastByteMs + quietMs;
            break;
        case CM_SHOW_HEX:
            ShowDirection(false);
            ShowHex(static_cast<uint8_t>(message.value));
            break;
        case CM_PACKET: {
            ReplyArrived();
            // The same bytes again answer a retry of the same request; other bytes mean that the
            // taken reply may have been a late one, and nothing tells which it was.
            const DSerialPacket& packet = message.packet;
            if (taken != nullptr && !std::equal(packet.bytes.begin(), packet.bytes.begin() + packet.TotalLength(),
                                                taken->bytes.begin()))
                result = GrError::BadResponse;
            quiet = false;
            lastByteMs = std::max(lastByteMs, message.atMs);
            break;
        }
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
        if (message.atMs >= limit)
            break;
    }
    // The bound: a line still carrying bytes never settles, and a request cannot go out on it. Replies
    // still owed on a line that did go quiet are not coming.
    if (!quiet)
        return GrError::BadResponse;
    m_repliesOwed = std::min(m_repliesOwed, mayStayOwed);
    return result;
}

bool DSerialComm::AwaitsTheLine()
{
    std::lock_guard lock(m_queueLock);
    return m_requestWaits && m_queue.empty();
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
        m_requestWaits = true;
        const std::cv_status woken = m_queueChanged.wait_for(
            lock, std::chrono::milliseconds(std::min<uint64_t>(deadlineMs - now, kWaitSliceMs)));
        m_requestWaits = false;
        if (woken == std::cv_status::timeout && m_queue.empty()) {
            // Nothing came for a while: the line as it is now.
            message = Received{};
            message.kind = kLineIdle;
            message.generation = generation;
            message.atMs = NowMs();
            message.lastByteMs = m_lastByteMs.load();
            return true;
        }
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
            // A garbled packet was a reply; after silence or a failing line it may come yet.
            if (message.value == GrError::BadResponse && !IsRunning())
                ReplyArrived();
            return noReply(static_cast<int>(message.value));
        case CM_PACKET: {
            const DSerialPacket& packet = message.packet;
            if (!IsRunning())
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
        if (message.kind == kLineIdle)
            continue;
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
