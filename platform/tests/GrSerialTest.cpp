/*
 * Checks GrSerial against a pseudo-terminal: the port opens the slave end by name while the test
 * plays the device on the master end, and bytes pass in both directions. The GrSerialOverPty
 * fixture owns the pair, and its tests are skipped where no pair can be opened. Timeouts are
 * checked with TestClock, which moves only on request, so a receive on another thread can be held
 * one millisecond short of its limit. The last two tests need no terminal: they cover a port that
 * was never opened and names that are no serial device.
 */
#include "platform/GrSerial.h"

#include "platform/tests/PtyPair.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

#include "platform/Clock.h"

namespace platform {
namespace {

using testing::AllByteValues;
using testing::PtyPair;

// A clock that moves only when the test moves it. It counts how often it was read, so that a test
// knows when a receive on another thread has taken its start time.
class TestClock : public Clock {
public:
    std::uint64_t TickMs() override
    {
        // The count and the time are handled under one lock, so a thread woken by this read knows
        // that the reader got the time from before any later Advance.
        std::lock_guard lock(m_lock);
        ++m_reads;
        m_read.notify_all();
        return m_nowMs;
    }
    // Returns at once and moves the clock instead, so code that sleeps on this clock sees the time
    // pass without a real delay.
    void SleepMs(std::uint32_t delayMs) override { Advance(delayMs); }
    void Advance(std::uint64_t ms)
    {
        std::lock_guard lock(m_lock);
        m_nowMs += ms;
    }
    std::uint64_t Reads()
    {
        std::lock_guard lock(m_lock);
        return m_reads;
    }
    // False after 60 s: a hang guard.
    bool WaitForReads(std::uint64_t count)
    {
        std::unique_lock lock(m_lock);
        // The condition is tested before waiting, so a read that happened before this call is not
        // missed.
        return m_read.wait_for(lock, std::chrono::seconds(60), [&] { return m_reads >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_read;
    std::uint64_t m_nowMs = 5000;
    std::uint64_t m_reads = 0;
};

class GrSerialOverPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests can use the pair
        // without checking it again.
        if (!pty.IsOpen())
            GTEST_SKIP() << "no pseudo-terminal available on this machine";
    }

    int OpenPort(GrSerial& port, int baud = 115200, int timeoutMs = 2000)
    {
        return port.Open(pty.SlaveName().c_str(), baud, timeoutMs, kDtrOn, kRtsOn, kParityNone, kStopBitsOne);
    }

    // Receives until 'count' bytes came or a receive timed out.
    static std::vector<std::uint8_t> ReceiveAll(GrSerial& port, std::size_t count)
    {
        // The result can hold more than 'count' bytes, since the last receive takes whatever fits
        // the buffer. Stray extra bytes then show up as a mismatch in the caller's comparison.
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[300];
        while (bytes.size() < count) {
            const int got = port.Receive(buffer, sizeof buffer);
            // Zero is a timeout and a negative value an error. Both end the loop with the bytes so
            // far, so callers have to compare the result with what they sent.
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    }

    // Built anew for each test and destroyed after its body, so a port local to the test is gone
    // before the terminal is.
    PtyPair pty;
};

TEST_F(GrSerialOverPty, SendsEveryByteValueUnchanged)
{
    GrSerial port;
    ASSERT_EQ(OpenPort(port), 0);
    const std::vector<std::uint8_t> sent = AllByteValues();
    // Send answers 0 for success, not the number of bytes sent.
    ASSERT_EQ(port.Send(sent.data(), static_cast<int>(sent.size())), 0);
    EXPECT_EQ(pty.Read(sent.size()), sent);
}

TEST_F(GrSerialOverPty, ReceivesEveryByteValueUnchangedAndEchoesNothing)
{
    GrSerial port;
    ASSERT_EQ(OpenPort(port), 0);
    const std::vector<std::uint8_t> sent = AllByteValues();
    // The terminal queues these bytes until the port reads them, so one thread can play both ends.
    ASSERT_TRUE(pty.WriteAll(sent));
    EXPECT_EQ(ReceiveAll(port, sent.size()), sent);
    // Raw mode: the line discipline sends nothing back (no echo of CR, ^C, XON ...).
    EXPECT_TRUE(pty.Read(1, 100).empty());
}

TEST_F(GrSerialOverPty, ReceiveReturnsTheBytesAlreadyThereWithoutWaitingForMore)
{
    GrSerial port;
    ASSERT_EQ(OpenPort(port, 115200, 5000), 0);
    ASSERT_TRUE(pty.WriteAll({'a', 'b', 'c'}));
    std::uint8_t buffer[100] = {};
    // Asking for one byte waits until the data has arrived. The next call asks for 99 bytes, gets
    // the 2 that are left and must return with them: 1 + 2 = 3.
    int got = port.Receive(buffer, 1);
    ASSERT_EQ(got, 1);
    got += port.Receive(buffer + 1, sizeof buffer - 1);
    ASSERT_EQ(got, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST_F(GrSerialOverPty, ReceiveWithNothingToReadWaitsForTheTimeout)
{
    struct TimeoutCase {
        const char* name;
        int timeoutMs;
        int waitedMs;
    };
    const TimeoutCase cases[] = {
        {"the timeout asked for", 150, 150},
        {"a zero timeout is raised to the minimum", 0, kMinReadTimeoutMs},
        {"a negative timeout is raised to the minimum", -5, kMinReadTimeoutMs},
    };
    for (const TimeoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        GrSerial port(clock);
        ASSERT_EQ(OpenPort(port, 9600, c.timeoutMs), 0);
        EXPECT_EQ(port.TimeoutMs(), c.waitedMs);
        std::uint8_t buffer[8];
        // Starts a receive on another thread and returns once it has taken its start time.
        auto startReceive = [&] {
            // Taken before the thread starts, so the count can reach reads + 1 only through the
            // new receive. Moving the clock earlier would shift that receive's start time and
            // spoil the sums below.
            const std::uint64_t reads = clock.Reads();
            auto received = std::async(std::launch::async, [&] { return port.Receive(buffer, sizeof buffer); });
            EXPECT_TRUE(clock.WaitForReads(reads + 1));
            return received;
        };
        // One millisecond before the timeout the receive still waits: a byte that comes then is read.
        auto received = startReceive();
        // For the 150 ms case the receive has now waited 149 ms by this clock, so it must still be
        // able to take the byte.
        clock.Advance(static_cast<std::uint64_t>(c.waitedMs - 1));
        ASSERT_TRUE(pty.WriteAll({0x5A}));
        ASSERT_EQ(received.wait_for(std::chrono::seconds(60)), std::future_status::ready);  // a hang guard
        EXPECT_EQ(received.get(), 1);
        EXPECT_EQ(buffer[0], 0x5A);
        // With nothing to read, it ends with no bytes when the clock reaches the timeout.
        received = startReceive();
        // The second receive took its own start time after the first advance, so the full timeout
        // has to pass again: 150 ms, not the 1 ms left over from before.
        clock.Advance(static_cast<std::uint64_t>(c.waitedMs));
        ASSERT_EQ(received.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        EXPECT_EQ(received.get(), 0);
    }
}

TEST_F(GrSerialOverPty, SynchronizeReadKeepsQueuedInputAndFlushDiscardsIt)
{
    GrSerial port;
    // The receive after Flush has to run out this timeout in real time, so a long one would slow
    // the test.
    ASSERT_EQ(OpenPort(port, 19200, 300), 0);
    std::uint8_t buffer[64];

    ASSERT_TRUE(pty.WriteAll({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(port.Receive(buffer, 1), 1);  // the bytes have reached the port's queue
    port.SynchronizeRead();
    // Six bytes were written and one was read, so five must be left: SynchronizeRead may not drop
    // input.
    ASSERT_EQ(port.Receive(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), (std::vector<std::uint8_t>{2, 3, 4, 5, 6}));

    ASSERT_TRUE(pty.WriteAll({7, 8, 9, 10, 11, 12}));
    ASSERT_EQ(port.Receive(buffer, 1), 1);
    port.Flush();
    // Bytes 8 to 12 were still queued when Flush ran. The receive finds nothing and ends by its
    // timeout, which gives 0 and not an error.
    EXPECT_EQ(port.Receive(buffer, sizeof buffer), 0);

    // The port still works after both.
    ASSERT_TRUE(pty.WriteAll({13}));
    ASSERT_EQ(port.Receive(buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 13);
}

TEST_F(GrSerialOverPty, IsUsedExclusively)
{
    GrSerial first;
    GrSerial second;
    ASSERT_EQ(OpenPort(first), 0);
    EXPECT_EQ(OpenPort(second), kSerialError);
    EXPECT_FALSE(second.IsOpen());

    // The refused open did not disturb the port in use.
    const std::vector<std::uint8_t> bytes{0x55, 0xAA};
    ASSERT_EQ(first.Send(bytes.data(), 2), 0);
    EXPECT_EQ(pty.Read(2), bytes);

    // Closing gives up the exclusive hold, and the object that was refused before can open the
    // port without being rebuilt.
    ASSERT_EQ(first.Close(), 0);
    EXPECT_EQ(OpenPort(second), 0);
}

TEST_F(GrSerialOverPty, AcceptsAnyBaudRateTheDriverKeeps)
{
    // One port object for all: each Open first closes the port it holds, which would otherwise lock it out.
    GrSerial port;
    // 31250 and 250000 have no constant of their own in termios, so they need a way to set a rate
    // by its number.
    const int rates[] = {110, 9600, 31250, 115200, 250000, 1000000};
    for (int rate : rates) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(OpenPort(port, rate), 0);
        EXPECT_EQ(port.BaudRate(), rate);
        EXPECT_EQ(port.DriverBaudRate(), rate);
    }
}

TEST_F(GrSerialOverPty, RefusesSettingsTheDriverOrThePortCannotTake)
{
    // A pseudo-terminal always carries eight data bits without parity, so it refuses parity and other
    // sizes the way a port refuses a setting it cannot do.
    struct BadSetting {
        const char* name;
        int baud;
        int dtr;
        int rts;
        int parity;
        int stopBits;
        int dataBits;
    };
    // Each row spoils one value and leaves the others at settings a pseudo-terminal takes, so a
    // refusal can be put down to that value. A new row should keep to this.
    const BadSetting cases[] = {
        {"zero baud rate", 0, kDtrOff, kRtsOff, kParityNone, kStopBitsOne, 8},
        {"negative baud rate", -9600, kDtrOff, kRtsOff, kParityNone, kStopBitsOne, 8},
        {"unknown DTR control", 9600, 2, kRtsOff, kParityNone, kStopBitsOne, 8},
        {"RTS handshake control", 9600, kDtrOff, 2, kParityNone, kStopBitsOne, 8},
        {"unknown parity", 9600, kDtrOff, kRtsOff, 5, kStopBitsOne, 8},
        {"odd parity the driver drops", 9600, kDtrOff, kRtsOff, kParityOdd, kStopBitsOne, 8},
        {"even parity the driver drops", 9600, kDtrOff, kRtsOff, kParityEven, kStopBitsOne, 8},
        {"one and a half stop bits", 9600, kDtrOff, kRtsOff, kParityNone, kStopBitsOneAndHalf, 8},
        {"seven data bits the driver drops", 9600, kDtrOff, kRtsOff, kParityNone, kStopBitsOne, 7},
        {"nine data bits", 9600, kDtrOff, kRtsOff, kParityNone, kStopBitsOne, 9},
    };
    for (const BadSetting& c : cases) {
        SCOPED_TRACE(c.name);
        GrSerial port;
        // Open has no parameter for the data bits, so they have to be set on the port beforehand.
        // A fresh port per row keeps one row's value out of the next.
        port.SetDataBits(c.dataBits);
        EXPECT_EQ(port.Open(pty.SlaveName().c_str(), c.baud, 100, c.dtr, c.rts, c.parity, c.stopBits), kSerialError);
        EXPECT_FALSE(port.IsOpen());
    }
    // None of the refusals left the port locked.
    GrSerial port;
    port.SetDataBits(8);
    // Toggled RTS and two stop bits are accepted here, unlike RTS control 2 and one and a half
    // stop bits above.
    EXPECT_EQ(port.Open(pty.SlaveName().c_str(), 9600, 100, kDtrOff, kRtsToggle, kParityNone, kStopBitsTwo), 0);
}

TEST_F(GrSerialOverPty, RtsToggledForEachSendStillDeliversTheBytes)
{
    GrSerial port;
    ASSERT_EQ(port.Open(pty.SlaveName().c_str(), 9600, 100, kDtrOff, kRtsToggle, kParityNone, kStopBitsOne), 0);
    const std::vector<std::uint8_t> bytes{0xFF, 0x00, 0x01};
    ASSERT_EQ(port.Send(bytes.data(), 3), 0);
    EXPECT_EQ(pty.Read(3), bytes);
}

TEST_F(GrSerialOverPty, ModemLinesAndBreakDoNotDisturbAPortWithoutThem)
{
    GrSerial port;
    ASSERT_EQ(OpenPort(port), 0);
    // These calls give no result to check, so the send that follows is the proof that the port
    // still works. The break is ended before it, because a line held in break carries no data.
    port.SetDTR(false);
    port.SetRTS(false);
    port.SetBreak(true);
    port.SetBreak(false);
    port.SetDTR(true);
    const std::vector<std::uint8_t> bytes{0x42};
    ASSERT_EQ(port.Send(bytes.data(), 1), 0);
    EXPECT_EQ(pty.Read(1), bytes);
}

TEST_F(GrSerialOverPty, PortNamedWithoutTheDeviceFolderIsFoundThere)
{
    const std::string devicePrefix = "/dev/";
    // The cut below removes a fixed number of characters, which is right only if the name starts
    // with the prefix: /dev/pts/3 becomes pts/3.
    ASSERT_EQ(pty.SlaveName().rfind(devicePrefix, 0), 0u);
    GrSerial port;
    const std::string shortName = pty.SlaveName().substr(devicePrefix.size());
    EXPECT_EQ(port.Open(shortName.c_str(), 9600, 100, kDtrOff, kRtsOff, kParityNone, kStopBitsOne), 0);
    // The port reports the name as it was given, not the full path it was found under.
    EXPECT_STREQ(port.Port(), shortName.c_str());
}

TEST_F(GrSerialOverPty, ReadOrWriteOnAHungUpLineFails)
{
    GrSerial port;
    ASSERT_EQ(OpenPort(port), 0);
    // Closing the master end hangs up the slave. The receive must then report an error, because a
    // 0 would look like a quiet line that merely timed out.
    pty.CloseMaster();
    std::uint8_t buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(port.Receive(buffer, sizeof buffer), kSerialError);
    EXPECT_EQ(port.Send(buffer, sizeof buffer), kSerialError);
}

TEST(GrSerial, FailsEveryTransferWhileClosed)
{
    GrSerial port;
    // The name and rate a port has before its first Open.
    EXPECT_STREQ(port.Port(), "COM1");
    EXPECT_EQ(port.BaudRate(), 9600);
    EXPECT_FALSE(port.IsOpen());
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(port.Send(buffer, sizeof buffer), kSerialError);
    EXPECT_EQ(port.Receive(buffer, sizeof buffer), kSerialError);
    // Without an open device these four calls have nothing to act on and must simply return.
    port.SynchronizeRead();
    port.Flush();
    port.SetDTR(true);
    port.SetBreak(true);
    EXPECT_EQ(port.DriverBaudRate(), -1);
    // Closing a port that is not open counts as success, so callers need not ask IsOpen first.
    EXPECT_EQ(port.Close(), 0);
}

TEST(GrSerial, RefusesPortsThatAreNotSerialDevices)
{
    const std::filesystem::path plainFile = std::filesystem::temp_directory_path() / ("GrSerialTest-plain-file-" + std::to_string(getpid()));
    std::ofstream(plainFile) << "not a device\n";
    struct BadPort {
        const char* name;
        std::string port;
    };
    // The plain file exists and can be read, so it has to be refused for not being a terminal,
    // while the missing device already fails to open.
    const BadPort cases[] = {
        {"missing device", "/dev/ttyDoesNotExist42"},
        {"plain file", plainFile.string()},
        {"empty name", ""},
        {"COM0 has no device", "COM0"},
    };
    for (const BadPort& c : cases) {
        SCOPED_TRACE(c.name);
        GrSerial port;
        EXPECT_EQ(port.Open(c.port.c_str(), 9600, 100, kDtrOff, kRtsOff, kParityNone, kStopBitsOne), kSerialError);
        EXPECT_FALSE(port.IsOpen());
        // The name is kept even though the open failed, the empty one included, so a caller can
        // still tell which port was refused.
        EXPECT_EQ(port.Port(), c.port);
    }
    std::filesystem::remove(plainFile);
}

}  // namespace
}  // namespace platform
