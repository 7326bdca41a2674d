// Opening the simulated 8051: memory model, UART on its SFRs, and the Output pane's one owner.
#include <gtest/gtest.h>

#include "Sim51TestSupport.h"
#include "front51/DSim51Simulator.h"
#include "front51/DSimUart.h"

namespace {

using sim51test::RecordingClient;

// Opens DSim51Simulator directly, without the debugger's interface, and checks the settings it
// accepts and how its UART behaves at the SFR addresses. A RecordingClient stands in for the user
// interface and collects terminal bytes and messages. The tests either step a short program or
// touch SCON (0x98) and SBUF (0x99) as direct bytes, so no worker run is needed. In the first
// test, an address below 0x80 is refused only if the UART is used, and a refused simulator stays
// closed.
TEST(DSim51Simulator, UartAddressBelowTheSfrsIsRefused)
{
    struct AddressCase {
        const char* name;
        DSim51Settings settings;
        int result;
    };
    DSim51Settings low;
    low.txDataAddress = 0x30;   // would hook 0xB0, P3
    DSim51Settings lowButUnused = low;
    lowButUnused.useSimUart = false;
    DSim51Settings lowRx;
    lowRx.rxStatusAddress = 0x7F;
    const AddressCase cases[] = {
        {"defaults", DSim51Settings{}, 0},
        {"Tx data address 0x30", low, -27},
        {"Rx status address 0x7F", lowRx, -27},
        {"UART off: addresses not used", lowButUnused, 0},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingClient client;
        DSim51Simulator simulator(client);
        EXPECT_EQ(simulator.Open(c.settings), c.result);
        EXPECT_EQ(simulator.IsOpen(), c.result == 0);
    }
}

TEST(DSim51Simulator, ProgramPollingTiLoopsOnceAndPrints)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    // MOV SBUF,#'A'; wait: JNB TI,wait; INC 30h (counts the polls); breakpoint
    const std::vector<std::uint8_t> program = {0x75, 0x99, 0x41, 0x05, 0x30, 0x30, 0x99, 0xFB,
                                               DSim51Cpu::kBreakpointOpcode};
    simulator.Core().WriteMemory(DSim51Cpu::kPageCode, 0, program.data(), static_cast<int>(program.size()));
    // MOV, INC, JNB, INC, JNB are five steps, after which PC is on the breakpoint. The remaining
    // steps leave the counter alone.
    for (int i = 0; i < 10; ++i)
        simulator.Core().Step();
    unsigned char polls = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x30, &polls, 1);
    EXPECT_EQ(polls, 2);   // the first poll sees TI clear, the second sees it set
    EXPECT_EQ(client.DrainTTY(), "A");
}

TEST(DSim51Simulator, KeysReachTheProgramThroughSbuf)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    simulator.Core().SendKeyHit('x');
    simulator.Core().SendKeyHit('y');
    unsigned char scon = 0, sbuf = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageDirect, 0x98, &scon, 1);
    // Bit 0 is RI, which tells the program that a received byte is waiting.
    EXPECT_EQ(scon & 0x01, 0x01);
    simulator.Core().ReadMemory(DSim51Cpu::kPageDirect, 0x99, &sbuf, 1);
    // The receiver holds one byte: the second key replaced the first, which nobody had read.
    EXPECT_EQ(sbuf, 'y');
}

TEST(DSim51Simulator, SecondOutputOwnerIsRefusedWithAMessage)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    auto second = std::make_unique<DSimUart>(simulator.Core(), 0, 0xC0, 1, 0xC1, 0xC0, 2, 0xC1);
    // Ownership moves to the core in the next call, so this plain pointer is kept for the check
    // below.
    DSimUart* secondUart = second.get();
    simulator.Core().AddPeripheral(std::move(second));
    ASSERT_EQ(client.ShownMessages().size(), 1u);
    EXPECT_EQ(client.ShownMessages()[0], "Only one peripheral can access Output Window");
    simulator.Core().SendKeyHit('k');   // still goes to the first UART
    // The hook is called directly, so the test takes the core's lock itself. The result is 0
    // because the key did not reach this UART.
    EXPECT_EQ(simulator.Core().WithLock([&] { return secondUart->ReadHook(0, 0xC1); }), 0);
    unsigned char sbuf = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageDirect, 0x99, &sbuf, 1);
    EXPECT_EQ(sbuf, 'k');
}

TEST(DSim51Simulator, ResetKeepsMemoryAndResetsTheUart)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    const unsigned char value = 0x5A;
    simulator.Core().WriteMemory(DSim51Cpu::kPageXdata, 0x1234, &value, 1);
    // Leaves a received byte waiting, so the cleared RI below is the work of the reset.
    simulator.Core().SendKeyHit('q');
    ASSERT_EQ(simulator.Core().Reset(), 0);
    unsigned char back = 0, scon = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageXdata, 0x1234, &back, 1);
    simulator.Core().ReadMemory(DSim51Cpu::kPageDirect, 0x98, &scon, 1);
    EXPECT_EQ(back, 0x5A);
    EXPECT_EQ(scon, 0x02);   // Rx empty, Tx ready
}

}  // namespace
