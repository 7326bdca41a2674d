// Locals and parameters on the stack of a --stack-auto build live in internal RAM, addressed through
// the frame pointer bp. The debugger, stopped at a line of the function, must read them there: their
// page is internal RAM, their address bp plus their offset, and their bytes those that s51 holds at
// the same stop.
#include "CdbConvTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

unsigned Hex(const std::string& digits)
{
    return static_cast<unsigned>(std::stoul(digits, nullptr, 16));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Internal RAM as s51 holds it when it first reaches `stop`, or nothing when it never does.
std::vector<unsigned> S51RamAtStop(const fs::path& folder, unsigned stop)
{
    constexpr unsigned kMarker = 1000001;  // what s51 prints before it is not taken
    std::ostringstream script;
    script << "file \"prog.ihx\"\nfill iram 0 0xff 0\nbreak " << stop << "\nstep 1000000\nexpr " << kMarker
           << "\nexpr PC\n";
    for (unsigned address = 0; address < 256; ++address)
        script << "expr iram[" << address << "]\n";
    script << "quit\n";
    WriteFile(folder / "s51.txt", script.str());
    const ProgramRun run = RunIn(folder, "s51 -b -t 8052 -C s51.txt </dev/null 2>/dev/null");
    std::vector<unsigned> values;
    bool afterMarker = false;
    for (const std::string& line : Lines(run.out)) {
        if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const unsigned value = static_cast<unsigned>(std::stoul(line));
        if (afterMarker)
            values.push_back(value);
        afterMarker = afterMarker || value == kMarker;
    }
    if (values.size() != 257 || values[0] != stop)
        return {};
    return std::vector<unsigned>(values.begin() + 1, values.end());
}

struct Local {
    const char* name;
    int offset;         // from bp, as the debug file gives it
    unsigned byteCount;
    std::vector<unsigned> bytes;  // what the program has stored there at the stop, low byte first
};

// stacked.c's sum(1, 2, 3) stopped at "return scaled[1];": b and c are parameters on the stack below
// the frame, scaled the array local above it.
const Local kLocals[] = {
    {"b", -4, 2, {0x02, 0x00}},
    {"c", -6, 2, {0x03, 0x00}},
    {"scaled", 1, 4, {0x09, 0x00, 0x0A, 0x00}},
};

TEST(StackLocals, ReadFromInternalRamAsInS51)
{
    if (!SdccInstalled() || RunIn(fs::temp_directory_path(), "s51 -v </dev/null").exitCode == 127)
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    TempFolder folder;
    ProgramRun convert;
    ASSERT_NO_FATAL_FAILURE(BuildWithSdccAndConvert(folder.Path(), {"stacked.c"}, "--stack-auto", convert));

    // Where bp lives and where the line "return scaled[1];" (line 8) begins.
    static const std::regex kFramePointer(R"(^DEFREG bp 0:(?:0x)?([0-9a-fA-F]+) 1$)");
    static const std::regex kLine8(R"(^LINE 8 C:0x([0-9a-f]+)$)");
    unsigned bpAddress = 0;
    unsigned stop = 0;
    for (const std::string& line : Lines(ReadFile(folder.Path() / "prog.dbr"))) {
        std::smatch m;
        if (std::regex_match(line, m, kFramePointer))
            bpAddress = Hex(m[1]);
        else if (std::regex_match(line, m, kLine8) && stop == 0)
            stop = Hex(m[1]);
    }
    ASSERT_NE(bpAddress, 0u);
    ASSERT_NE(stop, 0u);

    const std::vector<unsigned> ram = S51RamAtStop(folder.Path(), stop);
    ASSERT_EQ(ram.size(), 256u) << "s51 did not reach the line";
    const unsigned bp = ram[bpAddress];

    std::ostringstream commands;
    commands << "PLAY prog.dbr\nBREAKPOINT C:0x" << std::hex << stop << "\nGO\nWAITFORSTOP 20\nVALUE PC\n";
    for (const Local& local : kLocals)
        commands << "VALUE " << local.name << "\nDUMP " << local.name << " " << local.byteCount << "\n";
    WriteFile(folder.Path() / "locals.dbr", commands.str());
    const ProgramRun play = RunIn(folder.Path(), Quoted(std::string(DEBRIX_BIN_DIR) + "/dbrplay") + " --front 8051 locals.dbr");
    ASSERT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.err, "");

    static const std::regex kValue(R"(^Value of (\S+) is\s+([0-9A-F]+):([0-9A-F]+) hex.*$)");
    static const std::regex kDump(R"(^\s*([0-9A-F]+):([0-9A-F]+)  ((?:[0-9A-F]{2} )+).*$)");
    std::map<std::string, std::pair<unsigned, unsigned>> values;  // name: page, address
    std::vector<std::pair<unsigned, std::vector<unsigned>>> dumps;  // page and bytes, in order
    for (const std::string& line : Lines(play.out)) {
        std::smatch m;
        if (std::regex_match(line, m, kValue)) {
            values[m[1]] = {Hex(m[2]), Hex(m[3])};
        } else if (std::regex_match(line, m, kDump)) {
            std::vector<unsigned> bytes;
            std::istringstream in(m[3].str());
            std::string byte;
            while (in >> byte)
                bytes.push_back(Hex(byte));
            dumps.push_back({Hex(m[1]), bytes});
        }
    }
    ASSERT_EQ(values.count("PC"), 1u) << play.out;
    EXPECT_EQ(values["PC"].second, stop);
    ASSERT_EQ(dumps.size(), std::size(kLocals)) << play.out;
    for (size_t i = 0; i < std::size(kLocals); ++i) {
        const Local& local = kLocals[i];
        SCOPED_TRACE(local.name);
        const unsigned address = (bp + static_cast<unsigned>(local.offset)) & 0xFF;
        ASSERT_EQ(values.count(local.name), 1u);
        EXPECT_EQ(values[local.name], std::make_pair(0u, address));
        EXPECT_EQ(dumps[i].first, 0u);
        const std::vector<unsigned> inS51(ram.begin() + address, ram.begin() + address + local.byteCount);
        EXPECT_EQ(inS51, local.bytes);
        EXPECT_EQ(dumps[i].second, inS51);
    }
}

}  // namespace
