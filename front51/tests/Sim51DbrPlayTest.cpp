// End to end on the simulated 8051: dbrplay --front 8051 loads a program built by sdcc, runs it with GO
// to a breakpoint on its `finish` function, and shows registers and internal RAM; the console output
// (the Output pane), the registers and the RAM must be those that s51 reaches for the same program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "Sim51TestSupport.h"

namespace {

using namespace sim51test;

constexpr long kInstructionLimit = 50'000'000;

struct EndState {
    unsigned pc = 0;
    std::map<unsigned, unsigned> sfr;   // A, B, PSW, SP, DPL, DPH by address
    std::vector<unsigned> iram;
    std::string output;                 // console output, lines joined by '\n', empty lines left out
};

constexpr unsigned kSfrs[] = {0xE0, 0xF0, 0xD0, 0x81, 0x82, 0x83};

// Lines ended by LF, CR LF or CR, without the empty ones, joined by LF.
std::string NonEmptyLines(const std::string& text)
{
    std::string result;
    std::string line;
    auto finish = [&] {
        if (!line.empty())
            result += line + "\n";
        line.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n')
            finish();
        else
            line += c;
    }
    finish();
    return result;
}

EndState RunInS51(const std::string& ihx, long finish)
{
    const S51EndState end = RunS51ToFinish(ihx, finish, kInstructionLimit, false);
    EndState state;
    if (end.values.empty())
        return state;
    const std::vector<unsigned>& numbers = end.values;
    state.pc = numbers[0];
    for (size_t i = 0; i < 6; ++i)
        state.sfr[kSfrs[i]] = numbers[1 + i];
    state.iram.assign(numbers.begin() + 7, numbers.end());
    state.output = NonEmptyLines(end.uart);
    return state;
}

struct PlayResult {
    int status = -1;
    std::string out;
    std::string err;
};

PlayResult PlayOn8051(const std::string& folder, const std::string& commands)
{
    const std::string file = folder + "/run.dbr";
    std::ofstream(file, std::ios::binary) << commands;
    const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" --front 8051 '" + file + "' >'" + folder +
                                "/out.txt' 2>'" + folder + "/err.txt'";
    const int raw = std::system(command.c_str());
    PlayResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(folder + "/out.txt");
    result.err = ReadFile(folder + "/err.txt");
    return result;
}

// Reads the Data pane's lines (VALUE PC and the dumps) and takes every other line as console output.
EndState ParsePlay(const std::string& out)
{
    static const std::regex kValuePc(R"(^Value of PC is\s+C:([0-9A-F]+) hex.*)");
    static const std::regex kDumpLine(R"(^([0-9A-F]):([0-9A-F]{4})  ((?:[0-9A-F]{2} ){1,16}).*)");
    EndState state;
    std::map<unsigned, unsigned> iram;
    std::istringstream lines(out);
    std::string line;
    std::string console;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, kValuePc)) {
            state.pc = static_cast<unsigned>(std::stoul(match[1].str(), nullptr, 16));
        } else if (std::regex_match(line, match, kDumpLine)) {
            const char page = match[1].str()[0];
            unsigned address = static_cast<unsigned>(std::stoul(match[2].str(), nullptr, 16));
            std::istringstream bytes(match[3].str());
            std::string byte;
            while (bytes >> byte) {
                const unsigned value = static_cast<unsigned>(std::stoul(byte, nullptr, 16));
                if (page == '0')
                    iram[address] = value;
                else if (page == 'F')
                    state.sfr[address] = value;
                ++address;
            }
        } else {
            console += line + "\n";
        }
    }
    for (const auto& [address, value] : iram)
        state.iram.push_back(value);
    state.output = NonEmptyLines(console);
    return state;
}

struct ProgramCase {
    const char* name;
    const char* outputStart;   // the program's first words, to show that it ran at all
};

const ProgramCase kPrograms[] = {
    {"arith", "products "},
    {"records", "Hello from the simulated 8051\n"},
    {"crc32", "crc32 "},
};

