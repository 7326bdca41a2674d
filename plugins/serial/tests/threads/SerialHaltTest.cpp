// GO and HALT through the frame against the test monitor: the console output the board sent before
// its stop reaches the Output pane whole, and a stop request answered later than the timeout never
// lets its retries' replies answer the register read that follows the stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DRunControl.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::Frame;
using serial_test::Join;
using serial_test::TestMonitor;

// The 8051 register block of the monitor: the accumulator first, the program counter at bytes 16 and 17.
class MonitorRegs : public DTargetRegs {
public:
    MonitorRegs() : DTargetRegs(TestMonitor::kRegisterBlockSize) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 16, 0xFFFF, true, true));
        return 0;
    }
};

// The debugger's model, frame and serial interface on a test line; `clock` times the interface.
class HaltFixture {
public:
    HaltFixture(platform::testing::PtyPair& line, platform::Clock& clock, int timeoutMs,
                std::unique_ptr<platform::GrSerial> port)
        : m_comm(kProcessor8051, clock, std::move(port))
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.WriteString("Target\\DComSerial", "Port", line.SlaveName());
        m_profile.WriteInteger("Target\\DComSerial", "Timeout msec", timeoutMs);
        auto registers = std::make_unique<MonitorRegs>();
        registers->Initialize();
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(kProcessor8051);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(registers));
    }
    ~HaltFixture()
    {
        DModel::SetCommInterface(nullptr);
        m_comm.Close();
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    int Open()
    {
        if (int rc = m_comm.Open(m_ui); rc != 0)
            return rc;
        DModel::SetCommInterface(&m_comm);
        if (int rc = m_frame.InterpretCommand("VERSION"); rc != 0)
            return rc;
        return DModel::Registers().Read(true);
    }
    // What the Output pane shows, its lines joined.
    std::string Output()
    {
        std::string text;
        const GrTextLines& store = m_frame.OutputText();
        for (int i = 0; i < store.GetLineCount(); ++i)
            text += store.GetLine(i);
        return text;
    }

    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui{[](const std::string&) {}, [this](const std::string& text) { errors.push_back(text); }};
    CLibraryApp m_services;
    CMainFrame m_frame{m_ui, m_services, platform::TheSystemClock()};
    DSerialComm m_comm;
    std::vector<std::string> errors;
};

// A board that prints a letter every millisecond while it runs and, asked to stop, answers after a
// delay with its last letters, the stop packet and the stop request's reply in one write: everything
// it printed came before its stop packet.
class PrintingBoard {
public:
    explicit PrintingBoard(TestMonitor& monitor) : m_monitor(monitor) {}
    ~PrintingBoard() { Finish(); }

    void Start(int stopDelayMs)
    {
        m_stopDelayMs = stopDelayMs;
        m_printed.clear();
        m_stopAsked = false;
        m_done = false;
        m_thread = std::thread([this] { Print(); });
    }
    // From the monitor's answer to the stop request: the board stops after its delay.
    void StopAsked()
    {
        {
            std::lock_guard lock(m_lock);
            m_stopAsked = true;
            m_stopAskedAt = std::chrono::steady_clock::now();
        }
        m_changed.notify_all();
    }
    void Finish()
    {
        {
            std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string Printed()
    {
        std::lock_guard lock(m_lock);
        return m_printed;
    }

private:
    void Print()
    {
        // Taken before the board's lock: the monitor calls StopAsked with its own lock held, so the
        // board never asks for the monitor's lock while it holds its own.
        const Bytes stop = Join(m_monitor.StopPacket(0xFA), Frame(0xF4, {}));
        std::unique_lock lock(m_lock);
        for (int i = 0; !m_done; ++i) {
            const char letter = static_cast<char>('a' + i % 26);
            if (m_stopAsked &&
                std::chrono::steady_clock::now() >= m_stopAskedAt + std::chrono::milliseconds(m_stopDelayMs)) {
                m_printed += letter;
                const Bytes last{static_cast<uint8_t>(letter)};
                m_monitor.Write(Join(last, stop));
                return;
            }
            m_printed += letter;
            m_monitor.Write({static_cast<uint8_t>(letter)});
            m_changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_done; });
        }
    }

    TestMonitor& m_monitor;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_printed;
    bool m_stopAsked = false;
    bool m_done = false;
    std::chrono::steady_clock::time_point m_stopAskedAt;
    int m_stopDelayMs = 0;
};

