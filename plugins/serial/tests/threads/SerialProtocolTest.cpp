// The serial protocol against a test monitor on the far side of a pseudo-terminal pair: the frames of
// every request, splitting of long transfers, retries, echo mode, runs and stop packets, and a monitor
// that misbehaves on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/tests/TestMonitor.h"

namespace {

using serial_test::Bytes;
using serial_test::Frame;
using serial_test::Join;
using serial_test::TestMonitor;

// The interface's timeout, on the line's clock: it passes in steps of kStepMs while the line is idle.
constexpr int kTimeoutMs = 150;
constexpr int kStepMs = 25;
constexpr int kRegisterBlockSize = TestMonitor::kRegisterBlockSize;

// What a run hands the interface: records what arrives on the user-interface thread.
class RecordingCallback : public DCommCallback {
public:
    std::string tty;
    int batches = 0;
    int stops = 0;
    std::vector<unsigned> runTimes;
    Bytes registersAtStop;
    int finishResult = 1;

    void ShowTTY_Byte(char c) override
    {
        if (c == 0)
            ++batches;
        else
            tty += c;
    }
    void ShowRunTime(unsigned milliseconds) override { runTimes.push_back(milliseconds); }
    int TargetStopped(DComm& comm) override
    {
        ++stops;
        registersAtStop.assign(kRegisterBlockSize, 0);
        finishResult = comm.FinishRunTarget(registersAtStop.data(), kRegisterBlockSize);
        return 0;
    }
    void EndRun(int) override {}
};

class SerialProtocolTest : public ::testing::Test {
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
    }
    void TearDown() override
    {
        m_comm.Close();
        m_monitor.Stop();
        GrProfileStore::SetCurrent(nullptr);
    }

    // Opens the interface and reads the status, as the debugger does before anything else.
    void OpenAndReadStatus()
    {
        ASSERT_EQ(m_comm.Open(m_ui), 0);
        ASSERT_EQ(m_comm.GetTargetStatus(m_info), 0);
    }
    // Runs the frame's posted messages until `done` holds; false after 60 s (a hang guard).
    template <typename Predicate>
    bool PumpUntil(Predicate done)
    {
        for (int i = 0; i < 6000; ++i) {
            m_ui.PumpPosted();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void SetMonitorStatus(const Bytes& record)
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.status = record;
    }
    // The bytes of a read from 0x100 on hold 0x80 + their offset, and the read after it, of 0x125,
    // gets its own byte: no reply of the earlier read answers it.
    void ExpectOwnBytesAndThenAnOwnReply(const Bytes& dumped)
    {
        for (size_t i = 0; i < dumped.size(); ++i)
            EXPECT_EQ(dumped[i], 0x80 + i) << "byte " << i;
        m_monitor.SetReplyDelays(nullptr);
        uint8_t value = 0;
        ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), 0);
        EXPECT_EQ(value, 0xA5);
    }
    std::string RetryText(int attempt, int error)
    {
        return "Retry " + std::to_string(attempt) + ": " + GrErrorMessage(error, "");
    }

    platform::testing::PtyPair m_line;
    TestMonitor m_monitor{m_line};
    GrMemoryProfileStore m_profile;
    std::vector<std::string> m_errorBoxes;
    HeadlessFrameUi m_ui{[](const std::string&) {}, [this](const std::string& text) { m_errorBoxes.push_back(text); }};
    CLibraryApp m_services;
    CMainFrame m_frame{m_ui, m_services, platform::TheSystemClock()};
    serial_test::LineClock m_clock;
    serial_test::SteppedPort* m_port = new serial_test::SteppedPort(m_monitor);  // owned by m_comm
    DSerialComm m_comm{kProcessor8051, m_clock, std::unique_ptr<platform::GrSerial>(m_port)};
    DTargetInfo m_info;
};

