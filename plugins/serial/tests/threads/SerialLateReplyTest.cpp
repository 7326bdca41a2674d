// Replies that come after a request gave up on them, on the line's clock: a slow monitor, one that
// holds a reply back until the next request, one that sends a reply twice. Whatever the delays, a
// request returns its own bytes or fails; no reply ever answers a request it was not sent for.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/HeadlessFrameUi.h"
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

constexpr int kTimeoutMs = 150;
constexpr int kStepMs = 25;
// The monitor's buffer: reads go in rows of this many bytes.
constexpr int kRow = 16;

// A memory pattern in which no two rows of the first 64 KB hold the same bytes at the same offsets
// that a moved reply could hide behind: rows 16 and 256 bytes apart differ.
uint8_t Pattern(size_t address)
{
    return static_cast<uint8_t>(address * 7 + 3 + (address >> 8) * 0x55);
}

Bytes PatternRow(size_t address, int count)
{
    Bytes row;
    for (int i = 0; i < count; ++i)
        row.push_back(Pattern(address + static_cast<size_t>(i)));
    return row;
}

// The address and length of a read request, or -1 for any other request.
long ReadAddress(const Bytes& request)
{
    if (request[0] != 0xFE)
        return -1;
    return request[3] | (request[4] << 8);
}

class SerialLateReplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_line.IsOpen()) << "no pseudo-terminal available";
        GrProfileStore::SetCurrent(&m_profile);
        m_profile.WriteString("Target\\DComSerial", "Port", m_line.SlaveName());
        m_profile.WriteInteger("Target\\DComSerial", "Timeout msec", kTimeoutMs);
        m_port->awaited = [this] { return m_comm.AwaitsTheLine(); };
        {
            std::lock_guard lock(m_monitor.Lock());
            for (size_t a = 0; a < m_monitor.memory.size(); ++a)
                m_monitor.memory[a] = Pattern(a);
        }
        m_monitor.UseClock(m_clock, kStepMs);
        m_monitor.Start();
        ASSERT_EQ(m_comm.Open(m_ui), 0);
        ASSERT_EQ(m_comm.GetTargetStatus(m_info), 0);  // a 16-byte buffer
    }
    void TearDown() override
    {
        m_comm.Close();
        m_monitor.Stop();
        GrProfileStore::SetCurrent(nullptr);
    }

    // Reads `count` bytes at `address`: the result, and on success checks the bytes are that address's.
    int ReadAndCheck(uint32_t address, int count)
    {
        Bytes read(static_cast<size_t>(count), 0);
        const int rc = m_comm.ReadMemory(MappedAddress(0, address), read.data(), count);
        if (rc == 0) {
            EXPECT_EQ(read, PatternRow(address, count)) << "read at " << std::hex << address;
        }
        return rc;
    }
    // With prompt replies again, the line comes back in step: a read succeeds with its own bytes
    // within a few tries (the replies still on their way may make the first ones fail).
    void ExpectInStepAgain(uint32_t address)
    {
        m_monitor.SetReplyDelays(nullptr);
        m_monitor.SetAnswer(nullptr);
        int rc = 1;
        for (int i = 0; i < 8 && rc != 0; ++i)
            rc = ReadAndCheck(address, kRow);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(ReadAndCheck(address + kRow, kRow), 0);
    }

    platform::testing::PtyPair m_line;
    TestMonitor m_monitor{m_line};
    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui{[](const std::string&) {}, [](const std::string&) {}};
    CLibraryApp m_services;
    CMainFrame m_frame{m_ui, m_services, platform::TheSystemClock()};
    serial_test::LineClock m_clock;
    serial_test::SteppedPort* m_port = new serial_test::SteppedPort(m_monitor);  // owned by m_comm
    DSerialComm m_comm{kProcessor8051, m_clock, std::unique_ptr<platform::GrSerial>(m_port)};
    DTargetInfo m_info;
};

