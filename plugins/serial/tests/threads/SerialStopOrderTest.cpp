// Console output that the target sent before its stop packet belongs to the run that stopped, even when
// the frame happens to take the stop first (a notice of an earlier reply still waiting in its queue
// empties the interface's whole packet queue, the stop included).
#include <gtest/gtest.h>

#include <chrono>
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
    DSerialComm comm(kProcessor8051);
    DTargetInfo info;

    ASSERT_EQ(comm.Open(ui), 0);
    // The status reply's notice stays in the frame's queue: nothing is pumped before the run.
    ASSERT_EQ(comm.GetTargetStatus(info), 0);
    StopCallback callback;
    ASSERT_EQ(comm.RunTarget(callback), 0);
    ASSERT_TRUE(monitor.WaitForRequests(2));
    const Bytes console{'r', 'a', 'n', '\r', '\n'};
    monitor.Write(serial_test::Join(console, monitor.StopPacket(0xFA)));
    // Time for the receive thread to take both; were it slower, the order would hold trivially.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
