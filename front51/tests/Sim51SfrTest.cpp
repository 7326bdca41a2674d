// The SFRs of a program built by sdcc, at a stop and after RESET, as the debugger reads them from the
// simulated 8051 (page F, the direct bytes), against what s51 shows for the same program. The UART's
// ready bits TI and RI are the simulated UART's own (a transmitter that is ready again one status read
// after each byte), so SCON's other bits are compared with s51 and those two with the UART's.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Sim51FrameSession.h"
#include "Sim51TestSupport.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"

namespace {

using namespace sim51test;

constexpr long kInstructionLimit = 1'000'000;
constexpr unsigned kScon = 0x98;
constexpr unsigned kUartReadyBits = 0x03;   // TI, RI

using SfrBytes = std::array<unsigned, 128>;   // 0x80..0xFF

struct S51Sfrs {
    SfrBytes atStop{};
    SfrBytes afterReset{};
    bool complete = false;
};

// s51 runs the program to `finish`, shows the SFRs, resets and shows them again.
S51Sfrs RunInS51(const std::string& ihx, long finish)
{
    std::ostringstream script;
    script << "break " << finish << "\nstep " << kInstructionLimit << "\nexpr " << kS51Marker << "\n";
    for (unsigned address = 0x80; address <= 0xFF; ++address)
        script << "expr sfr[" << address << "]\n";
    script << "reset\n";
    for (unsigned address = 0x80; address <= 0xFF; ++address)
        script << "expr sfr[" << address << "]\n";
    const std::vector<unsigned> values = S51NumbersAfterMarker(RunS51(script.str(), ihx));
    S51Sfrs sfrs;
    if (values.size() != 256)
        return sfrs;
    for (unsigned i = 0; i < 128; ++i) {
        sfrs.atStop[i] = values[i];
        sfrs.afterReset[i] = values[128 + i];
    }
    sfrs.complete = true;
    return sfrs;
}

// The direct bytes 0x80..0xFF as the debugger reads them.
SfrBytes ReadSfrs()
{
    std::array<uint8_t, 128> bytes{};
    EXPECT_EQ(DModel::TargetComm().ReadMemory(MappedAddress(0xF, 0x80), bytes.data(), 128), 0);
    SfrBytes sfrs{};
    for (unsigned i = 0; i < 128; ++i)
        sfrs[i] = bytes[i];
    return sfrs;
}

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Every SFR but SCON's ready bits as s51 has it; those two as the UART shows them.
void ExpectSfrsAsInS51(const SfrBytes& here, const SfrBytes& s51, unsigned uartReadyBits)
{
    for (unsigned address = 0x80; address <= 0xFF; ++address) {
        const unsigned i = address - 0x80;
        SCOPED_TRACE("SFR " + Hex(address));
        if (address == kScon) {
            EXPECT_EQ(Hex(here[i] & ~kUartReadyBits), Hex(s51[i] & ~kUartReadyBits));
            EXPECT_EQ(Hex(here[i] & kUartReadyBits), Hex(uartReadyBits));
        } else {
            EXPECT_EQ(Hex(here[i]), Hex(s51[i]));
        }
    }
}

TEST(Sim51Sfrs, AtAStopAndAfterResetEqualS51)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const SdccProgram program = BuildSdccProgram("sfrsetup", "sfrs");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc failed";
    ASSERT_GE(program.finish, 0) << "no _finish in the map";
    const S51Sfrs s51 = RunInS51(program.ihx, program.finish);
    ASSERT_TRUE(s51.complete) << "s51 did not report the SFRs";
    // The fixture's own check: the program's set-up is what s51 shows at the stop.
    ASSERT_EQ(Hex(s51.atStop[kScon - 0x80]), "90");
    ASSERT_EQ(Hex(s51.atStop[0x89 - 0x80]), "21");

    FrameSession session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("LOAD \"" + program.ihx + "\""), 0) << session.errors;
    ASSERT_EQ(session.Run("BREAKPOINT c:" + Hex(static_cast<unsigned>(program.finish))), 0);
    ASSERT_EQ(session.Run("GO"), 0);
    ASSERT_EQ(session.Run("WAITFORSTOP 60"), 0) << session.errors;
    {
        SCOPED_TRACE("at the stop in finish");
        // TI reads set again: the program's last status read after its byte was the one that showed it
        // clear.
        ExpectSfrsAsInS51(ReadSfrs(), s51.atStop, 0x02);
    }
    ASSERT_EQ(session.Run("RESET"), 0) << session.errors;
    {
        SCOPED_TRACE("after RESET");
        // The UART's transmitter is idle after a reset: TI reads set.
        ExpectSfrsAsInS51(ReadSfrs(), s51.afterReset, 0x02);
    }
}

}  // namespace
