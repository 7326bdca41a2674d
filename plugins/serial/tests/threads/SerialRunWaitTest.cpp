// A run or step that must first wait for a quiet line (a reply is still owed) lets the window go on
// working meanwhile: the frame's messages are pumped, Halt ends the wait without sending anything,
// Cancel aborts it, and a request the window sends meanwhile is served.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DRunControl.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::TestMonitor;

constexpr int kTimeoutMs = 150;
constexpr int kStepMs = 25;
// The bound of a wait for a quiet line: three timeouts and a second.
constexpr uint64_t kBoundMs = 3 * kTimeoutMs + 1000;

// A window that counts how often the running work lets it draw, and acts at one of those times as
// its user would.
class PumpedUi : public HeadlessFrameUi {
public:
    PumpedUi() : HeadlessFrameUi([](const std::string&) {}, [](const std::string&) {}) {}

    void PumpMessages() override
    {
        ++pumps;
        HeadlessFrameUi::PumpMessages();
        if (pumps == actAt && act)
            act();
    }

    int pumps = 0;
    int actAt = 0;
    std::function<void()> act;
};

class ConsoleCallback : public DCommCallback {
public:
    std::string tty;
    void ShowTTY_Byte(char c) override
    {
        if (c != 0)
            tty += c;
    }
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm&) override { return 0; }
    void EndRun(int) override {}
};

class SerialRunWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_line.IsOpen()) << "no pseudo-terminal available";
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.WriteString("Target\\DComSerial", "Port", m_line.SlaveName());
        m_profile.WriteInteger("Target\\DComSerial", "Timeout msec", kTimeoutMs);
        m_port->awaited = [this] { return m_comm.AwaitsTheLine(); };
        m_monitor.UseClock(m_clock, kStepMs);
        m_monitor.Start();
        ASSERT_EQ(m_comm.Open(m_ui), 0);
        ASSERT_EQ(m_comm.GetTargetStatus(m_info), 0);  // the monitor talks while running and can stop
        {
            std::lock_guard lock(m_monitor.Lock());
            m_monitor.memory[0x125] = 0xA5;
        }
        // A port read that gets no reply: its reply stays owed, and the line must be quiet before
        // anything else goes out.
        m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
        uint8_t value = 0;
        ASSERT_EQ(m_comm.ReadPort(0x10, &value), GrError::NoResponse);
        m_monitor.SetAnswer(nullptr);
    }
    void TearDown() override
    {
        m_comm.Close();
        m_monitor.Stop();
        GrProfileStore::SetCurrent(nullptr);
    }

    platform::testing::PtyPair m_line;
    TestMonitor m_monitor{m_line};
    GrMemoryProfileStore m_profile;
    PumpedUi m_ui;
    CLibraryApp m_services;
    // Installs the window as the one that long operations pump.
    CMainFrame m_frame{m_ui, m_services, platform::TheSystemClock()};
    serial_test::LineClock m_clock;
    serial_test::SteppedPort* m_port = new serial_test::SteppedPort(m_monitor);  // owned by m_comm
    DSerialComm m_comm{kProcessor8051, m_clock, std::unique_ptr<platform::GrSerial>(m_port)};
    DTargetInfo m_info;
    ConsoleCallback m_callback;
};

