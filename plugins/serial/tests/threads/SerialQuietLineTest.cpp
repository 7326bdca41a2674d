// The quiet line before a run is decided on the receive thread's stamps: bytes that the thread has
// taken from the port but not stamped yet keep the line from counting as quiet, however long a
// waiting request has seen nothing in its queue.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "grlib/GrErrors.h"
#include "platform/Clock.h"
#include "platform/GrSerial.h"
#include "plugins/serial/DSerialPacket.h"
#include "plugins/serial/DSerialReceiver.h"
#include "plugins/serial/DSerialTransaction.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

constexpr int kTimeoutMs = 100;

// A port without a device: each idle read moves the clock on by 10 ms. Bytes put on its line are taken
// by the next read, which then holds them (the clock moving on by a whole timeout meanwhile) until
// the test lets the read return them: as if the receive thread were slow to get round to them.
class HoldingPort : public platform::GrSerial {
public:
    explicit HoldingPort(serial_test::LineClock& clock) : m_clock(clock) {}

    int Send(const void*, int count) override
    {
        std::lock_guard lock(m_lock);
        ++sends;
        sentWhileHolding = sentWhileHolding || m_holding;
        (void)count;
        return 0;
    }
    int Receive(void* buffer, int count) override
    {
        std::unique_lock lock(m_lock);
        if (m_line.empty()) {
            lock.unlock();
            m_clock.Advance(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        }
        m_holding = true;
        m_clock.Advance(kTimeoutMs);
        m_changed.wait(lock, [&] { return m_released || m_closing; });
        m_holding = false;
        m_released = false;
        const int n = std::min<int>(count, static_cast<int>(m_line.size()));
        std::copy(m_line.begin(), m_line.begin() + n, static_cast<uint8_t*>(buffer));
        m_line.erase(m_line.begin(), m_line.begin() + n);
        return n;
    }
    void Flush() override
    {
        std::lock_guard lock(m_lock);
        m_closing = true;
        m_changed.notify_all();
    }
    void Put(const serial_test::Bytes& bytes)
    {
        std::lock_guard lock(m_lock);
        m_line.insert(m_line.end(), bytes.begin(), bytes.end());
    }
    void Release()
    {
        std::lock_guard lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

    int sends = 0;
    bool sentWhileHolding = false;

private:
    serial_test::LineClock& m_clock;
    std::mutex m_lock;
    std::condition_variable m_changed;
    serial_test::Bytes m_line;
    bool m_holding = false;
    bool m_released = false;
    bool m_closing = false;
};

class QuietHosts : public DSerialReceiver::Host, public DSerialTransaction::Host {
public:
    bool TargetRuns() const override { return false; }
    void ConsoleByte(char) override {}
    void MessageQueued() override {}
    bool LineOpen() const override { return true; }
    void ShowRetry(int, int) override {}
    void SetWaitCursor(bool) override {}
    bool TrafficShown() override { return false; }
    void TrafficDirection(bool) override {}
    void TrafficByte(uint8_t) override {}
    void TrafficEcho(uint8_t) override {}
    void TrafficEnd() override {}
    void RunTime(long) override {}
    void StopArrived() override {}
};

// Once the wait has begun, puts a late reply on the line; lets the held bytes go once the wait has
// been asked to go on a few times more: the waiting request has then seen its queue empty while the
// bytes were held.
class ReleasingWaiter : public DSerialTransaction::Waiter {
public:
    explicit ReleasingWaiter(HoldingPort& port) : m_port(port) {}
    bool KeepWaiting(uint64_t, uint64_t) override
    {
        ++m_calls;
        if (m_calls == 1)
            m_port.Put(serial_test::Frame(0xFE, {0x11}));
        if (m_calls == 4)
            m_port.Release();
        return true;
    }

private:
    HoldingPort& m_port;
    int m_calls = 0;
};

TEST(SerialQuietLine, BytesReadButNotYetStampedKeepTheLineFromBeingQuiet)
{
    serial_test::LineClock clock;
    auto port = std::make_unique<HoldingPort>(clock);
    QuietHosts hosts;
    DSerialReceiver receiver(clock, *port, hosts);
    DSerialTransaction transaction(receiver, *port, hosts);
    transaction.Reset(false);
    receiver.Start(kTimeoutMs);
    // A read whose reply does not come: it is owed, and a run must wait for a quiet line.
    DSerialRequest read(SerialCommand::ReadMemory);
    for (uint8_t b : {0, 0x00, 0x01, 1})
        read.Append(b);
    ASSERT_EQ(transaction.Transact(read, 0, true), GrError::NoResponse);
    ASSERT_TRUE(transaction.FenceNeeded());
    const int sendsBefore = port->sends;
    // While the run waits, the late reply reaches the line and is taken by the receive thread, which
    // holds it unstamped.
    ReleasingWaiter waiter(*port);
    const int rc = transaction.PrepareRun(&waiter);
    // The line counted as quiet only a whole timeout after the late reply was stamped; by then the
    // reply had come, nothing was owed, and no fence had to go out.
    EXPECT_FALSE(port->sentWhileHolding);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(port->sends, sendsBefore);
    EXPECT_FALSE(transaction.FenceNeeded());
    receiver.Stop();
}

}  // namespace
