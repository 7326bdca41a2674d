#pragma once
// A target monitor for the serial protocol tests, written from the protocol's description: it sits on
// the master side of a pseudo-terminal pair and answers the frames that the interface sends to the
// slave side. A test may replace its answer to any request (to misbehave on purpose), write raw
// bytes to the line (console output, stop packets, late replies), make every reply late, and pace
// the line at a baud rate (a pseudo-terminal moves bytes at once).
//
// On a LineClock (UseClock), time is the line's own: the interface's port (SteppedPort) moves it on
// by one step whenever a read of the interface finds the line idle while a request waits, the monitor
// has taken every byte sent to it and the interface every byte sent to it. Late replies and noise
// leave at their time on that clock. Nothing then depends on how fast the machine runs the exchange.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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

#include "platform/Clock.h"
#include "platform/GrSerial.h"
#include "platform/tests/PtyPair.h"

namespace serial_test {

// The time of a test line, as the interface under test reads it; it moves only when told.
class LineClock : public platform::Clock {
public:
    uint64_t TickMs() override { return m_nowMs.load(); }
    // The interface's settling pauses pass at once.
    void SleepMs(uint32_t delayMs) override { m_nowMs += delayMs; }
    void Advance(uint64_t ms) { m_nowMs += ms; }

private:
    std::atomic<uint64_t> m_nowMs{1000};
};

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

    // Times the monitor on `clock`, moved on in steps of `stepMs` (before Start): its delays are
    // then times on that clock, and its late replies leave when a step reaches them.
    void UseClock(LineClock& clock, int stepMs)
    {
        m_clock = &clock;
        m_stepMs = stepMs;
    }
    // On the line's clock: writes `byte` every `everyMs` ms, as a line full of noise would.
    void SetNoise(uint8_t byte, int everyMs)
    {
        std::lock_guard stepLock(m_stepLock);
        m_noiseByte = byte;
        m_noiseEveryMs = everyMs;
        m_nextNoiseMs = m_clock->TickMs() + static_cast<uint64_t>(everyMs);
    }

    void Start()
    {
        m_run = true;
        m_thread = std::thread([this] { Loop(); });
        if (m_clock == nullptr)
            m_writer = std::thread([this] { WriteLater(); });
    }
    void Stop()
    {
        {
            std::lock_guard stepLock(m_stepLock);
            m_run = false;
        }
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
        m_written += bytes.size();
    }
    // Bytes written to the line so far.
    uint64_t Written() const { return m_written.load(); }