TEST_F(SerialProtocolTest, EveryRequestGoesOutInItsFrame)
{
    OpenAndReadStatus();
    const MappedAddress at0100(0, 0x0100);
    uint8_t buffer[4];
    const uint8_t twoBytes[] = {0xAA, 0x55};
    uint8_t registers[kRegisterBlockSize] = {};
    uint8_t value = 0;
    BreakPointTableEntry entry;
    entry.address = MappedAddress(0, 0x0200);
    entry.bytes[0] = 0xA5;
    const uint8_t custom[] = {1, 2};
    uint8_t reply[256];
    int replyLength = 0;
    RecordingCallback callback;
    Bytes initialRegisters;
    {
        std::lock_guard lock(m_monitor.Lock());
        initialRegisters = m_monitor.registers;  // read back, then written as read
    }

    struct Case {
        const char* name;
        std::function<int()> request;
        Bytes frame;
    };
    const Case cases[] = {
        {"status", [&] { return m_comm.GetTargetStatus(m_info); }, {0xFF, 0x00, 0x01}},
        {"read 4 bytes at 1234",
         [&] { return m_comm.ReadMemory(MappedAddress(0, 0x1234), buffer, 4); },
         {0xFE, 0x04, 0x00, 0x34, 0x12, 0x04, 0xB4}},
        {"write 2 bytes at 0100", [&] { return m_comm.WriteMemory(at0100, twoBytes, 2); },
         {0xFD, 0x05, 0x00, 0x00, 0x01, 0xAA, 0x55, 0xFE}},
        {"read registers", [&] { return m_comm.ReadRegisters(registers, kRegisterBlockSize); }, {0xFC, 0x00, 0x04}},
        {"write registers", [&] { return m_comm.WriteRegisters(registers, kRegisterBlockSize); },
         Frame(0xFB, initialRegisters)},
        {"set target bytes", [&] { return m_comm.SetBreakpoints(&entry, 1, true) == 1 ? 0 : -1; },
         {0xF9, 0x04, 0x00, 0x00, 0x02, 0xA5, 0x5C}},
        {"read port 90", [&] { return m_comm.ReadPort(0x90, &value); }, {0xF8, 0x02, 0x90, 0x00, 0x76}},
        {"write port 90", [&] { return m_comm.WritePort(0x90, 0x5A); }, {0xF7, 0x03, 0x90, 0x00, 0x5A, 0x1C}},
        {"custom", [&] { return m_comm.SendCustom(0xF3, custom, 2, reply, replyLength) == GrError::NotSupported ? 0 : -1; },
         {0xF3, 0x02, 0x01, 0x02, 0x08}},
        {"reset", [&] { return m_comm.ResetTarget(m_frame); }, {0xF6, 0x00, 0x0A}},
        {"step", [&] { return m_comm.StepOneInstruction(callback); }, {0xF5, 0x00, 0x0B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_monitor.RequestCount();
        EXPECT_EQ(c.request(), 0);
        ASSERT_TRUE(m_monitor.WaitForRequests(before + 1));
        EXPECT_EQ(m_monitor.Requests()[static_cast<size_t>(before)], c.frame);
    }
    // The step ends with its stop packet, whose registers the callback gets.
    ASSERT_TRUE(PumpUntil([&] { return callback.stops == 1; }));
    EXPECT_EQ(callback.finishResult, 0);
    {
        std::lock_guard lock(m_monitor.Lock());
        EXPECT_EQ(callback.registersAtStop, m_monitor.registers);
    }
    EXPECT_FALSE(m_comm.IsRunning());

    // Run, then stop: run and stop frames, and the stop packet ends the run.
    const int before = m_monitor.RequestCount();
    ASSERT_EQ(m_comm.RunTarget(callback), 0);
    EXPECT_TRUE(m_comm.IsRunning());
    ASSERT_TRUE(m_monitor.WaitForRequests(before + 1));
    EXPECT_EQ(m_monitor.Requests()[static_cast<size_t>(before)], (Bytes{0xFA, 0x00, 0x06}));
    EXPECT_EQ(m_comm.StopTarget(), 0);
    EXPECT_EQ(m_monitor.Requests()[static_cast<size_t>(before + 1)], (Bytes{0xF4, 0x00, 0x0C}));
    ASSERT_TRUE(PumpUntil([&] { return callback.stops == 2; }));
    EXPECT_FALSE(m_comm.IsRunning());
    EXPECT_EQ(callback.finishResult, 0);
}

TEST_F(SerialProtocolTest, StatusRecordFillsTheTargetDescription)
{
    Bytes record = TestMonitor::StatusRecord(4, 32, 0xF0, {0x00, 0x80, 0xFF, 0xFF}, {0xA5, 0x01}, "Board");
    record.insert(record.end(), {0x02, 0x12, 0x34});  // call address: page 2, 0x3412 low byte first
    SetMonitorStatus(record);
    OpenAndReadStatus();
    EXPECT_EQ(m_info.ProcessorType(), 4);
    EXPECT_EQ(m_info.TargetBufferSize(), 32);
    EXPECT_EQ(m_info.MappedLow(), 0x8000u);
    EXPECT_EQ(m_info.MappedHigh(), 0xFFFFu);
    ASSERT_EQ(m_info.BreakLength(), 2);
    EXPECT_EQ(m_info.BreakBytes()[0], 0xA5);
    EXPECT_EQ(m_info.BreakBytes()[1], 0x01);
    EXPECT_EQ(m_info.TargetName(),
              "Board\n- Can communicate while target is running\n- Has Reset message\n- Has SingleStep message");
    EXPECT_EQ(m_info.CallAddress().Address(), 0x3412u);
    EXPECT_TRUE(m_comm.HasCall());
    EXPECT_TRUE(m_comm.HasStop());
    EXPECT_TRUE(m_comm.HasReset());
    EXPECT_TRUE(m_comm.HasTalkWhileRunning());
}

TEST_F(SerialProtocolTest, WindowWordsAreReadLowByteFirstUnlessTheyReadHighByteFirst)
{
    struct Case {
        const char* name;
        Bytes window;
        uint32_t low;
        uint32_t high;
    };
    const Case cases[] = {
        {"low byte first", {0x00, 0x80, 0xFF, 0xFF}, 0x8000, 0xFFFF},
        {"high byte first", {0x80, 0x00, 0xFF, 0xFF}, 0x8000, 0xFFFF},
        {"no window", {0x00, 0x00, 0x00, 0x00}, 0, 0},
        {"window inside the first page", {0x00, 0x10, 0xFF, 0x1F}, 0x1000, 0x1FFF},
    };
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMonitorStatus(TestMonitor::StatusRecord(4, 16, 0, c.window, {0xA5}, "W"));
        ASSERT_EQ(m_comm.GetTargetStatus(m_info), 0);
        EXPECT_EQ(m_info.MappedLow(), c.low);
        EXPECT_EQ(m_info.MappedHigh(), c.high);
    }
}

TEST_F(SerialProtocolTest, RefusesAStatusRecordThatCannotBeTrue)
{
    const Bytes window = {0, 0, 0, 0};
    Bytes tooShortForBreakBytes = {4, 16, 0, 0, 0, 0, 0, 4, 0xA5, 0xA5, 0xA5};  // claims 4 bytes, holds 3
    Bytes callAddressCut = TestMonitor::StatusRecord(4, 16, 0x80, window, {0xA5}, "X");
    callAddressCut.insert(callAddressCut.end(), {0x00, 0x12});  // page and one byte of three
    struct Case {
        const char* name;
        Bytes record;
        int result;
    };
    const Case cases[] = {
        {"good record", TestMonitor::StatusRecord(4, 16, 0, window, {0xA5}, "X"), 0},
        {"breakpoint length 0", TestMonitor::StatusRecord(4, 16, 0, window, {}, "Name"), GrError::BadResponse},
        {"breakpoint length 5", TestMonitor::StatusRecord(4, 16, 0, window, {1, 2, 3, 4, 5}, "X"),
         GrError::BadResponse},
        {"breakpoint length 4", TestMonitor::StatusRecord(4, 16, 0, window, {1, 2, 3, 4}, "X"), 0},
        {"record shorter than its breakpoint bytes", tooShortForBreakBytes, GrError::BadResponse},
        {"record of 10 bytes", {4, 16, 0, 0, 0, 0, 0, 1, 0xA5, 0}, GrError::BadResponse},
        {"buffer size 10", TestMonitor::StatusRecord(4, 10, 0, window, {0xA5}, "X"), GrError::BadResponse},
        {"call address cut short", callAddressCut, GrError::BadResponse},
    };
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMonitorStatus(c.record);
        EXPECT_EQ(m_comm.GetTargetStatus(m_info), c.result);
    }
}

