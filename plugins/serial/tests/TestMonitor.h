#pragma once
// A target monitor for the serial protocol tests, written from the protocol's description: it sits on
// the master side of a pseudo-terminal pair and answers the frames that the interface sends to the
// slave side. A test may replace its answer to any request (to misbehave on purpose), write raw
// bytes to the line (console output, stop packets, late replies), make every reply late, and pace
// the line at a baud rate (a pseudo-terminal moves bytes at once).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/PtyPair.h"

namespace serial_test {

using Bytes = std::vector<uint8_t>;

// A whole frame: command, length, data and the checksum that makes the sum 0.
inline Bytes Frame(uint8_t command, const Bytes& data)
{
    Bytes frame{command, static_cast<uint8_t>(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t b : frame)
        sum = static_cast<uint8_t>(sum + b);
    frame.push_back(static_cast<uint8_t>(-sum));
    return frame;
}

inline Bytes Join(const Bytes& a, const Bytes& b)
{
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

class TestMonitor {
public:
    static constexpr int kRegisterBlockSize = 19;

    // What the monitor answers to one request: the bytes to write back (empty: silence). `number`
    // counts requests from 0.
    using Answer = std::function<Bytes(const Bytes& request, int number)>;

    explicit TestMonitor(platform::testing::PtyPair& line) : m_line(line)
    {
        memory.assign(65536, 0);
        registers.assign(kRegisterBlockSize, 0);
        for (int i = 0; i < kRegisterBlockSize; ++i)
            registers[static_cast<size_t>(i)] = static_cast<uint8_t>(0x10 + i);
        ports.assign(65536, 0);
        status = StatusRecord(4, 16, 0x70, {0, 0, 0, 0}, {0xA5}, "Test Monitor");
    }
    ~TestMonitor() { Stop(); }

    // A status record: processor type, buffer size, flags, window bytes, breakpoint bytes, name.
    static Bytes StatusRecord(uint8_t type, uint8_t bufferSize, uint8_t flags, const Bytes& window,
                              const Bytes& breakBytes, const std::string& name)
    {
        Bytes record{type, bufferSize, flags};
        record.insert(record.end(), window.begin(), window.end());
        record.push_back(static_cast<uint8_t>(breakBytes.size()));
        record.insert(record.end(), breakBytes.begin(), breakBytes.end());
        record.insert(record.end(), name.begin(), name.end());
        record.push_back(0);
        return record;
    }

    void Start()
    {
        m_run = true;
        m_thread = std::thread([this] { Loop(); });
        m_writer = std::thread([this] { WriteLater(); });
    }
    void Stop()
    {
        m_run = false;
        m_laterChanged.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_writer.joinable())
            m_writer.join();
    }

    // How long after its request each reply leaves, in ms, by request number (from 0); the monitor
    // goes on reading meanwhile, so a slow monitor's replies may still be on their way when the next
    // request arrives. 0: at once.
    using Delay = std::function<int(int number)>;
    void SetReplyDelays(Delay delay)
    {
        std::lock_guard lock(m_lock);
        m_delay = std::move(delay);
    }
    void SetReplyDelayMs(int delayMs)
    {
        SetReplyDelays([delayMs](int) { return delayMs; });
    }
    // A monitor that handles one request at a time: while it holds a reply back it reads nothing, so
    // the requests sent meanwhile wait on the line and are answered, each after its own delay, once
    // it is done. Else (the default) it goes on reading while replies wait.
    void SetOneAtATime(bool oneAtATime) { m_oneAtATime = oneAtATime; }
    // Paces the line at `baud` (ten bits a byte, both directions): a request is complete only when its
    // last byte could have arrived, and a reply reaches the host only when its last byte could have
    // been sent after it. 0: bytes move at once.
    void SetLineRate(int baud) { m_baud = baud; }

    // Replaces the answer; the default one stays reachable through DefaultAnswer.
    void SetAnswer(Answer answer)
    {
        std::lock_guard lock(m_lock);
        m_answer = std::move(answer);
    }
    void SetEcho(bool echo) { m_echo = echo; }

    // Writes to the line as the target would.
    void Write(const Bytes& bytes)
    {
        std::lock_guard lock(m_writeLock);
        m_line.WriteAll(bytes);
    }
    // The stop packet of a run (0xFA) or a step (0xF5) with the register block.
    Bytes StopPacket(uint8_t command)
    {
        std::lock_guard lock(m_lock);
        return Frame(command, registers);
    }

    // Every complete request frame received, in order.
    std::vector<Bytes> Requests()
    {
        std::lock_guard lock(m_lock);
        return m_requests;
    }
    int RequestCount()
    {
        std::lock_guard lock(m_lock);
        return static_cast<int>(m_requests.size());
    }
    // Waits until `count` requests came; false after 5 s.
    bool WaitForRequests(int count)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return static_cast<int>(m_requests.size()) >= count; });
    }
    // Bytes received outside frames: keys typed to the target.
    Bytes Keys()
    {
        std::lock_guard lock(m_lock);
        return m_keys;
    }
    bool IsRunning() const { return m_targetRuns; }

    // The monitor's answer by the protocol. Call with the monitor's state locked (from an answer).
    Bytes DefaultAnswer(const Bytes& request)
    {
        const uint8_t command = request[0];
        const Bytes data(request.begin() + 2, request.end() - 1);
        auto address = [&](size_t at) { return static_cast<size_t>(data[at] | (data[at + 1] << 8)); };
        switch (command) {
        case 0xFF:
            return Frame(command, status);
        case 0xFE: {
            Bytes bytes;
            for (size_t i = 0; i < data[3]; ++i)
                bytes.push_back(memory[(address(1) + i) & 0xFFFF]);
            return Frame(command, bytes);
        }
        case 0xFD:
            for (size_t i = 3; i < data.size(); ++i)
                memory[(address(1) + i - 3) & 0xFFFF] = data[i];
            return Frame(command, {0});
        case 0xFC:
            return Frame(command, registers);
        case 0xFB:
            registers = data;
            return Frame(command, registers);
        case 0xFA:
            m_targetRuns = true;
            return {};
        case 0xF9: {
            Bytes old;
            for (size_t i = 0; i + 3 < data.size(); i += 4) {
                uint8_t& cell = memory[address(i + 1)];
                old.push_back(cell);
                cell = data[i + 3];
            }
            return Frame(command, old);
        }
        case 0xF8:
            return Frame(command, {ports[address(0)]});
        case 0xF7:
            ports[address(0)] = data[2];
            return Frame(command, {0});
        case 0xF6:
            m_targetRuns = false;
            return Frame(command, {});
        case 0xF5:
            return Frame(0xF5, registers);
        case 0xF4:
            // The stop packet of the run, then the stop request's own reply.
            m_targetRuns = false;
            return Join(Frame(0xFA, registers), Frame(command, {}));
        default:
            return Frame(0xF0, {});
        }
    }

    // The monitor's memory, registers and ports; lock `Lock()` while the monitor runs.
    std::mutex& Lock() { return m_lock; }
    Bytes memory;
    Bytes registers;
    Bytes ports;
    Bytes status;

