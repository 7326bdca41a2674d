// Console output that the target sent before its stop packet belongs to the run that stopped, even when
// the frame happens to take the stop first (a notice of an earlier reply still waiting in its queue
// empties the interface's whole packet queue, the stop included).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/DTargetInfo.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::TestMonitor;

// The system's serial port, telling what the receive thread has handled: its reads follow one another,
// so when a read begins, the bytes of the reads before it have been handled.
class HandledCountingPort : public platform::GrSerial {
public:
    int Receive(void* buffer, int count) override
    {
        {
            std::lock_guard lock(m_lock);
            m_handled = m_received;
        }
        m_changed.notify_all();
        const int got = GrSerial::Receive(buffer, count);
        if (got > 0) {
            std::lock_guard lock(m_lock);
            m_received += static_cast<uint64_t>(got);
        }
        return got;
    }
    // Waits until the receive thread has handled `bytes` bytes; false after 60 s (a hang guard).
    bool WaitUntilHandled(uint64_t bytes)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_handled >= bytes; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64_t m_received = 0;
    uint64_t m_handled = 0;
};

class StopCallback : public DCommCallback {
public:
    std::string tty;
    std::string ttyAtStop;
    int stops = 0;

    void ShowTTY_Byte(char c) override
    {
        if (c != 0)
            tty += c;
    }
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm& comm) override
    {
        ++stops;
        ttyAtStop = tty;
        Bytes block(TestMonitor::kRegisterBlockSize);
        return comm.FinishRunTarget(block.data(), static_cast<int>(block.size()));
    }
    void EndRun(int) override {}
};

TEST(SerialStopOrder, ConsoleOutputBeforeTheStopPacketIsShownBeforeTheStop)
{
    platform::testing::PtyPair line;
    ASSERT_TRUE(line.IsOpen()) << "no pseudo-terminal available";
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    profile.WriteString("Target\\DComSerial", "Port", line.SlaveName());
    // Every reply comes at once: the timeout only guards against a hang.
    profile.WriteInteger("Target\\DComSerial", "Timeout msec", 20000);
    TestMonitor monitor(line);
    monitor.Start();
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    CLibraryApp services;
    CMainFrame frame{ui, services, platform::TheSystemClock()};
    auto* port = new HandledCountingPort;  // owned by comm
    DSerialComm comm(kProcessor8051, platform::TheSystemClock(), std::unique_ptr<platform::GrSerial>(port));
    DTargetInfo info;

    ASSERT_EQ(comm.Open(ui), 0);
    // The status reply's notice stays in the frame's queue: nothing is pumped before the run.
    ASSERT_EQ(comm.GetTargetStatus(info), 0);
    StopCallback callback;
    ASSERT_EQ(comm.RunTarget(callback), 0);
    ASSERT_TRUE(monitor.WaitForRequests(2));
    const Bytes console{'r', 'a', 'n', '\r', '\n'};
    monitor.Write(serial_test::Join(console, monitor.StopPacket(0xFA)));
    // The receive thread has taken both before the frame runs its first notice; were it slower, the
    // order would hold trivially.
    ASSERT_TRUE(port->WaitUntilHandled(monitor.Written()));
    for (int i = 0; i < 6000 && callback.stops == 0; ++i) {  // a hang guard of 60 s
        ui.PumpPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(callback.stops, 1);
    EXPECT_EQ(callback.ttyAtStop, "ran\r\n");
    ui.PumpPosted();
    EXPECT_EQ(callback.tty, "ran\r\n");
    comm.Close();
    monitor.Stop();
    GrProfileStore::SetCurrent(nullptr);
}

}  // namespace