    // One step of the line's clock, asked for by the interface's port after a read that found the
    // line idle: `received` and `sent` are the bytes that port has taken from the line and sent to it.
    // Time moves on only when the monitor has taken every byte sent (or holds a reply back) and the
    // port every byte written; the replies and noise due by then are written. Returns how many bytes
    // it wrote, or -1 when time did not move.
    long Step(uint64_t received, uint64_t sent)
    {
        std::lock_guard stepLock(m_stepLock);
        if ((!m_holding && m_read < sent) || received < m_written.load() || !m_run)
            return -1;
        m_clock->Advance(static_cast<uint64_t>(m_stepMs));
        const uint64_t now = m_clock->TickMs();
        long written = 0;
        while (!m_later.empty() && m_later.front().dueMs <= now) {
            Write(m_later.front().bytes);
            written += static_cast<long>(m_later.front().bytes.size());
            m_later.pop_front();
            ++m_laterWritten;
        }
        if (m_noiseEveryMs > 0 && now >= m_nextNoiseMs) {
            Write({m_noiseByte});
            ++written;
            m_nextNoiseMs = now + static_cast<uint64_t>(m_noiseEveryMs);
        }
        m_laterChanged.notify_all();
        return written;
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
    // Waits until `count` requests came; false after 60 s (a hang guard).
    bool WaitForRequests(int count)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(60),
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
            // What the monitor has read it handles before the line's clock moves on.
            std::unique_lock stepLock(m_stepLock);
            const ssize_t n = read(m_line.Master(), buffer, sizeof buffer);
            if (n <= 0)
                continue;
            m_read += static_cast<uint64_t>(n);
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
                Reply(packet, stepLock);
                packet.clear();
                expected = 3;
            }
        }
    }

    void Reply(const Bytes& request, std::unique_lock<std::mutex>& stepLock)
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
        if (m_clock != nullptr) {
            ReplyOnTheLineClock(answer, delayMs, stepLock);
            return;
        }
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

    // With the line's clock: at once when nothing waits before it, else when a step reaches its time.
    // A monitor that handles one request at a time waits meanwhile, reading nothing.
    void ReplyOnTheLineClock(const Bytes& answer, int delayMs, std::unique_lock<std::mutex>& stepLock)
    {
        if (delayMs <= 0 && m_later.empty()) {
            Write(answer);
            return;
        }
        const uint64_t due = std::max(m_clock->TickMs() + static_cast<uint64_t>(std::max(delayMs, 0)), m_lastDueMs);
        m_lastDueMs = due;
        m_later.push_back({{}, answer, due});
        if (!m_oneAtATime)
            return;
        const uint64_t mine = m_laterWritten + m_later.size();
        m_holding = true;
        m_laterChanged.wait(stepLock, [&] { return m_laterWritten >= mine || !m_run; });
        m_holding = false;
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
        uint64_t dueMs = 0;  // on the line's clock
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
    // The line's clock, when the monitor runs on it; guarded by m_stepLock with what follows.
    LineClock* m_clock = nullptr;
    int m_stepMs = 0;
    std::mutex m_stepLock;
    uint64_t m_read = 0;          // bytes read from the line
    uint64_t m_laterWritten = 0;  // late replies written
    uint64_t m_lastDueMs = 0;
    bool m_holding = false;       // holds a reply back, reading nothing
    uint8_t m_noiseByte = 0;
    int m_noiseEveryMs = 0;
    uint64_t m_nextNoiseMs = 0;
    std::atomic<uint64_t> m_written{0};
};

// The interface's port on a test line timed by a LineClock: its reads wait a short real time, and a
// read that found the line idle while the interface waits for it moves the line's clock on one step
// (TestMonitor::Step). Bytes the monitor writes in that step have reached the port when it returns.
class SteppedPort : public platform::GrSerial {
public:
    explicit SteppedPort(TestMonitor& monitor) : m_monitor(monitor) {}
    ~SteppedPort() override
    {
        if (m_inspect >= 0)
            close(m_inspect);
    }

    // Whether the interface waits for the line now (DSerialComm::AwaitsTheLine); set before Open.
    std::function<bool()> awaited;

    int Open(const char* port, int baud, int timeoutMs, int dtrControl, int rtsControl, int parity,
             int stopBits) override
    {
        (void)timeoutMs;  // the interface's timeout passes on the line's clock
        if (m_inspect < 0)
            m_inspect = open(port, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        return GrSerial::Open(port, baud, platform::kMinReadTimeoutMs, dtrControl, rtsControl, parity, stopBits);
    }
    int Send(const void* data, int count) override
    {
        const int rc = GrSerial::Send(data, count);
        if (rc == 0)
            m_sent += static_cast<uint64_t>(count);
        return rc;
    }
    int Receive(void* buffer, int count) override
    {
        const int got = GrSerial::Receive(buffer, count);
        if (got > 0)
            m_received += static_cast<uint64_t>(got);
        if (got != 0 || !awaited || !awaited())
            return got;
        const long written = m_monitor.Step(m_received.load(), m_sent.load());
        // The bytes written in the step are on the line before the interface looks at the time.
        for (int i = 0; written > 0 && i < 10000 && Unread() < written; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
    // What was discarded counts as taken.
    void Flush() override
    {
        GrSerial::Flush();
        m_received = std::max(m_received.load(), m_monitor.Written());
    }

private:
    long Unread() const
    {
        int unread = 0;
        return m_inspect >= 0 && ioctl(m_inspect, FIONREAD, &unread) == 0 ? unread : 0;
    }

    TestMonitor& m_monitor;
    int m_inspect = -1;
    std::atomic<uint64_t> m_received{0};
    std::atomic<uint64_t> m_sent{0};
};

}  // namespace serial_test
