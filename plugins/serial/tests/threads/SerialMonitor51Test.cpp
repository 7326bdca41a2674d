// The serial plug-in against a real target monitor: the 8051 monitor program of tests/data runs on the
// simulated 8051, whose serial port is wired to a pseudo-terminal; dbrplay talks to it through the
// plug-in on the terminal's slave side, loads a program built by sdcc, runs it to a breakpoint and reads
// the target back.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "front51/DSim51Simulator.h"
#include "front51/tests/Sim51TestSupport.h"
#include "platform/tests/PtyPair.h"

namespace {

using sim51test::MakeTempFolder;
using sim51test::MapSymbol;
using sim51test::ReadFile;
using sim51test::ReadIntelHex;
using sim51test::ToolExists;

// Where the monitor keeps the user's register block in the shared space.
constexpr unsigned kMonitorRegisters = 0xFF00;
constexpr unsigned kUserBase = 0x2000;

// The simulator's side of the line: what the 8051 transmits is queued for the terminal.
class LineClient : public DSimCoreClient {
public:
    // The CPU runs for as long as the board exists: the monitor is always executing something.
    bool IsRunning() const override { return true; }
    void PostCommMessage(unsigned, long) override {}
    unsigned RunTimeMs() const override { return 0; }
    bool TrySaveTTYByte(char byte) override
    {
        std::lock_guard lock(m_mutex);
        m_transmitted.push_back(byte);
        return true;
    }
    void ShowMessage(const std::string& text) override
    {
        std::lock_guard lock(m_mutex);
        m_shown += text + "\n";
    }
    std::string TakeTransmitted()
    {
        std::lock_guard lock(m_mutex);
        std::string bytes;
        bytes.swap(m_transmitted);
        return bytes;
    }
    std::string Shown()
    {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }

private:
    std::mutex m_mutex;
    std::string m_transmitted;
    std::string m_shown;
};

// The simulated 8051 with one shared code/data space, the monitor loaded at 0 and its serial port on the
// master side of a pseudo-terminal. The UART holds one received byte, so the next byte from the line
// goes in only when the program has taken the last one (RI clear), as a real line's flow would pace it.
class Monitor51Board {
public:
    Monitor51Board() : m_simulator(m_client) {}
    ~Monitor51Board() { Stop(); }

    bool Start(const std::map<unsigned, std::uint8_t>& monitor)
    {
        DSim51Settings settings;
        settings.useMultipleAddressSpaces = false;
        if (!m_line.IsOpen() || m_simulator.Open(settings) != 0)
            return false;
        // Opening reset the CPU (PC 0); no reset after loading, as that clears R0-R7, which are the
        // bytes 0-7 of the one shared space, where the monitor's reset jump is.
        for (const auto& [address, byte] : monitor)
            m_simulator.Core().WriteMemory(DSim51Cpu::kPageCode, address, &byte, 1);
        m_run = true;
        m_bridge = std::thread([this] { Bridge(); });
        return m_simulator.Core().Run() == 0;
    }
    void Stop()
    {
        m_run = false;
        if (m_bridge.joinable())
            m_bridge.join();
        m_simulator.Close();
    }

    const std::string& SlaveName() const { return m_line.SlaveName(); }
    std::string Shown() { return m_client.Shown(); }
    std::uint8_t Byte(unsigned address)
    {
        std::uint8_t byte = 0;
        m_simulator.Core().ReadMemory(DSim51Cpu::kPageXdata, address, &byte, 1);
        return byte;
    }

private:
    bool ReceiverFull()
    {
        std::uint8_t scon = 0;
        m_simulator.Core().WithLock(
            [&] { return m_simulator.Cpu().ReadMemory(DSim51Cpu::kPageDirect, 0x98, &scon, 1); });
        return (scon & 0x01) != 0;
    }