// Every reply later by the same delay: a read that fails, then reads of the same command and length
// at other addresses (256 and 16 bytes on). Each of them returns its own bytes or fails.
TEST_F(SerialLateReplyTest, EveryReplyLateByATableOfDelays)
{
    const double delaysInTimeouts[] = {0.5, 1.0, 1.5, 2.5, 4.0, 6.0, 8.5, 10.5, 12.5, 20.0};
    for (const double timeouts : delaysInTimeouts) {
        SCOPED_TRACE("every reply " + std::to_string(timeouts) + " timeouts late");
        const int delayMs = static_cast<int>(timeouts * kTimeoutMs);
        m_monitor.SetReplyDelayMs(delayMs);
        ReadAndCheck(0x100, kRow);
        ReadAndCheck(0x200, kRow);
        ReadAndCheck(0x110, kRow);
        ExpectInStepAgain(0x800);
    }
}

// A monitor that keeps the reply of a read of 0x100 back until a request for another address (or for
// none) comes, sends it then in place of that request's reply and keeps that one back in turn: from
// then on each reply comes one request late. Each read is of 16 bytes, so a moved reply fits.
TEST_F(SerialLateReplyTest, AReplyHeldUntilTheNextRequestNeverAnswersIt)
{
    for (const uint32_t other : {0x200u, 0x300u, 0x110u}) {
        SCOPED_TRACE(other);
        Bytes held;
        long heldFor = -2;  // the address whose replies are held
        m_monitor.SetAnswer([&](const Bytes& request, int) {
            const Bytes own = m_monitor.DefaultAnswer(request);
            const long address = ReadAddress(request);
            if (held.empty() && address != 0x100)
                return own;
            if (held.empty() || address == heldFor) {
                held = Join(held, own);
                heldFor = address;
                return Bytes{};
            }
            const Bytes released = held;
            held = own;
            heldFor = address;
            return released;
        });
        // A failed read (a MEM command swallows its failure), then one of another row.
        EXPECT_NE(ReadAndCheck(0x100, kRow), 0);
        const int rc = ReadAndCheck(other, kRow);
        EXPECT_TRUE(rc == 0 || rc == GrError::NoResponse || rc == GrError::BadResponse) << rc;
        ExpectInStepAgain(0x800);
    }
}

// A reply sent twice while one is owed: the owed one never comes, and the reply the monitor sends
// next comes again in front of the reply after it. A read of two rows shows every row where it
// belongs or fails.
TEST_F(SerialLateReplyTest, AReplySentTwiceWhileOneIsOwedNeverAnswersAnotherRequest)
{
    struct Case {
        const char* name;
        bool owedTwice;  // the owed reply itself comes, twice, in front of the next reply
    };
    for (const Case& c : {Case{"the next reply again", false}, Case{"the owed reply twice", true}}) {
        SCOPED_TRACE(c.name);
        int owedNumber = -1;
        Bytes owed;
        Bytes again;
        m_monitor.SetAnswer([&](const Bytes& request, int number) {
            const Bytes own = m_monitor.DefaultAnswer(request);
            if (owedNumber < 0) {
                owedNumber = number;
                owed = own;
                return Bytes{};
            }
            if (c.owedTwice)
                return number == owedNumber + 1 ? Join(Join(owed, owed), own) : own;
            if (number == owedNumber + 1)
                again = own;
            return number == owedNumber + 2 ? Join(again, own) : own;
        });
        uint8_t value = 0;
        // A port read has one attempt: its reply stays owed.
        ASSERT_EQ(m_comm.ReadPort(0x10, &value), GrError::NoResponse);
        const int rc = ReadAndCheck(0x200, 2 * kRow);
        EXPECT_TRUE(rc == 0 || rc == GrError::BadResponse || rc == GrError::NoResponse) << rc;
        ExpectInStepAgain(0x800);
    }
}

}  // namespace