TEST_F(SerialProtocolTest, LongTransfersGoInPiecesOfTheTargetBuffer)
{
    OpenAndReadStatus();  // a 16-byte target buffer
    Bytes written(40);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<uint8_t>(0x40 + i);
    const int before = m_monitor.RequestCount();
    ASSERT_EQ(m_comm.WriteMemory(MappedAddress(0, 0x2000), written.data(), 40), 0);
    Bytes readBack(40);
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x2000), readBack.data(), 40), 0);
    EXPECT_EQ(readBack, written);

    std::vector<int> dataLengths;
    const std::vector<Bytes> requests = m_monitor.Requests();
    for (size_t i = static_cast<size_t>(before); i < requests.size(); ++i)
        dataLengths.push_back(requests[i][0] == 0xFD ? requests[i][1] - 3 : requests[i][5]);
    EXPECT_EQ(dataLengths, (std::vector<int>{13, 13, 13, 1, 16, 16, 8}));
    // Each write piece names its own address, low byte first.
    EXPECT_EQ(requests[static_cast<size_t>(before + 1)][3], 0x0D);
    EXPECT_EQ(requests[static_cast<size_t>(before + 1)][4], 0x20);
}

TEST_F(SerialProtocolTest, PacketLengthsNeverReachFEOrFF)
{
    SetMonitorStatus(TestMonitor::StatusRecord(4, 255, 0, {0, 0, 0, 0}, {0xA5}, "Big buffer"));
    OpenAndReadStatus();
    Bytes written(600, 0x3C);
    const int before = m_monitor.RequestCount();
    ASSERT_EQ(m_comm.WriteMemory(MappedAddress(0, 0x1000), written.data(), 600), 0);
    Bytes readBack(600);
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x1000), readBack.data(), 600), 0);
    EXPECT_EQ(readBack, written);
    const std::vector<Bytes> requests = m_monitor.Requests();
    for (size_t i = static_cast<size_t>(before); i < requests.size(); ++i) {
        EXPECT_LE(requests[i][1], 0xFD);
        if (requests[i][0] == 0xFE) {
            EXPECT_LE(requests[i][5], 0xFD);  // the reply's length
        }
    }
}