    void Bridge()
    {
        std::string pending;
        while (m_run) {
            const std::string out = m_client.TakeTransmitted();
            if (!out.empty())
                m_line.WriteAll(std::vector<std::uint8_t>(out.begin(), out.end()));
            if (pending.empty()) {
                pollfd fd{m_line.Master(), POLLIN, 0};
                if (poll(&fd, 1, 2) > 0) {
                    char buffer[256];
                    const ssize_t n = read(m_line.Master(), buffer, sizeof buffer);
                    if (n > 0)
                        pending.append(buffer, static_cast<std::size_t>(n));
                }
            }
            if (!pending.empty() && !ReceiverFull()) {
                m_simulator.Core().SendKeyHit(pending.front());
                pending.erase(0, 1);
            } else if (!pending.empty()) {
                std::this_thread::yield();
            }
        }
    }

    platform::testing::PtyPair m_line;
    LineClient m_client;
    DSim51Simulator m_simulator;
    std::atomic<bool> m_run{false};
    std::thread m_bridge;
};

// The register block at `stopAt` when the program runs alone on a simulated 8051 of the same memory
// model, from the state the monitor starts user programs in (the CPU's reset state with PC at the base),
// stopped by the simulator's own breakpoint instruction.
std::vector<std::uint8_t> RegistersWithoutMonitor(const std::map<unsigned, std::uint8_t>& program, unsigned stopAt)
{
    LineClient client;
    DSim51Simulator simulator(client);
    DSim51Settings settings;
    settings.useMultipleAddressSpaces = false;
    std::vector<std::uint8_t> block(DSim51Cpu::kRegisterBlockSize);
    if (simulator.Open(settings) != 0)
        return {};
    for (const auto& [address, byte] : program)
        simulator.Core().WriteMemory(DSim51Cpu::kPageCode, address, &byte, 1);
    const std::uint8_t breakpoint = DSim51Cpu::kBreakpointOpcode;
    simulator.Core().WriteMemory(DSim51Cpu::kPageCode, stopAt, &breakpoint, 1);
    simulator.Core().ReadRegisters(block.data(), static_cast<int>(block.size()));
    block[16] = kUserBase & 0xFF;
    block[17] = kUserBase >> 8;
    simulator.Core().WriteRegisters(block.data(), static_cast<int>(block.size()));
    simulator.Core().Run();
    // A bound for a program that never reaches the breakpoint, not a measure of speed.
    for (int i = 0; i < 6000 && simulator.Core().IsExecuting(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (simulator.Core().IsExecuting())
        return {};
    simulator.Core().ReadRegisters(block.data(), static_cast<int>(block.size()));
    simulator.Close();
    return block;
}

struct PlayResult {
    int status;
    std::string out;
    std::string err;
};

PlayResult Play(const std::string& folder, const std::string& slave, const std::string& commands)
{
    const std::string file = folder + "/commands.dbr";
    std::ofstream(file, std::ios::binary) << commands;
    const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" --front 8051 --interface DComSerial.so:0"
                                " --setting 'Target\\DComSerial\\Port=" + slave +
                                "' --setting 'Target\\DComSerial\\Timeout msec=20000' \"" + file + "\" >\"" +
                                folder + "/out.txt\" 2>\"" + folder + "/err.txt\"";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(folder + "/out.txt"), ReadFile(folder + "/err.txt")};
}

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The dump line of `count` bytes of the program image at `address`, as the Data pane shows it.
std::string ImageBytes(const std::map<unsigned, std::uint8_t>& image, unsigned address, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Hex(image.at(address + static_cast<unsigned>(i)), 2) + " ";
    return Hex(address, 4) + "  " + bytes;
}

TEST(SerialMonitor51, AProgramLoadedThroughTheMonitorRunsToABreakpointAndIsReadBack)
{
    if (!ToolExists("sdcc") || !ToolExists("as31"))
        GTEST_SKIP() << "sdcc and as31 (packages sdcc, as31) are needed to build the monitor and the program";
    const std::string folder = MakeTempFolder("monitor51");
    const std::string assemble = "cp '" DEBRIX_SOURCE_DIR "/plugins/serial/tests/data/monitor51.asm' '" + folder + "/' && cd '" + folder +
                                 "' && as31 -Fhex monitor51.asm >as31.log 2>&1";
    ASSERT_EQ(std::system(assemble.c_str()), 0) << ReadFile(folder + "/as31.log");
    std::map<unsigned, std::uint8_t> monitor;
    ASSERT_TRUE(ReadIntelHex(folder + "/monitor51.hex", monitor));

    // The program lives above the monitor: its reset vector at the base, where the monitor starts it.
    const std::string ihx = folder + "/records.ihx";
    const std::string compile = "sdcc -mmcs51 --code-loc " + std::to_string(kUserBase) + " -o '" + ihx + "' '" +
                                DEBRIX_SOURCE_DIR "/front51/tests/data/records.c' >'" + folder + "/sdcc.log' 2>&1";
    ASSERT_EQ(std::system(compile.c_str()), 0) << ReadFile(folder + "/sdcc.log");
    std::map<unsigned, std::uint8_t> program;
    ASSERT_TRUE(ReadIntelHex(ihx, program));
    ASSERT_EQ(program.begin()->first, kUserBase);
    const long finish = MapSymbol(ihx, "_finish");
    ASSERT_GT(finish, 0);
    const unsigned at = static_cast<unsigned>(finish);

    Monitor51Board board;
    ASSERT_TRUE(board.Start(monitor)) << "no pseudo-terminal or the simulator did not open";
    const PlayResult play =
        Play(folder, board.SlaveName(),
             "LOAD " + ihx + "\nBREAKPOINT " + Hex(at, 4) + "\nGO\nWAITFORSTOP 60\nVALUE PC\nDUMP " +
                 Hex(at, 4) + " 3\nDUMP " + Hex(kUserBase, 4) + " 3\nREGISTER A 3C\n");
    EXPECT_EQ(play.status, 0) << play.err << play.out;
    EXPECT_EQ(play.err, "");
    EXPECT_EQ(board.Shown(), "");

    // A second session finds the monitor still stopped there, and its status record.
    const PlayResult again = Play(folder, board.SlaveName(), "VERSION\nVALUE PC\n");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Debrix 8051 Monitor\n- Has Reset message\nTarget type 8051.  Target buffer 64 bytes\n"
                             "Breakpoint instruction: 12 01 00\n"),
              std::string::npos)
        << again.out;
    EXPECT_NE(again.out.find("Value of PC is " + Hex(at, 4) + " hex"), std::string::npos) << again.out;
    // The program's console output came across the line while it ran (the Output pane keeps LF of CR LF).
    EXPECT_NE(play.out.find("Hello from the simulated 8051\ntri square hex \nsides 0D sumX 0004 odd negative 7! 13B0\n"),
              std::string::npos)
        << play.out;
    // The stop packet put PC on the breakpoint.
    std::smatch pc;
    ASSERT_TRUE(std::regex_search(play.out, pc, std::regex(R"(Value of PC is\s+(?:[0-9A-F]+:)?([0-9A-F]+) hex)")))
        << play.out;
    EXPECT_EQ(std::stoul(pc[1].str(), nullptr, 16), at);
    // Memory reads through the monitor: the loaded code, with the breakpoint's bytes put back after the stop.
    EXPECT_NE(play.out.find(ImageBytes(program, at, 3)), std::string::npos) << play.out;
    EXPECT_NE(play.out.find(ImageBytes(program, kUserBase, 3)), std::string::npos) << play.out;
    // The monitor's view of the stopped program (what its stop packet carried) is the state the program
    // reaches without a monitor: every register saved and the breakpoint call undone. A register written
    // after the stop (A, byte 6) lands in that copy.
    std::vector<std::uint8_t> expected = RegistersWithoutMonitor(program, at);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(DSim51Cpu::kRegisterBlockSize));
    expected[6] = 0x3C;
    std::vector<std::uint8_t> kept;
    for (unsigned i = 0; i < expected.size(); ++i)
        kept.push_back(board.Byte(kMonitorRegisters + i));
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(kept[16] | (kept[17] << 8), static_cast<int>(at));
    board.Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace
