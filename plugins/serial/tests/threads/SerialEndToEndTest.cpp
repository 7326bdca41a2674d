// The debugger end to end over the serial plug-in: dbrplay, with the plug-in chosen through the
// profile, talks to the test monitor across a pseudo-terminal pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plugins/serial/tests/TestMonitor.h"

namespace {

namespace fs = std::filesystem;
using serial_test::Bytes;

// The line's timeout in ms when the monitor answers at once (a guard against a hang only), and when a
// test needs it to pass.
constexpr int kPromptTimeoutMs = 20000;
constexpr int kSilenceTimeoutMs = 2000;
using serial_test::TestMonitor;

// The timeout error's message, which suggests a longer timeout.
const std::string kNoResponse =
    "No response from target. A target that answers slowly needs a longer timeout in the Target Communications settings.";

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SerialEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_line.IsOpen()) << "no pseudo-terminal available";
        m_folder = fs::temp_directory_path() / ("dcomserial_e2e_" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_monitor.Start();
    }
    void TearDown() override
    {
        m_monitor.Stop();
        fs::remove_all(m_folder);
    }

    // Plays `commands` with the 8051 front end and the serial plug-in on the test line, whose timeout
    // is `timeoutMs`. A monitor that answers at once gets one no machine is too slow for; a test that
    // needs the timeout to pass gives a shorter one, still far above any prompt reply's time.
    RunResult Play(const std::string& commands, const std::string& interface = "DComSerial.so:0",
                   int timeoutMs = kPromptTimeoutMs)
    {
        const fs::path file = m_folder / "commands.dbr";
        std::ofstream(file, std::ios::binary) << commands;
        const fs::path out = m_folder / "stdout.txt";
        const fs::path err = m_folder / "stderr.txt";
        const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" --front 8051 --interface " + interface +
                                    " --setting 'Target\\DComSerial\\Port=" + m_line.SlaveName() +
                                    "' --setting 'Target\\DComSerial\\Timeout msec=" + std::to_string(timeoutMs) + "' \"" + file.string() +
                                    "\" >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    }

    platform::testing::PtyPair m_line;
    TestMonitor m_monitor{m_line};
    fs::path m_folder;
};

TEST_F(SerialEndToEndTest, MemoryRegistersAndStatusComeFromTheMonitor)
{
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 8; ++i)
            m_monitor.memory[static_cast<size_t>(0x1004 + i)] = static_cast<uint8_t>(0x61 + i);
    }
    const RunResult run = Play("VERSION\nFILL 1000 4 5A\nDUMP 1000 C\nREGISTER\nREGISTER A 55\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Test Monitor\n- Can communicate while target is running\n- Has Reset message\n"
                           "- Has SingleStep message\nTarget type 8051.  Target buffer 16 bytes\n"
                           "Breakpoint instruction: A5\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("1000  5A 5A 5A 5A 61 62 63 64 65 66 67 68"), std::string::npos) << run.out;
    {
        std::lock_guard lock(m_monitor.Lock());
        EXPECT_EQ(m_monitor.memory[0x1000], 0x5A);
        EXPECT_EQ(m_monitor.memory[0x1003], 0x5A);
        EXPECT_EQ(m_monitor.memory[0x1004], 0x61);
    }
    // Synchronising asked for the status and the registers first.
    const std::vector<Bytes> requests = m_monitor.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], (Bytes{0xFF, 0x00, 0x01}));
    EXPECT_EQ(requests[1], (Bytes{0xFC, 0x00, 0x04}));
    // A register written goes out in the whole block read from the monitor (A is byte 6).
    Bytes block(TestMonitor::kRegisterBlockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(0x10 + i);
    block[6] = 0x55;
    EXPECT_EQ(requests.back(), serial_test::Frame(0xFB, block));
    std::lock_guard lock(m_monitor.Lock());
    EXPECT_EQ(m_monitor.registers, block);
}

TEST_F(SerialEndToEndTest, APluginThatCannotServeLeavesTheDefaultInterfaceWithItsMessage)
{
    const RunResult run = Play("ECHO played\n", "DComNoSuchPlugin.so:0");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "DComNoSuchPlugin.so not found, or no version information available.\r\n\r\n\n");
    EXPECT_EQ(run.out, "played\n");
    EXPECT_EQ(m_monitor.RequestCount(), 0);
}

}  // namespace