TEST(Sim51DbrPlay, ProgramsRunWithGoToTheirEndAsInS51)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const SdccProgram program = BuildSdccProgram(c.name, std::string("play-") + c.name);
        const std::string& folder = program.folder;
        const std::string& ihx = program.ihx;
        const long finish = program.finish;
        ASSERT_FALSE(ihx.empty()) << "sdcc failed";
        ASSERT_GE(finish, 0) << "no _finish in the map";

        char breakpoint[32];
        std::snprintf(breakpoint, sizeof breakpoint, "c:%lX", finish);
        const std::string commands = "LOAD " + ihx + "\r\nBREAKPOINT " + breakpoint +
                                     "\r\nGO\r\nWAITFORSTOP 120\r\nVALUE PC\r\nDUMP f:80 80\r\nDUMP 0:0 100\r\n";
        const PlayResult play = PlayOn8051(folder, commands);
        ASSERT_EQ(play.status, 0) << play.err;
        EXPECT_EQ(play.err, "");
        const EndState here = ParsePlay(play.out);

        const EndState s51 = RunInS51(ihx, finish);
        ASSERT_EQ(s51.iram.size(), 256u) << "s51 did not report the final state";
        EXPECT_EQ(here.output.rfind(c.outputStart, 0), 0u) << here.output;
        EXPECT_EQ(here.output, s51.output);
        EXPECT_EQ(here.pc, static_cast<unsigned>(finish));
        EXPECT_EQ(here.pc, s51.pc);
        for (unsigned sfr : kSfrs) {
            SCOPED_TRACE(sfr);
            ASSERT_EQ(here.sfr.count(sfr), 1u);
            EXPECT_EQ(here.sfr.at(sfr), s51.sfr.at(sfr));
        }
        EXPECT_EQ(here.iram, s51.iram);
    }
}

TEST(Sim51DbrPlay, ConsoleOutputAndMemoryCommandsOnTheSimulatedTarget)
{
    // A program put into code memory byte by byte with FILL: it prints "Hi> " (no line end) and stops.
    const std::string folder = MakeTempFolder("play-prompt");
    std::vector<unsigned> code;
    for (unsigned c : {'H', 'i', '>', ' '})
        code.insert(code.end(), {0x75, 0x99, c, 0x30, 0x99, 0xFD, 0xC2, 0x99});   // MOV SBUF,#c; JNB TI,$; CLR TI
    const unsigned address = static_cast<unsigned>(code.size());
    code.push_back(0xA5);
    std::string commands;
    for (size_t i = 0; i < code.size(); ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "FILL c:%zX 1 %X\n", i, code[i]);
        commands += line;
    }
    commands += "GO\nWAITFORSTOP 60\nVALUE PC\nDUMP c:0 8\n";
    const PlayResult play = PlayOn8051(folder, commands);
    ASSERT_EQ(play.status, 0) << play.err;
    EXPECT_NE(play.out.find("Hi> "), std::string::npos) << play.out;
    char pc[64];
    std::snprintf(pc, sizeof pc, "Value of PC is C:%04X hex", address);
    EXPECT_NE(play.out.find(pc), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("\nC:0000  75 99 48 30 99 FD C2 99"), std::string::npos) << play.out;
}

// The debugger's own reads of the UART's registers show them without stepping the UART on: a byte
// sent leaves SCON with the transmit flag clear, and two dumps of it agree.
TEST(Sim51DbrPlay, DumpsOfTheUartRegistersDoNotChangeThem)
{
    const std::string folder = MakeTempFolder("uart_dumps");
    const PlayResult result = PlayOn8051(folder, "FILL f:99 1 41\nD f:98 2\nD f:98 2\n");
    ASSERT_EQ(result.status, 0) << result.err;
    static const std::regex kDumpLine(R"(^F:0098  ([0-9A-F]{2}) ([0-9A-F]{2}) .*)");
    std::vector<std::string> dumps;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, kDumpLine))
            dumps.push_back(match[1].str() + " " + match[2].str());
    }
    ASSERT_EQ(dumps.size(), 2u) << result.out;
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(dumps[0].substr(0, 2), "00");   // SCON: nothing received, transmit not ready yet
}

}  // namespace