TEST_F(SerialProtocolTest, ABadChecksumIsRetriedWithTheRetryText)
{
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    m_monitor.SetAnswer([this](const Bytes& request, int number) {
        Bytes answer = m_monitor.DefaultAnswer(request);
        if (number == 0)
            answer.back() ^= 0x01;
        return answer;
    });
    EXPECT_EQ(m_comm.GetTargetStatus(m_info), 0);
    EXPECT_EQ(m_monitor.RequestCount(), 2);
    EXPECT_EQ(m_ui.StatusText(), RetryText(1, GrError::BadResponse));
}

TEST_F(SerialProtocolTest, SilenceIsRetriedThreeTimesThenReported)
{
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
    EXPECT_EQ(m_comm.GetTargetStatus(m_info), GrError::NoResponse);
    EXPECT_EQ(m_monitor.RequestCount(), 4);
    EXPECT_EQ(m_ui.StatusText(), RetryText(3, GrError::NoResponse));
}

TEST_F(SerialProtocolTest, AnswersThatEndARequestAtOnce)
{
    struct Case {
        const char* name;
        Bytes answer;
        int result;
    };
    const Case cases[] = {
        {"not supported", {0xF0, 0x00, 0x10}, GrError::NotSupported},
        {"reply of another command", Frame(0xFC, {1, 2}), GrError::BadResponse},
        {"stop packet while stopped", Frame(0xFA, Bytes(19, 0)), GrError::BadResponse},
    };
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = m_monitor.RequestCount();
        m_monitor.SetAnswer([&c](const Bytes&, int) { return c.answer; });
        EXPECT_EQ(m_comm.GetTargetStatus(m_info), c.result);
        EXPECT_EQ(m_monitor.RequestCount(), before + 1);  // no retry
    }
}

TEST_F(SerialProtocolTest, ALateReplyIsNeverTakenForALaterRequest)
{
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x100] = 0x11;
        m_monitor.memory[0x200] = 0x22;
    }
    // The monitor is slow: the first read gets no answer in time at any attempt.
    m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
    uint8_t value = 0;
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x100), &value, 1), GrError::NoResponse);
    // Its replies come after all; then the monitor answers again.
    for (int i = 0; i < 4; ++i)
        m_monitor.Write(Frame(0xFE, {0x11}));
    m_monitor.SetAnswer(nullptr);
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x200), &value, 1), 0);
    EXPECT_EQ(value, 0x22);
}

// A monitor whose replies come after the timeout, while the interface may already have asked again:
// a reply is never taken for a request it does not answer. A read of two pieces (16 bytes each)
// either fails or returns every byte where it belongs, never the first piece's bytes in the second.
TEST_F(SerialProtocolTest, RepliesAfterTheTimeoutAreNeverTakenForALaterRequest)
{
    struct Case {
        const char* name;
        TestMonitor::Delay delay;   // by request number, counted from the first read
        bool recovers;              // the read must succeed (else it must fail with no response)
        int lastRetry;              // the retry the status bar shows last
    };
    const Case cases[] = {
        // The first retry takes the first attempt's reply; the second piece's fence drops the rest.
        {"every reply 1.5 timeouts after its request", [](int) { return kTimeoutMs * 3 / 2; }, true, 1},
        {"every reply 1.9 timeouts after its request", [](int) { return kTimeoutMs * 19 / 10; }, false, 3},
        {"the first reply late, then prompt", [](int number) { return number == 0 ? kTimeoutMs * 3 / 2 : 0; }, true, 1},
        {"the second piece's first reply late", [](int number) { return number == 1 ? kTimeoutMs * 3 / 2 : 0; },
         true, 1},
        {"two late replies, the second one while the next piece waits",
         [](int number) { return number == 0 ? kTimeoutMs * 3 / 2 : number == 1 ? kTimeoutMs * 6 / 5 : 0; }, true, 1},
    };
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 0x30; ++i)
            m_monitor.memory[static_cast<size_t>(0x100 + i)] = static_cast<uint8_t>(0x80 + i);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = m_monitor.RequestCount();
        m_monitor.SetReplyDelays([&c, first](int number) { return c.delay(number - first); });
        Bytes dumped(0x20, 0);
        const int rc = m_comm.ReadMemory(MappedAddress(0, 0x100), dumped.data(), 0x20);
        EXPECT_EQ(rc, c.recovers ? 0 : GrError::NoResponse);
        EXPECT_EQ(m_ui.StatusText(), RetryText(c.lastRetry, GrError::NoResponse));
        // The monitor answers promptly again: the next request gets its own reply, not a late one.
        ExpectOwnBytesAndThenAnOwnReply(rc == 0 ? dumped : Bytes{});
    }
}