namespace {

TEST_F(SerialEndToEndTest, ATargetThatStopsAnsweringFailsTheLineAndTheRunEndsCleanly)
{
    m_monitor.SetAnswer([this](const Bytes& request, int number) {
        return number < 2 ? m_monitor.DefaultAnswer(request) : Bytes{};
    });
    const RunResult run = Play("VERSION\nECHO never\n", "DComSerial.so:0", kSilenceTimeoutMs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(kNoResponse + "\r\n\r\nLine 1  in ", 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("never"), std::string::npos);
    EXPECT_EQ(m_monitor.RequestCount(), 6);  // status and registers, then four status attempts
}

}  // namespace

namespace {

// Messages the receive thread posted may still wait in the frame when the plug-in's library goes.
TEST_F(SerialEndToEndTest, ASilentTargetFailsTheStartAndTheProgramEndsCleanly)
{
    m_monitor.SetAnswer([](const Bytes&, int) { return Bytes{}; });
    const RunResult run = Play("ECHO never\n", "DComSerial.so:0", kSilenceTimeoutMs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kNoResponse + "\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace

namespace {

TEST_F(SerialEndToEndTest, MalformedInterfaceAndSettingOptionsAreUsageErrors)
{
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"index that is no number", "--interface DComSerial.so:x x.dbr"},
        {"setting without a section", "--setting Port=COM1 x.dbr"},
        {"setting without a value sign", "--setting Target\\\\DComSerial\\\\Port x.dbr"},
        {"option without its value", "--interface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" " + c.arguments + " >/dev/null 2>&1";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    }
    EXPECT_EQ(m_monitor.RequestCount(), 0);
}

}  // namespace

namespace {

// GO to a breakpoint: the monitor runs until it "reaches" the breakpoint and reports the stop with
// the program counter there (the 8051 register block keeps PC at bytes 16 and 17, high byte first).
TEST_F(SerialEndToEndTest, GoStopsAtABreakpointThatIsRemovedAgain)
{
    {
        std::lock_guard lock(m_monitor.Lock());
        m_monitor.memory[0x0123] = 0x74;
    }
    m_monitor.SetAnswer([this](const Bytes& request, int) {
        if (request[0] != 0xFA)
            return m_monitor.DefaultAnswer(request);
        Bytes atBreakpoint = m_monitor.registers;
        atBreakpoint[16] = 0x01;
        atBreakpoint[17] = 0x23;
        return serial_test::Frame(0xFA, atBreakpoint);
    });
    const RunResult run = Play("BREAKPOINT 123\nGO\nWAITFORSTOP 5\nDUMP 123 1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "\n0123  74                                               t               \n");
    const std::vector<Bytes> requests = m_monitor.Requests();
    const auto run0 = std::find_if(requests.begin(), requests.end(), [](const Bytes& r) { return r[0] == 0xFA; });
    ASSERT_NE(run0, requests.end());
    ASSERT_NE(run0, requests.begin());
    ASSERT_NE(run0 + 1, requests.end());
    // Inserted just before the run: the breakpoint instruction of the status record at 0123.
    EXPECT_EQ(*(run0 - 1), (Bytes{0xF9, 0x04, 0x00, 0x23, 0x01, 0xA5, 0x3A}));
    // Removed after the stop: the byte found there goes back.
    EXPECT_EQ(*(run0 + 1), (Bytes{0xF9, 0x04, 0x00, 0x23, 0x01, 0x74, 0x6B}));
    // The registers at the stop came with the stop packet: none are asked for after the run.
    EXPECT_EQ(std::count_if(run0, requests.end(), [](const Bytes& r) { return r[0] == 0xFC; }), 0);
    std::lock_guard lock(m_monitor.Lock());
    EXPECT_EQ(m_monitor.memory[0x0123], 0x74);  // the breakpoint's byte is back
}

}  // namespace

namespace {

// DUMP against a monitor that answers after the timeout: each row shows its own bytes or the command
// fails; the rows are never shifted by a reply that belongs to an earlier request.
TEST_F(SerialEndToEndTest, DumpAgainstASlowMonitorNeverShiftsTheRows)
{
    {
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 0x20; ++i)
            m_monitor.memory[static_cast<size_t>(0x100 + i)] = static_cast<uint8_t>(0x40 + i);
    }
    // The status and register reads of the start are prompt. The first row's first reply comes
    // 1.5 timeouts late, the reply to its second attempt 1.2 timeouts late: it would arrive while the
    // second row waits for its own.
    m_monitor.SetReplyDelays([](int number) {
        return number == 2 ? kSilenceTimeoutMs * 3 / 2 : number == 3 ? kSilenceTimeoutMs * 6 / 5 : 0;
    });
    const RunResult run = Play("DUMP 100 20\n", "DComSerial.so:0", kSilenceTimeoutMs);
    const std::string firstRow = "0100  40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F";
    const std::string secondRow = "0110  50 51 52 53 54 55 56 57 58 59 5A 5B 5C 5D 5E 5F";
    if (run.status == 0) {
        EXPECT_NE(run.out.find(firstRow), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(secondRow), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(kNoResponse, 0), 0u) << run.err;
    }
    // No row shows another row's bytes.
    EXPECT_EQ(run.out.find("0110  40"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("0100  50"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("0110  "), run.out.find(secondRow)) << run.out;
}

}  // namespace

namespace {

// Intel data records of 16 bytes from `address` on, `count` of them; byte i of the run is `first` + i.
std::string IntelRun(unsigned address, int count, uint8_t first)
{
    std::string text;
    for (int r = 0; r < count; ++r) {
        Bytes record{16, static_cast<uint8_t>((address + 16 * r) >> 8), static_cast<uint8_t>(address + 16 * r), 0};
        for (int i = 0; i < 16; ++i)
            record.push_back(static_cast<uint8_t>(first + 16 * r + i));
        uint8_t sum = 0;
        for (uint8_t b : record)
            sum = static_cast<uint8_t>(sum + b);
        record.push_back(static_cast<uint8_t>(-sum));
        text += ":";
        for (uint8_t b : record) {
            static const char kDigits[] = "0123456789ABCDEF";
            text += kDigits[b >> 4];
            text += kDigits[b & 0xF];
        }
        text += "\r\n";
    }
    return text;
}

// LOAD writes contiguous records in as few requests as the monitor's buffer allows (the buffer less
// the three address bytes), and a write the monitor refuses is still reported at its record.
TEST_F(SerialEndToEndTest, LoadWritesContiguousRecordsInFewRequestsAndNamesARefusedRecord)
{
    struct Case {
        const char* name;
        unsigned refused;  // an address whose writes the monitor refuses; 0: none
        int status;
        int failingLine;
        int recordsInMemory;  // of the run at 2000
    };
    const Case cases[] = {
        {"every write taken", 0, 0, 0, 10},
        {"a byte of the eighth record refused", 0x2075, 1, 8, 7},
    };
    const std::string hex = IntelRun(0x2000, 10, 0x30) + IntelRun(0x3000, 3, 0x90) + ":00000001FF\r\n";
    const fs::path file = m_folder / "image.hex";
    std::ofstream(file, std::ios::binary) << hex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(m_monitor.Lock());
            m_monitor.status = TestMonitor::StatusRecord(4, 64, 0x70, {0, 0, 0, 0}, {0xA5}, "Test Monitor");
            std::fill(m_monitor.memory.begin(), m_monitor.memory.end(), 0);
        }
        m_monitor.SetAnswer([this, &c](const Bytes& request, int) {
            const unsigned at = request.size() > 5 ? request[3] | (request[4] << 8) : 0;
            const unsigned count = request.size() > 6 ? request.size() - 6 : 0;
            if (request[0] == 0xFD && c.refused != 0 && at <= c.refused && c.refused < at + count)
                return serial_test::Frame(0xFD, {1});
            return m_monitor.DefaultAnswer(request);
        });
        const int before = m_monitor.RequestCount();
        const RunResult run = Play("LOAD \"" + file.string() + "\"\n");
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.failingLine != 0) {
            EXPECT_EQ(run.err.rfind("Write to target memory failed.", 0), 0u) << run.err;
            EXPECT_NE(run.err.find("Line " + std::to_string(c.failingLine) + "  in "), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
            // 160 contiguous bytes in pieces of 61, then the 48 bytes at 3000.
            std::vector<size_t> writes;
            const std::vector<Bytes> requests = m_monitor.Requests();
            for (size_t i = static_cast<size_t>(before); i < requests.size(); ++i)
                if (requests[i][0] == 0xFD)
                    writes.push_back(requests[i].size() - 6);
            EXPECT_EQ(writes, (std::vector<size_t>{61, 61, 38, 48}));
        }
        std::lock_guard lock(m_monitor.Lock());
        for (int i = 0; i < 160; ++i) {
            const uint8_t expected = i < 16 * c.recordsInMemory ? static_cast<uint8_t>(0x30 + i) : 0;
            ASSERT_EQ(m_monitor.memory[static_cast<size_t>(0x2000 + i)], expected) << "byte " << i;
        }
        if (c.status == 0) {
            for (int i = 0; i < 48; ++i)
                ASSERT_EQ(m_monitor.memory[static_cast<size_t>(0x3000 + i)], 0x90 + i) << "byte " << i;
        }
    }
}

}  // namespace
