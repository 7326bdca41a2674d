// C programs built with sdcc run here and on the s51 simulator up to their `finish` function: registers,
// internal RAM, the paged external RAM of the medium model and the console output must agree.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Sim51TestSupport.h"
#include "front51/DSim51Simulator.h"

namespace {

using namespace sim51test;

// Both runs share this bound. s51 gets it as a step count, RunHere counts towards it in batches,
// so a program that never reaches `finish` ends in a failed comparison instead of a hang.
constexpr long kInstructionLimit = 50'000'000;

// Both runs fill this in the same layout, so the test can compare field by field. An empty `iram`
// means that s51 reported nothing.
struct FinalState {
    unsigned pc = 0, a = 0, b = 0, psw = 0, sp = 0, dpl = 0, dph = 0;
    std::vector<unsigned> iram;
    std::vector<unsigned> pagedData;   // the bytes of the linker's paged segment (PSEG)
    std::string output;
};

using Program = SdccProgram;

// The addresses of the paged segment, from the linker map: empty outside the medium model.
std::vector<unsigned> PagedSegment(const Program& program)
{
    const long start = MapSymbol(program.ihx, "s_PSEG");
    const long length = MapSymbol(program.ihx, "l_PSEG");
    std::vector<unsigned> addresses;
    // A missing start symbol comes back as -1 and gives an empty list, as does a length of 0 or
    // -1. A start of 0x0400 with length 3 gives 0x0400, 0x0401 and 0x0402.
    for (long i = 0; start >= 0 && i < length; ++i)
        addresses.push_back(static_cast<unsigned>(start + i));
    return addresses;
}

FinalState RunInS51(const Program& program)
{
    // External RAM is cleared before the run, and the first arrival at `finish` ends it.
    const S51EndState end =
        RunS51ToFinish(program.ihx, program.finish, S51Run{kInstructionLimit, true, 1, PagedSegment(program)});
    FinalState state;
    // The default state keeps `iram` empty, which the caller's size assertion turns into a
    // failure.
    if (end.values.empty())
        return state;
    const std::vector<unsigned>& numbers = end.values;
    state.pc = numbers[0];
    state.a = numbers[1];
    state.b = numbers[2];
    state.psw = numbers[3];
    state.sp = numbers[4];
    state.dpl = numbers[5];
    state.dph = numbers[6];
    // Indexes 0 to 6 hold PC and the six registers. RunS51ToFinish has already cut the external
    // bytes off the end, so exactly the 256 bytes of internal RAM remain.
    state.iram.assign(numbers.begin() + 7, numbers.end());
    state.pagedData = end.xdata;
    state.output = end.uart;
    return state;
}

FinalState RunHere(const Program& program)
{
    // The ring is drained once, after the run, and a full ring refuses bytes, so it must hold the
    // program's whole output.
    RecordingClient client(1 << 20);
    DSim51Simulator simulator(client);
    EXPECT_EQ(simulator.Open(DSim51Settings{}), 0);
    std::map<unsigned, std::uint8_t> image;
    EXPECT_TRUE(ReadIntelHex(program.ihx, image));
    for (const auto& [address, value] : image)
        simulator.Core().WriteMemory(DSim51Cpu::kPageCode, address, &value, 1);
    // The breakpoint replaces the first byte of `finish` and must be written after the image,
    // which would otherwise overwrite it.
    const unsigned char breakpoint = DSim51Cpu::kBreakpointOpcode;
    simulator.Core().WriteMemory(DSim51Cpu::kPageCode, static_cast<unsigned>(program.finish), &breakpoint, 1);

    FinalState state;
    DSim51Cpu& cpu = simulator.Cpu();
    simulator.Core().WithLock([&] {
        long executed = 0;
        // Each batch that ends without the breakpoint counts as a full 1000 instructions, so at
        // most 50,000 batches run.
        while (executed < kInstructionLimit && cpu.ExecuteBatch(1000) != DSimBatchEnd::Breakpoint)
            executed += 1000;
        state.pc = cpu.PC();
        state.a = cpu.Sfr(DSim51Cpu::ACC);
        state.b = cpu.Sfr(DSim51Cpu::B);
        state.psw = cpu.Sfr(DSim51Cpu::PSW);
        state.sp = cpu.Sfr(DSim51Cpu::SP);
        state.dpl = cpu.Sfr(DSim51Cpu::DPL);
        state.dph = cpu.Sfr(DSim51Cpu::DPH);
        // On the 8052 the upper 128 bytes of internal RAM answer to indirect addressing only;
        // direct addresses from 0x80 up would give the SFRs instead.
        for (unsigned address = 0; address < 256; ++address)
            state.iram.push_back(cpu.Indirect(address));
        // Same address list and order as in the s51 run, so the two vectors match element by
        // element.
        for (unsigned address : PagedSegment(program))
            state.pagedData.push_back(cpu.Xdata(address));
    });
    state.output = client.DrainTTY();
    return state;
}

struct ProgramCase {
    const char* name;
    const char* outputStart;   // the program's first words, to show that it ran at all
    const char* flags;         // sdcc's
};

// Empty flags also tell the test to expect no paged segment, so a case with flags must be one that
// has paged data.
const ProgramCase kPrograms[] = {
    {"arith", "products ", ""},
    {"records", "Hello from the simulated 8051\r\n", ""},
    {"crc32", "crc32 ", ""},
    // Its globals in page 4 of external RAM: MOVX @Ri must take the page from P2.
    {"paged", "pdata ", "--model-medium --xram-loc 0x0400"},
};

TEST(Sim51Programs, SdccProgramsEndAsInS51)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    for (const ProgramCase& c : kPrograms) {
        SCOPED_TRACE(c.name);
        const Program program = BuildSdccProgram(c.name, c.name, c.flags);
        ASSERT_FALSE(program.ihx.empty()) << "sdcc failed";
        ASSERT_GE(program.finish, 0) << "no _finish in the map";
        const FinalState s51 = RunInS51(program);
        // Without this stop, a failed s51 run would show up as a long list of misleading register
        // differences.
        ASSERT_EQ(s51.iram.size(), 256u) << "s51 did not report the final state";
        const FinalState here = RunHere(program);
        EXPECT_EQ(here.output, s51.output);
        // rfind with position 0 can match at the very start only, so this is a prefix test.
        EXPECT_EQ(here.output.rfind(c.outputStart, 0), 0u) << here.output;
        // Agreement between the two PCs alone would not show that the program reached `finish`.
        EXPECT_EQ(here.pc, static_cast<unsigned>(program.finish));
        EXPECT_EQ(here.pc, s51.pc);
        EXPECT_EQ(here.a, s51.a);
        EXPECT_EQ(here.b, s51.b);
        EXPECT_EQ(here.psw, s51.psw);
        EXPECT_EQ(here.sp, s51.sp);
        EXPECT_EQ(here.dpl, s51.dpl);
        EXPECT_EQ(here.dph, s51.dph);
        EXPECT_EQ(here.iram, s51.iram);
        EXPECT_EQ(here.pagedData, s51.pagedData);
        // Two empty vectors compare equal, so this makes sure the paged case really compared some
        // bytes.
        EXPECT_EQ(here.pagedData.empty(), std::string(c.flags).empty()) << "a paged segment only in the medium model";
    }
}

TEST(Sim51Programs, IntelHexReaderTakesDataAndEndRecords)
{
    const std::string folder = MakeTempFolder("hex");
    const std::string path = folder + "/small.ihx";
    // The bytes before the checksum add up to 0x0F, and 0x0F + 0xF1 = 0x100, whose low byte is 0
    // as the format requires. The temporary stream closes at the end of the statement, before the
    // reader opens the file.
    std::ofstream(path) << ":0300000002000AF1\r\n:00000001FF\r\n";
    std::map<unsigned, std::uint8_t> bytes;
    ASSERT_TRUE(ReadIntelHex(path, bytes));
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[2], 0x0A);
    std::ofstream(path) << ":0300000002000AF2\n:00000001FF\n";   // bad checksum
    bytes.clear();
    EXPECT_FALSE(ReadIntelHex(path, bytes));
}

}  // namespace
