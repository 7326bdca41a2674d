// The receive thread: reads the line, assembles packets and hands what it received to the
// user-interface thread's queue, each message stamped with the time on the interface's clock.
#include <algorithm>

#include "grlib/GrErrors.h"
#include "plugins/serial/DSerialComm.h"

void DSerialComm::Post(unsigned kind, long value, const DSerialPacket* packet)
{
    Received message;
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
    PostMessageA(CM_SERIAL_RECEIVED, 0);
}

void DSerialComm::PostIdle()
{
    Received message;
    message.kind = kLineIdle;
    message.generation = m_assemblerGeneration;
    message.atMs = NowMs();
    message.lastByteMs = m_lastByteMs.load();
    {
        std::lock_guard lock(m_queueLock);
        // Only a waiting request needs to know: kept otherwise, these would pile up while nobody asks.
        if (!m_requestWaits)
            return;
        m_queue.push_back(message);
    }
    m_queueChanged.notify_all();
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
    while (m_threadRun.load()) {
        const unsigned generation = m_generation.load();
        if (generation != m_assemblerGeneration) {
            // A request's attempt waits for this: whatever the line holds now came before it.
            m_port->Flush();
            ResetAssembler();
            m_assemblerGeneration = generation;
            {
                std::lock_guard lock(m_queueLock);
                m_cleanGeneration = generation;
            }
            m_queueChanged.notify_all();
        }
        const int received = m_port->Receive(buffer, sizeof buffer);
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
                std::this_thread::sleep_for(std::chrono::milliseconds(
                    std::clamp(m_receiveTimeoutMs, platform::kMinReadTimeoutMs, 200)));
            }
        }
        if (received == 0)
            PostIdle();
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