TEST_F(SerialRunWaitTest, TheWindowWorksWhileARunWaitsForAQuietLine)
{
    struct Case {
        const char* name;
        bool noise;        // the line carries a byte every 100 ms: it never goes quiet by itself
        bool step;         // a step instead of a run
        std::function<void(DSerialComm&)> act;  // what the user does at the second pump
        int result;
        bool runGoesOut;
    };
    uint8_t readMeanwhile = 0;
    int readResult = 1;
    const Case cases[] = {
        // HALT of a target that can be stopped asks the interface to stop it, then ends the run.
        {"halt", true, false,
         [](DSerialComm& comm) {
             EXPECT_EQ(comm.StopTarget(), 0);
             comm.SetNotRunning();
         },
         GrError::HaltedBeforeStart, false},
        {"halt of a step", true, true,
         [](DSerialComm& comm) {
             EXPECT_EQ(comm.StopTarget(), 0);
             comm.SetNotRunning();
         },
         GrError::HaltedBeforeStart, false},
        // HALT of a target that cannot be stopped: the user says it stopped, and the run ends.
        {"halt answered as stopped", true, false, [](DSerialComm& comm) { comm.SetNotRunning(); },
         GrError::HaltedBeforeStart, false},
        {"cancel", true, false, [](DSerialComm&) { CLongOperation::RequestCancel(); }, GrError::Aborted, false},
        {"nothing: the line goes quiet", false, false, nullptr, 0, true},
        {"a read meanwhile", false, false,
         [&](DSerialComm& comm) { readResult = comm.ReadMemory(MappedAddress(0, 0x125), &readMeanwhile, 1); },
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.noise)
            m_monitor.SetNoise('.', 100);
        m_ui.pumps = 0;
        m_ui.actAt = 2;
        m_ui.act = c.act ? std::function<void()>([this, &c] { c.act(m_comm); }) : nullptr;
        m_callback.tty.clear();
        const int before = m_monitor.RequestCount();
        const uint64_t startMs = m_clock.TickMs();
        const int rc = c.step ? m_comm.StepOneInstruction(m_callback) : m_comm.RunTarget(m_callback);
        EXPECT_EQ(rc, c.result);
        // The window drew while the run waited.
        EXPECT_GE(m_ui.pumps, 2);
        EXPECT_EQ(m_comm.IsRunning(), c.runGoesOut);
        if (c.runGoesOut) {
            // After the fence (the owed reply never came), and the window's read with its own fence:
            // the run request comes last.
            const Bytes run{0xFA, 0x00, 0x06};
            int count = before + 1;
            for (; count < before + 12 && m_monitor.WaitForRequests(count); ++count) {
                if (m_monitor.Requests()[static_cast<size_t>(count - 1)] == run)
                    break;
            }
            ASSERT_LT(count, before + 12);
            EXPECT_GE(count, before + (c.act ? 3 : 2));
        } else {
            EXPECT_EQ(m_monitor.RequestCount(), before);
            // Ended by the user, long before the wait's bound.
            EXPECT_LT(m_clock.TickMs() - startMs, kBoundMs);
        }
        // The noise before the run was no console output of it.
        EXPECT_EQ(m_callback.tty, "");
        if (c.noise)
            m_monitor.SetNoise(0, 0);
        if (m_comm.IsRunning()) {
            EXPECT_EQ(m_comm.StopTarget(), 0);
            m_comm.SetNotRunning();
        }
        // A reply is owed again for the next case.
        m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
        uint8_t value = 0;
        ASSERT_EQ(m_comm.ReadPort(0x10, &value), GrError::NoResponse);
        m_monitor.SetAnswer(nullptr);
    }
    EXPECT_EQ(readResult, 0);
    EXPECT_EQ(readMeanwhile, 0xA5);
}

// A request that waits for a board that does not answer lets the window go on drawing, and Cancel
// ends the wait; the request after it is in step.
TEST_F(SerialRunWaitTest, ARequestWaitingForASilentBoardKeepsTheWindowDrawingAndCanBeCancelled)
{
    struct Case {
        const char* name;
        bool cancel;
        int result;
    };
    for (const Case& c : {Case{"left to fail", false, GrError::NoResponse}, Case{"cancelled", true, GrError::Aborted}}) {
        SCOPED_TRACE(c.name);
        m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
        m_ui.pumps = 0;
        m_ui.actAt = 2;
        m_ui.act = c.cancel ? std::function<void()>([] { CLongOperation::RequestCancel(); }) : nullptr;
        const int before = m_monitor.RequestCount();
        uint8_t value = 0;
        EXPECT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), c.result);
        EXPECT_GE(m_ui.pumps, 2);
        // Cancelled during the first attempt: no retry went out.
        if (c.cancel) {
            EXPECT_LE(m_monitor.RequestCount(), before + 2);  // the fence's Status, its read
        }
        m_ui.act = nullptr;
        m_monitor.SetAnswer(nullptr);
        ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), 0);
        EXPECT_EQ(value, 0xA5);
    }
}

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