// A monitor that handles requests one after another and answers the first read late: the retries
// sent meanwhile wait on the line, and each gets its own reply once the monitor catches up. Every
// read returns its own bytes or fails with an error; none returns another request's bytes.
TEST_F(SerialProtocolTest, AMonitorAnsweringOneRequestAtATimeNeverShiftsAReply)
{
    struct Case {
        const char* name;
        int firstDelayMs;          // the delay of the first read's first reply; the others come at once
        bool firstReadRecovers;    // the first read must succeed (else it must fail with no response)
    };
    const Case cases[] = {
        {"2.5 timeouts late", kTimeoutMs * 5 / 2, true},
        // Later than the read's four attempts: it fails.
        {"4.5 timeouts late", kTimeoutMs * 9 / 2, false},
        {"8.5 timeouts late: after the last retry", kTimeoutMs * 17 / 2, false},
    };
    OpenAndReadStatus();
    m_monitor.SetOneAtATime(true);
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 0x40; ++i)
            m_monitor.memory[static_cast<size_t>(0x100 + i)] = static_cast<uint8_t>(0x80 + i);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = m_monitor.RequestCount();
        m_monitor.SetReplyDelays([&c, first](int number) { return number == first ? c.firstDelayMs : 0; });
        // Two pieces of 16 bytes, then single bytes elsewhere.
        Bytes dumped(0x20, 0);
        const int rc = m_comm.ReadMemory(MappedAddress(0, 0x100), dumped.data(), 0x20);
        EXPECT_EQ(rc, c.firstReadRecovers ? 0 : GrError::NoResponse);
        for (int i = 0; rc == 0 && i < 0x20; ++i)
            EXPECT_EQ(dumped[static_cast<size_t>(i)], 0x80 + i) << "byte " << i;
        // The replies still owed to the first read come before the next one's fence is answered: it
        // gets its own byte, or fails when the fence's reply is later than the fence's retries.
        uint8_t value = 0;
        const int next = m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1);
        if (next == 0) {
            EXPECT_EQ(value, 0xA5);
        } else {
            EXPECT_EQ(next, GrError::NoResponse);
        }
        ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x136), &value, 1), 0);
        EXPECT_EQ(value, 0xB6);
    }
}

// After a request that got no reply, the next request's fence is answered right behind something
// else: a late reply with other bytes, its own reply, a garbled packet. The fence drops it all, and
// the request gets its own reply; so does the request after it.
TEST_F(SerialProtocolTest, WhatComesBeforeTheFencesReplyNeverAnswersTheRequest)
{
    struct Case {
        const char* name;
        Bytes before;   // what the line carries just before the reply to the second request's fence
        int result;
    };
    const Case cases[] = {
        {"a late reply of an earlier read", Frame(0xFE, {0x11}), 0},
        {"its own reply twice", Frame(0xFE, {0x22}), 0},
        {"a garbled packet", Bytes{0xFE, 0x01, 0x11, 0x00}, 0},
    };
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x200] = 0x22;
        m_monitor.memory[0x300] = 0x33;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A port read has no retries: one unanswered attempt.
        m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
        uint8_t value = 0;
        ASSERT_EQ(m_comm.ReadPort(0x10, &value), GrError::NoResponse);
        const int second = m_monitor.RequestCount();
        m_monitor.SetAnswer([this, &c, second](const Bytes& request, int number) {
            const Bytes own = m_monitor.DefaultAnswer(request);
            return number == second ? Join(c.before, own) : own;
        });
        value = 0;
        EXPECT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x200), &value, 1), c.result);
        if (c.result == 0) {
            EXPECT_EQ(value, 0x22);
        }
        m_monitor.SetAnswer(nullptr);
        ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x300), &value, 1), 0);
        EXPECT_EQ(value, 0x33);
    }
}

TEST_F(SerialProtocolTest, EchoModeSendsByteByByteAndWaitsForEachEcho)
{
    m_profile.WriteInteger("Target\\DComSerial", "Wait For Echo", 1);
    m_monitor.SetEcho(true);
    OpenAndReadStatus();
    EXPECT_EQ(m_info.TargetName(), "Test Monitor\n- Can communicate while target is running\n- Has Reset message\n- Has SingleStep message");
    uint8_t bytes[4] = {};
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x1234] = 0x77;
    }
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x1234), bytes, 4), 0);
    EXPECT_EQ(bytes[0], 0x77);
    EXPECT_EQ(m_monitor.Requests().back(), (Bytes{0xFE, 0x04, 0x00, 0x34, 0x12, 0x04, 0xB4}));
}

TEST_F(SerialProtocolTest, EchoModeWithoutEchoIsNoResponse)
{
    m_profile.WriteInteger("Target\\DComSerial", "Wait For Echo", 1);
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    EXPECT_EQ(m_comm.GetTargetStatus(m_info), GrError::NoResponse);
}

TEST_F(SerialProtocolTest, ConsoleOutputReachesTheRunAndIsDroppedWhileStopped)
{
    OpenAndReadStatus();
    // While stopped: dropped.
    m_monitor.Write({'x', 'y'});
    uint8_t value = 0;
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0), &value, 1), 0);
    RecordingCallback callback;
    const int before = m_monitor.RequestCount();
    ASSERT_EQ(m_comm.RunTarget(callback), 0);
    ASSERT_TRUE(m_monitor.WaitForRequests(before + 1));
    // A prompt without a line end shows as soon as it arrives.
    m_monitor.Write({'A', 'o', 'k', '\r', '\n', '>', ' '});
    ASSERT_TRUE(PumpUntil([&] { return callback.tty == "Aok\r\n> "; })) << callback.tty;
    EXPECT_GE(callback.batches, 1);
    // A key typed while running goes to the target unframed.
    EXPECT_EQ(m_comm.SendKeyHit('k'), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_monitor.Keys() == Bytes{'k'}; }));
    // The run reports its time while the line is quiet.
    ASSERT_TRUE(PumpUntil([&] { return !callback.runTimes.empty(); }));
    m_monitor.Write(m_monitor.StopPacket(0xFA));
    ASSERT_TRUE(PumpUntil([&] { return callback.stops == 1; }));
    EXPECT_EQ(callback.finishResult, 0);
    EXPECT_FALSE(m_comm.IsRunning());
    EXPECT_EQ(callback.tty, "Aok\r\n> ");
}

TEST_F(SerialProtocolTest, AStopDuringARequestWhileRunningIsReportedAfterIt)
{
    OpenAndReadStatus();  // the monitor talks while running
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x300] = 0x33;
    }
    RecordingCallback callback;
    ASSERT_EQ(m_comm.RunTarget(callback), 0);
    // The target stops just as a read is answered: the stop packet comes first.
    m_monitor.SetAnswer([this](const Bytes& request, int) {
        return Join(serial_test::Frame(0xFA, m_monitor.registers), m_monitor.DefaultAnswer(request));
    });
    uint8_t value = 0;
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x300), &value, 1), 0);
    EXPECT_EQ(value, 0x33);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops == 1; }));
    EXPECT_EQ(callback.finishResult, 0);
    EXPECT_FALSE(m_comm.IsRunning());
}

TEST_F(SerialProtocolTest, AStopRequestAnsweredByTheStopPacketSucceeds)
{
    OpenAndReadStatus();
    RecordingCallback callback;
    struct Case {
        const char* name;
        bool replyAfterStopPacket;
    };
    for (const Case& c : {Case{"stop packet, then the reply", true}, Case{"stop packet only", false}}) {
        SCOPED_TRACE(c.name);
        callback.stops = 0;
        m_monitor.SetAnswer(nullptr);
        ASSERT_EQ(m_comm.RunTarget(callback), 0);
        m_monitor.SetAnswer([this, &c](const Bytes& request, int) {
            if (request[0] != 0xF4)
                return m_monitor.DefaultAnswer(request);
            const Bytes stop = serial_test::Frame(0xFA, m_monitor.registers);
            return c.replyAfterStopPacket ? Join(stop, serial_test::Frame(0xF4, {})) : stop;
        });
        EXPECT_EQ(m_comm.StopTarget(), 0);
        ASSERT_TRUE(PumpUntil([&] { return callback.stops == 1; }));
        EXPECT_FALSE(m_comm.IsRunning());
        // The next request is answered by its own reply.
        uint8_t value = 0;
        EXPECT_EQ(m_comm.ReadMemory(MappedAddress(0, 0), &value, 1), 0);
    }
}

TEST_F(SerialProtocolTest, RequestsOfAClosedInterfaceAreRefused)
{
    uint8_t value = 0;
    EXPECT_EQ(m_comm.ReadMemory(MappedAddress(0, 0), &value, 1), GrError::CannotInitComms);
    EXPECT_EQ(m_comm.GetTargetStatus(m_info), GrError::CannotInitComms);
    OpenAndReadStatus();
    m_comm.Close();
    EXPECT_EQ(m_comm.ReadMemory(MappedAddress(0, 0), &value, 1), GrError::CannotInitComms);
    EXPECT_EQ(m_monitor.RequestCount(), 1);
}

TEST_F(SerialProtocolTest, PortRequestsFallBackToMemoryWhenTheTargetHasNoPorts)
{
    OpenAndReadStatus();
    m_monitor.SetAnswer([this](const Bytes& request, int) {
        return request[0] == 0xF8 || request[0] == 0xF7 ? Frame(0xF0, {}) : m_monitor.DefaultAnswer(request);
    });
    ASSERT_EQ(m_comm.WritePort(0x90, 0x5A), 0);
    uint8_t value = 0;
    ASSERT_EQ(m_comm.ReadPort(0x90, &value), 0);
    EXPECT_EQ(value, 0x5A);
    std::lock_guard lock(m_monitor.Lock());
    EXPECT_EQ(m_monitor.memory[0x90], 0x5A);
}

}  // namespace

namespace {

std::string HexBytes(const Bytes& bytes)
{
    std::string text;
    char hex[8];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    return text;
}

TEST_F(SerialProtocolTest, TrafficDisplayShowsBothDirections)
{
    SetMonitorStatus(TestMonitor::StatusRecord(4, 16, 0, {0, 0, 0, 0}, {0xA5}, "T"));
    ASSERT_EQ(m_comm.Open(m_ui), 0);
    m_comm.SetShow(true);
    ASSERT_EQ(m_comm.GetTargetStatus(m_info), 0);
    ASSERT_NE(m_comm.TrafficLog(), nullptr);
    Bytes reply;
    {
        std::lock_guard lock(m_monitor.Lock());
        reply = Frame(0xFF, m_monitor.status);
    }
    EXPECT_EQ(m_comm.TrafficLog()->Text(), "\r\nTx:  FF 00 01\r\nRx: " + HexBytes(reply));
}

}  // namespace

namespace {

TEST_F(SerialProtocolTest, BreakpointBytesGoInBatchesAndComeBackAsTheBytesFound)
{
    OpenAndReadStatus();  // 16-byte buffer, 1-byte breakpoint: 4 entries per request
    std::vector<BreakPointTableEntry> entries(6);
    {
        std::lock_guard lock(m_monitor.Lock());
        for (size_t i = 0; i < entries.size(); ++i)
            m_monitor.memory[0x400 + i * 0x10] = static_cast<uint8_t>(0xC0 + i);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].address = MappedAddress(0, static_cast<uint32_t>(0x400 + i * 0x10));
        entries[i].bytes[0] = 0xA5;
    }
    const int before = m_monitor.RequestCount();
    ASSERT_EQ(m_comm.SetBreakpoints(entries.data(), 6, true), 6);
    EXPECT_EQ(m_monitor.RequestCount(), before + 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].bytes[0], 0xC0 + i);  // kept for the removal
        std::lock_guard lock(m_monitor.Lock());
        EXPECT_EQ(m_monitor.memory[0x400 + i * 0x10], 0xA5);
    }
    // Removal writes the saved bytes back; a target that answers for fewer entries stops the work there.
    m_monitor.SetAnswer([this](const Bytes& request, int) {
        Bytes answer = m_monitor.DefaultAnswer(request);
        if (request[0] == 0xF9 && request[1] == 16)
            answer = Frame(0xF9, Bytes(answer.begin() + 2, answer.begin() + 4));  // two of four
        return answer;
    });
    EXPECT_EQ(m_comm.SetBreakpoints(entries.data(), 6, false), 2);
    std::lock_guard lock(m_monitor.Lock());
    EXPECT_EQ(m_monitor.memory[0x400], 0xC0);
    EXPECT_EQ(m_monitor.memory[0x410], 0xC1);
}

TEST_F(SerialProtocolTest, CustomRequestsCarryTheCallersBytesBothWays)
{
    OpenAndReadStatus();
    m_monitor.SetAnswer([](const Bytes& request, int) {
        Bytes data(request.begin() + 2, request.end() - 1);
        std::reverse(data.begin(), data.end());
        return Frame(request[0], data);
    });
    const uint8_t output[] = {1, 2, 3};
    uint8_t reply[256] = {};
    int replyLength = -1;
    ASSERT_EQ(m_comm.SendCustom(0xF2, output, 3, reply, replyLength), 0);
    EXPECT_EQ(Bytes(reply, reply + replyLength), (Bytes{3, 2, 1}));
    const Bytes tooLong(17, 0);
    EXPECT_EQ(m_comm.SendCustom(0xF2, tooLong.data(), 17, reply, replyLength), GrError::ValueTooLarge);
}

}  // namespace

namespace {

// A read of two pieces against a monitor whose first piece's replies both come late: the first
// reply after the retry went out, so that it is taken, and the retry's own reply more than a
// timeout after that, while the second piece waits for its reply. That reply answers the first
// piece: the second piece gets its own bytes, never the first piece's.
TEST_F(SerialProtocolTest, ARetrysReplyLongAfterATakenLateReplyNeverAnswersTheNextPiece)
{
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 0x30; ++i)
            m_monitor.memory[static_cast<size_t>(0x100 + i)] = static_cast<uint8_t>(0x80 + i);
    }
    const int first = m_monitor.RequestCount();
    m_monitor.SetReplyDelays([first](int number) {
        switch (number - first) {
        case 0: return kTimeoutMs * 5 / 2;  // taken by the retry
        case 1: return kTimeoutMs * 2;      // a whole timeout after that one
        case 2: return kTimeoutMs * 2 / 3;  // the second piece's own, within its timeout
        default: return 0;
        }
    });
    Bytes dumped(0x20, 0);
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x100), dumped.data(), 0x20), 0);
    ExpectOwnBytesAndThenAnOwnReply(dumped);
}