// GO, the board prints, HALT: the Output pane shows exactly what the board printed before its stop,
// whatever the delay of the stop reply.
TEST(SerialHalt, TheConsoleOutputBeforeTheStopReachesTheOutputPane)
{
    constexpr int kTimeoutMs = 150;
    platform::testing::PtyPair line;
    ASSERT_TRUE(line.IsOpen()) << "no pseudo-terminal available";
    TestMonitor monitor(line);
    PrintingBoard board(monitor);
    monitor.SetAnswer([&](const Bytes& request, int) {
        if (request[0] != 0xF4)
            return monitor.DefaultAnswer(request);
        board.StopAsked();
        return Bytes{};
    });
    monitor.Start();
    HaltFixture fixture(line, platform::TheSystemClock(), kTimeoutMs, nullptr);
    ASSERT_EQ(fixture.Open(), 0);
    for (const int delayMs : {0, kTimeoutMs / 2, kTimeoutMs * 3 / 2}) {
        SCOPED_TRACE("stop reply " + std::to_string(delayMs) + " ms late");
        fixture.m_frame.OutputText().Clear();
        const int before = monitor.RequestCount();
        ASSERT_EQ(fixture.m_frame.InterpretCommand("GO"), 0);
        ASSERT_TRUE(monitor.WaitForRequests(before + 1));
        board.Start(delayMs);
        // The pane shows the output as it comes (a hang guard of 60 s).
        for (int i = 0; i < 6000 && fixture.Output().size() < 20; ++i) {
            fixture.m_ui.PumpPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(fixture.m_frame.InterpretCommand("HALT"), 0);
        board.Finish();
        EXPECT_FALSE(fixture.m_comm.IsRunning());
        fixture.m_ui.PumpPosted();
        fixture.m_ui.PumpPosted();
        EXPECT_EQ(fixture.Output(), board.Printed());
    }
    monitor.Stop();
}

// HALT of a board whose stop reply comes later than the timeout, on the line's clock: the stop is
// asked again, and the replies to the retries come after the stop. The register read that HALT
// makes then gets the registers, never a late stop reply; or HALT fails with its own message. The
// next request is in step.
TEST(SerialHalt, AStopReplyLaterThanTheTimeoutNeverAnswersTheRegisterRead)
{
    constexpr int kTimeoutMs = 150;
    constexpr int kStepMs = 25;
    platform::testing::PtyPair line;
    ASSERT_TRUE(line.IsOpen()) << "no pseudo-terminal available";
    TestMonitor monitor(line);
    serial_test::LineClock clock;
    monitor.UseClock(clock, kStepMs);
    {
        std::lock_guard lock(monitor.Lock());
        monitor.memory[0x125] = 0xA5;
    }
    monitor.Start();
    auto* port = new serial_test::SteppedPort(monitor);
    HaltFixture fixture(line, clock, kTimeoutMs, std::unique_ptr<platform::GrSerial>(port));
    port->awaited = [&] { return fixture.m_comm.AwaitsTheLine(); };
    ASSERT_EQ(fixture.Open(), 0);
    int pc = 0x1000;
    bool stopAsked = false;  // guarded by the monitor's lock
    for (const int delayMs : {kTimeoutMs / 2, kTimeoutMs, kTimeoutMs * 2, kTimeoutMs * 3}) {
        SCOPED_TRACE("stop reply " + std::to_string(delayMs) + " ms late");
        pc += 0x111;
        {
            // The program counter at the stop tells this stop's registers from the last one's.
            std::lock_guard lock(monitor.Lock());
            monitor.registers[16] = static_cast<uint8_t>(pc >> 8);
            monitor.registers[17] = static_cast<uint8_t>(pc & 0xFF);
        }
        // Only the stop request's replies come late: the monitor's answer tells the delay which request
        // it answers.
        monitor.SetAnswer([&monitor, &stopAsked](const Bytes& request, int) {
            stopAsked = request[0] == 0xF4;
            return monitor.DefaultAnswer(request);
        });
        monitor.SetReplyDelays([&stopAsked, delayMs](int) { return stopAsked ? delayMs : 0; });
        ASSERT_EQ(fixture.m_frame.InterpretCommand("GO"), 0);
        ASSERT_TRUE(fixture.m_comm.IsRunning());
        const int halt = fixture.m_frame.InterpretCommand("HALT");
        EXPECT_TRUE(halt == 0 || halt == GrError::NoResponse) << halt;
        EXPECT_FALSE(fixture.m_comm.IsRunning());
        EXPECT_FALSE(TheGoCallback().IsBusy());
        const uint8_t* block = DModel::Registers().RawBlock();
        {
            std::lock_guard lock(monitor.Lock());
            EXPECT_EQ(Bytes(block, block + TestMonitor::kRegisterBlockSize), monitor.registers);
        }
        monitor.SetReplyDelays(nullptr);
        uint8_t value = 0;
        ASSERT_EQ(fixture.m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), 0);
        EXPECT_EQ(value, 0xA5);
    }
    monitor.Stop();
}

}  // namespace