private:
    using Clock = std::chrono::steady_clock;

    // The time one byte takes on the paced line.
    Clock::duration ByteTime() const
    {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / m_baud));
    }

    void Loop()
    {
        Bytes packet;
        size_t expected = 3;
        while (m_run) {
            pollfd fd{m_line.Master(), POLLIN, 0};
            if (poll(&fd, 1, 20) <= 0)
                continue;
            uint8_t buffer[512];
            const ssize_t n = read(m_line.Master(), buffer, sizeof buffer);
            if (n <= 0)
                continue;
            const Clock::time_point readAt = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                const uint8_t b = buffer[i];
                if (m_baud > 0)
                    m_lastArrival = std::max(m_lastArrival, readAt) + ByteTime();
                if (m_echo)
                    Write({b});
                if (packet.size() == 1 && (b == 0xFE || b == 0xFF))
                    packet.clear();
                if (packet.empty() && b < 0xF0) {
                    std::lock_guard lock(m_lock);
                    m_keys.push_back(b);
                    continue;
                }
                packet.push_back(b);
                if (packet.size() == 2)
                    expected = static_cast<size_t>(b) + 3;
                if (packet.size() < expected)
                    continue;
                Reply(packet);
                packet.clear();
                expected = 3;
            }
        }
    }

    void Reply(const Bytes& request)
    {
        Bytes answer;
        int delayMs = 0;
        {
            std::lock_guard lock(m_lock);
            const int number = static_cast<int>(m_requests.size());
            m_requests.push_back(request);
            answer = m_answer ? m_answer(request, number) : DefaultAnswer(request);
            delayMs = m_delay ? m_delay(number) : 0;
        }
        m_changed.notify_all();
        if (answer.empty())
            return;
        if (m_oneAtATime) {
            std::unique_lock laterLock(m_laterLock);
            m_laterChanged.wait_for(laterLock, std::chrono::milliseconds(delayMs), [this] { return !m_run; });
            laterLock.unlock();
            Write(answer);
            return;
        }
        // Replies leave in the order of their requests, as from a monitor that answers one at a time.
        std::unique_lock laterLock(m_laterLock);
        if (m_baud <= 0 && delayMs <= 0 && m_later.empty()) {
            laterLock.unlock();
            Write(answer);
            return;
        }
        Clock::time_point due = std::max(Clock::now() + std::chrono::milliseconds(delayMs), m_lastDue);
        if (m_baud > 0) {
            // After the request's last byte, and after the replies before it have gone out.
            due = std::max(due, m_lastArrival);
            due = std::max(due, m_sendingUntil) + ByteTime() * static_cast<int>(answer.size());
            m_sendingUntil = due;
        }
        m_lastDue = due;
        m_later.push_back({due, answer});
        laterLock.unlock();
        m_laterChanged.notify_all();
    }

    // Writes the replies that must wait, each when it is due, in order.
    void WriteLater()
    {
        std::unique_lock lock(m_laterLock);
        while (m_run) {
            if (m_later.empty()) {
                m_laterChanged.wait_for(lock, std::chrono::milliseconds(20));
                continue;
            }
            const Clock::time_point due = m_later.front().due;
            if (Clock::now() < due) {
                m_laterChanged.wait_until(lock, due);
                continue;
            }
            // Taken off only once written: until then a new reply queues behind it.
            const Bytes bytes = m_later.front().bytes;
            lock.unlock();
            Write(bytes);
            lock.lock();
            m_later.pop_front();
        }
    }

    platform::testing::PtyPair& m_line;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_echo{false};
    std::atomic<bool> m_oneAtATime{false};
    std::atomic<bool> m_targetRuns{false};
    std::thread m_thread;
    std::thread m_writer;
    std::atomic<int> m_baud{0};
    // Monitor thread only: when the last byte read could have arrived on the paced line, and until
    // when the replies queued so far take the line back.
    Clock::time_point m_lastArrival{};
    Clock::time_point m_sendingUntil{};
    Clock::time_point m_lastDue{};
    struct LaterReply {
        Clock::time_point due;
        Bytes bytes;
    };
    std::mutex m_laterLock;
    std::condition_variable m_laterChanged;
    std::deque<LaterReply> m_later;
    std::mutex m_lock;
    std::mutex m_writeLock;
    std::condition_variable m_changed;
    std::vector<Bytes> m_requests;
    Bytes m_keys;
    Answer m_answer;
    Delay m_delay;
};

}  // namespace serial_test
