// The receive thread: reads the line, assembles packets and hands what it received to the
// user-interface thread's queue, each message stamped with the time on the line's clock.
#include "plugins/serial/DSerialReceiver.h"

#include <algorithm>
#include <chrono>

#include "debugger/target/DComm.h"
#include "grlib/GrErrors.h"

namespace {

// How often an attempt ends the receive thread's read while it waits for a clean line, in ms.
constexpr int kCleanPollMs = 5;
// The longest a request sleeps in one go while it waits for a message: it then looks at the clock
// again, which may be one that a test moves.
constexpr int kWaitSliceMs = 50;

}  // namespace

DSerialReceiver::DSerialReceiver(platform::Clock& clock, platform::GrSerial& port, Host& host)
    : m_clock(clock), m_port(port), m_host(host)
{
}

DSerialReceiver::~DSerialReceiver()
{
    Stop();
}

void DSerialReceiver::Start(int timeoutMs)
{
    Stop();
    ResetAssembler();
    m_expectedEcho.store(-1);
    m_transactionStartMs.store(0);
    m_timeoutMs = timeoutMs;
    // Set before the thread starts: a request may count a new generation before the thread has run,
    // and the thread must then see it as new.
    m_assemblerGeneration = m_generation.load();
    {
        std::lock_guard lock(m_queueLock);
        m_cleanGeneration = m_assemblerGeneration;
    }
    m_threadRun.store(true);
    m_thread = std::thread([this] { ReceiveLoop(); });
}

void DSerialReceiver::Stop()
{
    if (m_thread.joinable()) {
        m_threadRun.store(false);
        m_port.Flush();  // ends the thread's waiting read
        m_thread.join();
    }
    DropQueued();
}

uint64_t DSerialReceiver::QuietMs() const
{
    return static_cast<uint64_t>(std::max(m_timeoutMs, platform::kMinReadTimeoutMs));
}

// ---- user-interface thread -------------------------------------------------------------------

void DSerialReceiver::BeginAttempt(uint64_t deadlineMs)
{
    const unsigned generation = m_generation.fetch_add(1) + 1;
    // The receive thread empties the line's input and starts a new packet when it sees the new
    // count; only then does the request go out. Its pending read is ended until it has seen it.
    std::unique_lock lock(m_queueLock);
    while (m_cleanGeneration != generation && NowMs() < deadlineMs) {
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

bool DSerialReceiver::Take(DSerialReceived& message, uint64_t deadlineMs)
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
        // Bytes waiting in the port are not silence: the receive thread is about to take them.
        if (woken == std::cv_status::timeout && m_queue.empty() && m_port.InputPending() == 0) {
            // Nothing came for a while: time passed (not a quiet line, see DSerialReceived::stamped).
            message = DSerialReceived{};
            message.kind = DSerialReceived::kLineIdle;
            message.generation = generation;
            message.atMs = NowMs();
            message.lastByteMs = m_lastByteMs.load();
            return true;
        }
    }
}

bool DSerialReceiver::TakeWaiting(DSerialReceived& message)
{
    std::lock_guard lock(m_queueLock);
    if (m_queue.empty())
        return false;
    message = m_queue.front();
    m_queue.pop_front();
    return true;
}

void DSerialReceiver::Queue(DSerialReceived message)
{
    message.generation = m_generation.load();
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(message);
    }
    m_host.MessageQueued();
}

void DSerialReceiver::DropQueued()
{
    std::lock_guard lock(m_queueLock);
    m_queue.clear();
}

bool DSerialReceiver::AwaitsTheLine()
{
    std::lock_guard lock(m_queueLock);
    return m_requestWaits && m_queue.empty();
}

// ---- receive thread --------------------------------------------------------------------------

void DSerialReceiver::Post(unsigned kind, long value, const DSerialPacket* packet)
{
    DSerialReceived message;
    message.kind = kind;
    message.value = value;
    message.generation = m_assemblerGeneration;
    message.atMs = NowMs();
    message.lastByteMs = m_lastByteMs.load();
    if (packet != nullptr)
        message.packet = *packet;
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back(message);
    }
    m_queueChanged.notify_all();
    m_host.MessageQueued();
}

void DSerialReceiver::PostIdle()
{
    DSerialReceived message;
    message.kind = DSerialReceived::kLineIdle;
    message.generation = m_assemblerGeneration;
    message.atMs = NowMs();
    message.lastByteMs = m_lastByteMs.load();
    message.stamped = true;
    {
        std::lock_guard lock(m_queueLock);
        // Only a waiting request needs to know: kept otherwise, these would pile up while nobody asks.
        if (!m_requestWaits)
            return;
        m_queue.push_back(message);
    }
    m_queueChanged.notify_all();
}

void DSerialReceiver::DiscardInput()
{
    uint8_t scrap[256];
    while (m_port.InputPending() > 0) {
        if (m_port.Receive(scrap, sizeof scrap) <= 0)
            break;
        m_lastByteMs.store(NowMs());
    }
}

void DSerialReceiver::ResetAssembler()
{
    m_expectedLength = 3;
    m_receivedCount = 0;
    m_sum = 0;
    m_isStopPacket = false;
}

void DSerialReceiver::ReceiveLoop()
{
    uint8_t buffer[256];
    while (m_threadRun.load()) {
        const unsigned generation = m_generation.load();
        if (generation != m_assemblerGeneration) {
            // A request's attempt waits for this: whatever the line holds now came before it. Only
            // the input goes: a request sent just before may still be on its way out.
            DiscardInput();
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
            if (m_host.TargetRuns()) {
                ResetAssembler();
                Post(CM_RUN_TIME, static_cast<long>(elapsed));
            } else if (elapsed * 10 > static_cast<uint64_t>(std::max(m_timeoutMs, 0)) * 9) {
                error = GrError::NoResponse;
            }
        }
        if (error < 0) {
            ResetAssembler();
            Post(CM_ERROR, error);
            if (received < 0) {
                // A failing line fails at once again: do not spin on it.
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::clamp(m_timeoutMs, platform::kMinReadTimeoutMs, 200)));
            }
        }
        // Bytes that came just after the read gave up are not silence.
        if (received == 0 && m_port.InputPending() == 0)
            PostIdle();
    }
}

void DSerialReceiver::ReceiveByte(uint8_t byte)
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
        if (m_host.TargetRuns())
            m_host.ConsoleByte(static_cast<char>(byte));
        return;
    }
    if (m_receivedCount == 0)
        m_isStopPacket = SerialCommand::IsStop(byte);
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