// GO and HALT as the window issues them: GO waits for a quiet line, and the HALT the user gives
// meanwhile ends the wait; the run request never goes out, GO ends as at a stop, and the debugger is
// ready again.
TEST(SerialRunWaitFrame, HaltGivenWhileGoWaitsForAQuietLineEndsTheWait)
{
    platform::testing::PtyPair line;
    ASSERT_TRUE(line.IsOpen()) << "no pseudo-terminal available";
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    profile.WriteString("Target\\DComSerial", "Port", line.SlaveName());
    profile.WriteInteger("Target\\DComSerial", "Timeout msec", kTimeoutMs);
    TestMonitor monitor(line);
    serial_test::LineClock clock;
    monitor.UseClock(clock, kStepMs);
    monitor.Start();
    {
        auto registers = std::make_unique<MonitorRegs>();
        ASSERT_EQ(registers->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(kProcessor8051);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(registers));
    }
    PumpedUi ui;
    CLibraryApp services;
    CMainFrame frame{ui, services, platform::TheSystemClock()};
    auto* port = new serial_test::SteppedPort(monitor);
    DSerialComm comm(kProcessor8051, clock, std::unique_ptr<platform::GrSerial>(port));
    port->awaited = [&comm] { return comm.AwaitsTheLine(); };
    ASSERT_EQ(comm.Open(ui), 0);
    DModel::SetCommInterface(&comm);
    ASSERT_EQ(frame.InterpretCommand("VERSION"), 0);
    ASSERT_EQ(DModel::Registers().Read(true), 0);
    // A port read whose reply never comes: GO must wait for a quiet line.
    monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
    uint8_t value = 0;
    ASSERT_EQ(comm.ReadPort(0x10, &value), GrError::NoResponse);
    monitor.SetAnswer(nullptr);

    int halt = 1;
    // The port read's wait let the window draw too: counted afresh for GO.
    ui.pumps = 0;
    ui.actAt = 2;
    ui.act = [&] { halt = frame.InterpretCommand("HALT"); };
    const int before = monitor.RequestCount();
    EXPECT_EQ(frame.InterpretCommand("GO"), 0);
    EXPECT_EQ(halt, 0);
    EXPECT_FALSE(comm.IsRunning());
    EXPECT_FALSE(TheGoCallback().IsBusy());
    // Nothing went out: the run was called off before it was sent, and as the target never ran,
    // there was nothing to stop and no register to read again.
    EXPECT_EQ(monitor.RequestCount(), before);
    // The debugger is ready for the next command.
    ASSERT_EQ(comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), 0);

    DModel::SetCommInterface(nullptr);
    comm.Close();
    DModel::Kill();
    monitor.Stop();
    GrProfileStore::SetCurrent(nullptr);
}

// A board that cannot be stopped: HALT while GO waits for its line calls the run off without asking
// whether the board has stopped (it never started), sends nothing, and GO ends as at a stop.
TEST(SerialRunWaitFrame, HaltOfABoardWithoutStopWhileGoWaitsAsksNothing)
{
    platform::testing::PtyPair line;
    ASSERT_TRUE(line.IsOpen()) << "no pseudo-terminal available";
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    profile.WriteString("Target\\DComSerial", "Port", line.SlaveName());
    profile.WriteInteger("Target\\DComSerial", "Timeout msec", kTimeoutMs);
    TestMonitor monitor(line);
    {
        std::lock_guard lock(monitor.Lock());
        // No talking while running, so no stop request.
        monitor.status = TestMonitor::StatusRecord(4, 16, 0x30, {0, 0, 0, 0}, {0xA5}, "Mute Monitor");
    }
    serial_test::LineClock clock;
    monitor.UseClock(clock, kStepMs);
    monitor.Start();
    {
        auto registers = std::make_unique<MonitorRegs>();
        ASSERT_EQ(registers->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(kProcessor8051);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(registers));
    }
    PumpedUi ui;
    std::vector<std::string> questions;
    ui.SetQuestionSink([&](const std::string& text) { questions.push_back(text); });
    ui.SetAnswerYes(true);
    CLibraryApp services;
    CMainFrame frame{ui, services, platform::TheSystemClock()};
    auto* port = new serial_test::SteppedPort(monitor);
    DSerialComm comm(kProcessor8051, clock, std::unique_ptr<platform::GrSerial>(port));
    port->awaited = [&comm] { return comm.AwaitsTheLine(); };
    ASSERT_EQ(comm.Open(ui), 0);
    DModel::SetCommInterface(&comm);
    ASSERT_EQ(frame.InterpretCommand("VERSION"), 0);
    ASSERT_FALSE(comm.HasStop());
    ASSERT_EQ(DModel::Registers().Read(true), 0);
    monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
    uint8_t value = 0;
    ASSERT_EQ(comm.ReadPort(0x10, &value), GrError::NoResponse);
    monitor.SetAnswer(nullptr);

    int halt = 1;
    ui.pumps = 0;
    ui.actAt = 2;
    ui.act = [&] { halt = frame.InterpretCommand("HALT"); };
    const int before = monitor.RequestCount();
    EXPECT_EQ(frame.InterpretCommand("GO"), 0);
    EXPECT_EQ(halt, 0);
    EXPECT_TRUE(questions.empty()) << questions.front();
    EXPECT_FALSE(comm.IsRunning());
    EXPECT_FALSE(TheGoCallback().IsBusy());
    EXPECT_EQ(monitor.RequestCount(), before);

    DModel::SetCommInterface(nullptr);
    comm.Close();
    DModel::Kill();
    monitor.Stop();
    GrProfileStore::SetCurrent(nullptr);
}

}  // namespace