// A line that carries a byte every 100 ms never goes quiet. A request after an owed reply needs no
// quiet line: the fence's Status reply puts it in step, and it gets its own reply. A run, which must
// wait for a quiet line while a reply is owed, fails after a bound with its own error instead of
// waiting for ever, and sends nothing. Once the noise ends, the run goes out.
TEST_F(SerialProtocolTest, NoiseOnTheLineEndsTheRunsWaitForQuietWithAnError)
{
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x125] = 0xA5;
    }
    const auto oweAReply = [this] {
        m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
        uint8_t value = 0;
        ASSERT_EQ(m_comm.ReadPort(0x10, &value), GrError::NoResponse);  // its reply is owed
        m_monitor.SetAnswer(nullptr);
    };
    oweAReply();
    m_monitor.SetNoise('.', 100);
    uint8_t value = 0;
    ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1), 0);
    EXPECT_EQ(value, 0xA5);
    oweAReply();
    const int before = m_monitor.RequestCount();
    RecordingCallback callback;
    EXPECT_EQ(m_comm.RunTarget(callback), GrError::LineNeverQuiet);
    EXPECT_FALSE(m_comm.IsRunning());
    EXPECT_EQ(m_monitor.RequestCount(), before);
    m_monitor.SetNoise(0, 0);
    ASSERT_EQ(m_comm.RunTarget(callback), 0);
    ASSERT_TRUE(m_monitor.WaitForRequests(before + 2));  // the fence, then the run
    EXPECT_EQ(m_monitor.Requests().back(), (Bytes{0xFA, 0x00, 0x06}));
    EXPECT_EQ(m_comm.StopTarget(), 0);
    m_comm.SetNotRunning();
}

}  // namespace

namespace {

// A monitor that answers every request correctly but some replies long after the timeout, on the
// line's clock. A read of two pieces (0x100 and 0x110) never shows one piece's bytes at the other:
// when the wait for the replies still owed passes its bound, the read fails with the timeout error
// (whose message suggests a longer timeout) and the next request gets its own reply.
TEST_F(SerialProtocolTest, ASlowMonitorNeverMovesBytesToAnotherAddress)
{
    struct Case {
        const char* name;
        TestMonitor::Delay delay;  // by request number, counted from the read's first request
        bool mustFail;             // the read fails with the timeout error (else it may also succeed)
    };
    // The bound of the wait for owed replies: three timeouts and a second.
    constexpr int kBoundMs = 3 * kTimeoutMs + 1000;
    const Case cases[] = {
        // The first reply is taken by the retry; the retry's own comes after the bound, right when
        // the second piece waits for its reply.
        {"the retry's reply after the bound",
         [](int number) {
             return number == 0 ? kTimeoutMs * 5 / 2 : number == 1 ? kBoundMs + kTimeoutMs : 0;
         },
         true},
        {"every reply 4 timeouts late", [](int) { return kTimeoutMs * 4; }, false},
        {"every reply 2.5 timeouts late", [](int) { return kTimeoutMs * 5 / 2; }, false},
        {"every reply 6 timeouts late", [](int) { return kTimeoutMs * 6; }, false},
    };
    OpenAndReadStatus();
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 0x30; ++i)
            m_monitor.memory[static_cast<size_t>(0x100 + i)] = static_cast<uint8_t>(0x80 + i);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = m_monitor.RequestCount();
        m_monitor.SetReplyDelays([&c, first](int number) { return c.delay(number - first); });
        Bytes dumped(0x20, 0);
        const int rc = m_comm.ReadMemory(MappedAddress(0, 0x100), dumped.data(), 0x20);
        if (c.mustFail) {
            EXPECT_EQ(rc, GrError::NoResponse);
        } else {
            EXPECT_TRUE(rc == 0 || rc == GrError::NoResponse) << rc;
        }
        // Each byte is its own address's, or was never read.
        for (size_t i = 0; i < dumped.size(); ++i) {
            if (rc == 0 || dumped[i] != 0) {
                EXPECT_EQ(dumped[i], 0x80 + i) << "byte " << i;
            }
        }
        // A reply still on its way after that may reach the next request, which then gets its own
        // byte or fails; it never takes another address's byte. The request after it is in step.
        m_monitor.SetReplyDelays(nullptr);
        uint8_t value = 0;
        const int next = m_comm.ReadMemory(MappedAddress(0, 0x125), &value, 1);
        if (next == 0) {
            EXPECT_EQ(value, 0xA5);
        } else {
            EXPECT_TRUE(next == GrError::BadResponse || next == GrError::NoResponse) << next;
        }
        ASSERT_EQ(m_comm.ReadMemory(MappedAddress(0, 0x126), &value, 1), 0);
        EXPECT_EQ(value, 0xA6);
    }
    EXPECT_NE(GrErrorMessage(GrError::NoResponse, "").find("longer timeout"), std::string::npos);
}

}  // namespace
