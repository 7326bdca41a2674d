/*
 * Runs short 8051 machine-code programs one instruction at a time and checks the registers, flags,
 * memory and stack they leave behind. Each test builds a fresh Machine, which loads the bytes into
 * the code page and points PC at them, so no state passes from one test to another. Other tests
 * take the debugger's route through register blocks and paged memory access and compare it with
 * the CPU's own view. A recording peripheral hooked onto one SFR shows how often, and in what
 * order, an instruction or the debugger touches it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "front51/DSim51Cpu.h"
#include "front51/DSimMemory.h"
#include "front51/DSimPeripheral.h"

namespace {

using Cpu = DSim51Cpu;

// A CPU over its own memory image with separate pages, reset, with `program` at `origin`.
struct Machine {
    explicit Machine(std::vector<std::uint8_t> program = {}, unsigned origin = 0, bool separatePages = true)
        : cpu(memory)
    {
        // A window over all 64K keeps code, xdata and data pages apart, while a window of 0 to 0
        // folds every page onto page 0.
        memory.SetWindow(0, separatePages ? 0xFFFF : 0);
        cpu.BindMemory();
        cpu.ResetCpu();
        if (!program.empty())
            memory.Write(Cpu::kPageCode, origin, program.data(), static_cast<int>(program.size()));
        // Comes after the reset, which puts PC back to 0 and would otherwise lose the origin.
        cpu.SetPC(origin);
    }
    // Must stay declared before cpu: members are initialised in declaration order, and cpu is
    // constructed from this object.
    DSimMemory memory;
    DSim51Cpu cpu;
};

TEST(DSim51Cpu, ResetState)
{
    // Machine has already reset the CPU once, so the SFRs are dirtied before a second reset.
    // Otherwise a register that reset fails to touch could still show 0 and pass.
    Machine m;
    for (unsigned address = 0x80; address <= 0xFF; ++address)
        m.cpu.SetSfr(address, 0x5A);   // what a previous program left, TMOD, TCON and TH1 among them
    m.cpu.ResetCpu();
    EXPECT_EQ(m.cpu.Sfr(Cpu::SP), 0x07);
    EXPECT_EQ(m.cpu.PC(), 0u);
    for (unsigned port : {Cpu::P0, Cpu::P1, Cpu::P2, Cpu::P3})
        EXPECT_EQ(m.cpu.Sfr(port), 0xFF);
    EXPECT_EQ(m.cpu.Sfr(Cpu::PSW), 0);
    for (unsigned address = 0x80; address <= 0xFF; ++address) {
        const bool keepsOwnValue = address == Cpu::SP || address == Cpu::P0 || address == Cpu::P1 ||
                                   address == Cpu::P2 || address == Cpu::P3;
        if (!keepsOwnValue) {
            EXPECT_EQ(m.cpu.Sfr(address), 0) << std::hex << address;
        }
    }
    unsigned char block[19] = {};
    ASSERT_EQ(m.cpu.GetRegisterBlock(block, 19), 0);
    EXPECT_EQ(block[0], 1);    // state "Breakpoint"
    EXPECT_EQ(block[1], 12);   // PG: code page, since pages are separate
    EXPECT_EQ(block[18], 0x07);
}

// Flag and result cases: A and PSW before, the instruction, A and PSW after.
struct FlagCase {
    const char* name;
    std::uint8_t a, psw;
    std::vector<std::uint8_t> program;
    std::uint8_t b;
    // The whole PSW is compared, so an expected value must also name P whenever A ends with an odd
    // number of one bits, and must omit any flag that the instruction clears.
    std::uint8_t aAfter, pswAfter, bAfter;
};

// Two rows worked through: 0x80 + 0x80 is 0x100, so A is 0 with a carry out of bit 7 and none into
// it, which sets both CY and OV. 0xFB / 0x12 is 251 / 18, so A gets the quotient 13 (0x0D, three
// one bits, hence P) and B the remainder 17 (0x11).
const FlagCase kFlagCases[] = {
    {"ADD A,#80 with A 80",      0x80, 0x00, {0x24, 0x80}, 0, 0x00, Cpu::CY | Cpu::OV, 0},
    {"ADDC A,#0F with CY",       0x00, Cpu::CY, {0x34, 0x0F}, 0, 0x10, Cpu::AC | Cpu::P, 0},
    {"SUBB A,#01 with A 80",     0x80, 0x00, {0x94, 0x01}, 0, 0x7F, Cpu::OV | Cpu::AC | Cpu::P, 0},
    {"SUBB A,#FF with A 7F",     0x7F, 0x00, {0x94, 0xFF}, 0, 0x80, Cpu::CY | Cpu::OV | Cpu::P, 0},
    {"MUL AB 10 x 10",           0x10, 0x00, {0xA4}, 0x10, 0x00, Cpu::OV, 0x01},
    {"MUL AB clears CY",         0x02, Cpu::CY, {0xA4}, 0x03, 0x06, 0x00, 0x00},
    {"DIV AB 0xFB / 0x12",       0xFB, Cpu::CY, {0x84}, 0x12, 0x0D, Cpu::P, 0x11},
    {"DIV AB by 0 sets OV",      0x33, Cpu::CY, {0x84}, 0x00, 0x33, Cpu::OV, 0x00},
    {"DA A after 0x49 + 0x38",   0x81, Cpu::AC, {0xD4}, 0, 0x87, Cpu::AC, 0},
    {"DA A keeps a carry",       0x12, Cpu::CY, {0xD4}, 0, 0x72, Cpu::CY, 0},
    {"DA A 0x9A sets CY",        0x9A, 0x00, {0xD4}, 0, 0x00, Cpu::CY, 0},
    {"RLC A through CY",         0x80, Cpu::CY, {0x33}, 0, 0x01, Cpu::CY | Cpu::P, 0},
    {"RRC A through CY",         0x01, 0x00, {0x13}, 0, 0x00, Cpu::CY, 0},
    {"CJNE A,#data below",       0x10, 0x00, {0xB4, 0x20, 0x00}, 0, 0x10, Cpu::CY | Cpu::P, 0},
    {"SWAP A",                   0x3C, 0x00, {0xC4}, 0, 0xC3, 0x00, 0},
};

TEST(DSim51Cpu, FlagsAndResults)
{
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(c.name);
        Machine m(c.program);
        m.cpu.SetA(c.a);
        // Must follow SetA, because it keeps the parity bit belonging to the new A and adds the
        // flags of the case. CJNE shows why: it leaves A at 0x10, so the P it expects afterwards
        // is the one already present here.
        m.cpu.SetSfr(Cpu::PSW, static_cast<std::uint8_t>((m.cpu.Sfr(Cpu::PSW) & Cpu::P) | c.psw));
        m.cpu.SetSfr(Cpu::B, c.b);
        m.cpu.ExecuteInstruction();
        EXPECT_EQ(m.cpu.A(), c.aAfter);
        EXPECT_EQ(m.cpu.Sfr(Cpu::PSW), c.pswAfter);
        EXPECT_EQ(m.cpu.Sfr(Cpu::B), c.bAfter);
    }
}

TEST(DSim51Cpu, PcAdvancesByTheInstructionLength)
{
    // Every opcode that does not change the flow of control leaves PC after its last operand byte.
    for (unsigned opcode = 0; opcode < 256; ++opcode) {
        const unsigned low5 = opcode & 0x1F;
        // AJMP and ACALL carry three address bits in the top of the opcode, so testing the low
        // five bits catches all eight forms of each. The others are LJMP, LCALL, RET, RETI and JMP
        // @A+DPTR, plus 0xA5, which the 8051 instruction set leaves undefined.
        const bool flow = low5 == 0x01 || low5 == 0x11 || opcode == 0x02 || opcode == 0x12 || opcode == 0x22 ||
                          opcode == 0x32 || opcode == 0x73 || opcode == 0xA5;
        if (flow)
            continue;
        SCOPED_TRACE(opcode);
        // Operands of zero: relative jumps land on the next instruction either way.
        Machine m({static_cast<std::uint8_t>(opcode), 0, 0}, 0x100);
        m.cpu.ExecuteInstruction();
        EXPECT_EQ(m.cpu.PC(), 0x100 + Cpu::InstructionLength(static_cast<std::uint8_t>(opcode)));
    }
}

TEST(DSim51Cpu, AjmpAtTheEndOfABlockJumpsIntoTheNext)
{
    // PC is already 0x0800 when the target is formed. The opcode's top bits 001 give 0x100 and the
    // operand 0x34, so the result is 0x0800 + 0x134 = 0x0934. Taking the block of the AJMP itself
    // would give 0x0134.
    Machine m({0x21, 0x34}, 0x07FE);   // AJMP 0x134 of the 2 KB block of the next instruction
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.PC(), 0x0934u);
}

TEST(DSim51Cpu, CallPushesLowByteFirstAndRetReturns)
{
    // The call is three bytes long, so the return address is 0x0103. SP is incremented before each
    // store: from 0x07 it puts 0x03 at 0x08 and 0x01 at 0x09, and RET takes them back in reverse.
    Machine m({0x12, 0x02, 0x00}, 0x0100);   // LCALL 0x0200
    const std::uint8_t ret = 0x22;
    m.memory.Write(Cpu::kPageCode, 0x0200, &ret, 1);
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.PC(), 0x0200u);
    EXPECT_EQ(m.cpu.Sfr(Cpu::SP), 0x09);
    EXPECT_EQ(m.cpu.Indirect(0x08), 0x03);
    EXPECT_EQ(m.cpu.Indirect(0x09), 0x01);
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.PC(), 0x0103u);
    EXPECT_EQ(m.cpu.Sfr(Cpu::SP), 0x07);
}

TEST(DSim51Cpu, PushThenPopKeepsSp)
{
    Machine m({0xC0, 0x30, 0xD0, 0x31});   // PUSH 30h; POP 31h
    const std::uint8_t value = 0x5A;
    m.memory.Write(Cpu::kPageData, 0x30, &value, 1);
    m.cpu.ExecuteInstruction();
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.Sfr(Cpu::SP), 0x07);
    EXPECT_EQ(m.cpu.Indirect(0x31), 0x5A);
}

// On the stack pointer itself, PUSH increments SP before it reads it and POP decrements SP before it
// writes it, as the chip does.
TEST(DSim51Cpu, PushAndPopOfSpAsOnTheChip)
{
    // SP goes from 0x40 to 0x41 before the operand is read, so the byte stored at 0x41 is 0x41 and
    // not 0x40.
    Machine push({0x75, 0x81, 0x40, 0xC0, 0x81});   // MOV SP,#40h; PUSH SP
    push.cpu.ExecuteInstruction();
    push.cpu.ExecuteInstruction();
    EXPECT_EQ(push.cpu.Sfr(Cpu::SP), 0x41);
    EXPECT_EQ(push.cpu.Indirect(0x41), 0x41);

    // POP reads 0x20 from address 0x32 and lowers SP to 0x31, then the popped byte overwrites it.
    // The other order would end at 0x1F.
    Machine pop({0x75, 0x81, 0x32, 0x75, 0x32, 0x20, 0xD0, 0x81});   // MOV SP,#32h; MOV 32h,#20h; POP SP
    for (int i = 0; i < 3; ++i)
        pop.cpu.ExecuteInstruction();
    EXPECT_EQ(pop.cpu.Sfr(Cpu::SP), 0x20);
}

TEST(DSim51Cpu, IndirectReachesUpperRamAndDirectReachesSfrs)
{
    // Address 0x90 names two different bytes: upper internal RAM when reached through R0, and port
    // P1 when written directly. Distinct values show that neither write lands in the other.
    Machine m({0x78, 0x90, 0x76, 0x11, 0x75, 0x90, 0x22});   // MOV R0,#90h; MOV @R0,#11h; MOV 90h,#22h
    m.cpu.ExecuteInstruction();
    m.cpu.ExecuteInstruction();
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.Indirect(0x90), 0x11);
    EXPECT_EQ(m.cpu.Sfr(Cpu::P1), 0x22);
}

TEST(DSim51Cpu, MovxAtRiTakesItsHighByteFromP2)
{
    // With P2 at 0x12 and R0 at 0x34 the load uses 0x1234. P2 then becomes 0x56, which sends the
    // store to 0x5634. The marker at 0x0034 would be read or overwritten if P2 were ignored.
    Machine m({0x78, 0x34, 0xE2, 0xF2});   // MOV R0,#34h; MOVX A,@R0; MOVX @R0,A
    const std::uint8_t paged = 0x77;
    const std::uint8_t pageZero = 0x55;
    m.memory.Write(Cpu::kPageXdata, 0x1234, &paged, 1);
    m.memory.Write(Cpu::kPageXdata, 0x0034, &pageZero, 1);
    m.cpu.SetSfr(Cpu::P2, 0x12);
    m.cpu.ExecuteInstruction();
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.A(), 0x77);
    m.cpu.SetSfr(Cpu::P2, 0x56);
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.Xdata(0x5634), 0x77);
    EXPECT_EQ(m.cpu.Xdata(0x0034), 0x55);
}

TEST(DSim51Cpu, BitAddressesReachRamAndSfrBits)
{
    // Bits 0 to 7Fh lie in internal RAM from 20h, eight to a byte, so 7Fh is bit 7 of 2Fh. From
    // 80h up, the low three bits select the bit and the rest is the SFR address: F3h is bit 3 of
    // F0h, register B.
    Machine m({0xD2, 0x00, 0xD2, 0x7F, 0xD2, 0xF3, 0xA2, 0x7F});   // SETB 0; SETB 7Fh; SETB B.3; MOV C,7Fh
    for (int i = 0; i < 4; ++i)
        m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.Indirect(0x20), 0x01);
    EXPECT_EQ(m.cpu.Indirect(0x2F), 0x80);
    EXPECT_EQ(m.cpu.Sfr(Cpu::B), 0x08);
    EXPECT_TRUE(m.cpu.Sfr(Cpu::PSW) & Cpu::CY);
}

TEST(DSim51Cpu, DirectPswWriteKeepsPUntilAIsWritten)
{
    // A is 0 here, so its real parity bit would be 0. The 1 written directly must survive the NOP,
    // which shows that P is not worked out afresh on every instruction or read.
    Machine m({0x75, 0xD0, 0x01, 0x00, 0x04});   // MOV PSW,#1; NOP; INC A
    m.cpu.ExecuteInstruction();
    m.cpu.ExecuteInstruction();
    EXPECT_EQ(m.cpu.Sfr(Cpu::PSW), 0x01);
    m.cpu.ExecuteInstruction();   // A = 1: odd parity
    EXPECT_EQ(m.cpu.Sfr(Cpu::PSW), 0x01);
    EXPECT_EQ(m.cpu.A(), 0x01);
}

TEST(DSim51Cpu, BreakpointByteStopsTheBatchAndStaysOnIt)
{
    // Two NOPs run, then the batch ends with PC on the breakpoint byte instead of after it.
    // Running again therefore makes no progress until the byte is replaced or PC is moved.
    Machine m({0x00, 0x00, Cpu::kBreakpointOpcode, 0x00});
    EXPECT_EQ(m.cpu.ExecuteBatch(10), DSimBatchEnd::Breakpoint);
    EXPECT_EQ(m.cpu.PC(), 2u);
    EXPECT_EQ(m.cpu.ExecuteBatch(10), DSimBatchEnd::Breakpoint);   // still there
    EXPECT_EQ(m.cpu.PC(), 2u);
}

TEST(DSim51Cpu, RegisterBlockRoundTripAndBankChange)
{
    Machine m;
    // Gives every register of the four banks its own value: R0 of bank n holds 0xA0 + 8 * n, so
    // the value alone tells which bank was read.
    for (unsigned address = 0; address < 0x20; ++address) {
        const auto value = static_cast<std::uint8_t>(0xA0 + address);
        m.memory.Write(Cpu::kPageData, address, &value, 1);
    }
    unsigned char block[19] = {};
    ASSERT_EQ(m.cpu.GetRegisterBlock(block, 19), 0);
    EXPECT_EQ(block[8], 0xA0);
    // The bank select changes while entries 8 to 15 still hold the registers of bank 0. They have
    // to be written back to the old bank before the switch, or internal RAM 0x08 would receive
    // 0xA0. The call then refills those entries from the new bank. Entries 16 and 17 hold PC, low
    // byte first.
    block[2] = 0x08;   // RB = 1
    block[6] = 0x03;
    block[3] = 0x34;
    block[4] = 0x12;
    block[16] = 0x78;
    block[17] = 0x56;
    block[18] = 0x60;
    ASSERT_EQ(m.cpu.PutRegisterBlock(block, 19), 0);
    EXPECT_EQ(block[8], 0xA8);    // the block now shows bank 1: internal RAM 0x08..0x0F
    EXPECT_EQ(block[15], 0xAF);
    EXPECT_EQ(m.cpu.Indirect(0x00), 0xA0);   // bank 0 got its own registers back unchanged
    EXPECT_EQ(m.cpu.PC(), 0x5678u);
    EXPECT_EQ(m.cpu.Sfr(Cpu::SP), 0x60);
    EXPECT_EQ(m.cpu.Sfr(Cpu::PSW), 0x08);   // A = 3 has even parity: P clear
    unsigned char back[19] = {};
    ASSERT_EQ(m.cpu.GetRegisterBlock(back, 19), 0);
    EXPECT_EQ(back[3], 0x34);
    EXPECT_EQ(back[4], 0x12);
    EXPECT_EQ(back[8], 0xA8);
    unsigned char shortBlock[18] = {};
    EXPECT_EQ(m.cpu.GetRegisterBlock(shortBlock, 18), -104);
    EXPECT_EQ(m.cpu.PutRegisterBlock(shortBlock, 18), -104);
}

TEST(DSim51Cpu, DebuggerPagesReachEachSpace)
{
    Machine m;
    const unsigned char one = 1;
    // On the bit page one buffer byte stands for one bit. Bit 9 is in byte 0x20 + 9 / 8 = 0x21 at
    // position 1, which gives 0x02.
    ASSERT_EQ(m.cpu.WriteMemory(Cpu::kPageBit, 0x09, &one, 1), 0);    // bit 9: 21h.1
    EXPECT_EQ(m.cpu.Indirect(0x21), 0x02);
    ASSERT_EQ(m.cpu.WriteMemory(Cpu::kPageBit, 0xE7, &one, 1), 0);    // ACC.7
    EXPECT_EQ(m.cpu.A(), 0x80);
    const unsigned char sfrValue = 0x55;
    ASSERT_EQ(m.cpu.WriteMemory(Cpu::kPageDirect, 0xF0, &sfrValue, 1), 0);
    EXPECT_EQ(m.cpu.Sfr(Cpu::B), 0x55);
    const unsigned char codeBytes[2] = {0x12, 0x34};
    ASSERT_EQ(m.cpu.WriteMemory(Cpu::kPageCode, 0xFFFF, codeBytes, 2), 0);   // wraps to 0
    EXPECT_EQ(m.cpu.Code(0xFFFF), 0x12);
    EXPECT_EQ(m.cpu.Code(0x0000), 0x34);
    // The filler 9 is no possible bit value, so both entries must really have been written.
    unsigned char bits[2] = {9, 9};
    ASSERT_EQ(m.cpu.ReadMemory(Cpu::kPageBit, 0x08, bits, 2), 0);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 1);
}

TEST(DSim51Cpu, UnknownPageReadsZerosAndWritesNothing)
{
    Machine m;
    // An unknown page counts as success, not as an error, and the buffer is still overwritten, so
    // a caller can't tell it from memory full of zeros.
    unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(m.cpu.ReadMemory(7, 0x10, bytes, 4), 0);
    for (unsigned char b : bytes)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(m.cpu.WriteMemory(7, 0x10, bytes, 4), 0);
}

TEST(DSim51Cpu, OneAddressSpaceSharesCodeXdataAndRam)
{
    Machine m({}, 0, false);
    const unsigned char value = 0x42;
    m.cpu.WriteMemory(Cpu::kPageXdata, 0x30, &value, 1);
    EXPECT_EQ(m.cpu.Code(0x30), 0x42);
    EXPECT_EQ(m.cpu.Indirect(0x30), 0x42);
    unsigned char block[19] = {};
    m.cpu.GetRegisterBlock(block, 19);
    EXPECT_EQ(block[1], 0);   // PG
}

// A peripheral that records hook calls on one SFR.
class RecordingPeripheral : public DSimPeripheral, public DSimPeripheralHost {
public:
    // The object serves as its own host, which spares the tests a second class; the host calls it
    // receives do nothing.
    RecordingPeripheral() : DSimPeripheral(static_cast<DSimPeripheralHost&>(*this)) {}
    int ReadHook(unsigned page, unsigned address) override
    {
        // A log entry is a letter, the page, and the address in decimal, so a read of SFR 0x98
        // appears as "R0:152". Peeks use P and writes use W with the value.
        calls.push_back("R" + std::to_string(page) + ":" + std::to_string(address));
        return value;
    }
    int PeekHook(unsigned page, unsigned address) override
    {
        calls.push_back("P" + std::to_string(page) + ":" + std::to_string(address));
        return value;
    }
    void WriteHook(unsigned page, unsigned address, int v) override
    {
        calls.push_back("W" + std::to_string(page) + ":" + std::to_string(address) + "=" + std::to_string(v));
        value = v;
    }
    void SendTTYByte(char) override {}
    void ClaimOutput(DSimPeripheral*) override {}
    std::vector<std::string> calls;
    int value = 0x0F;
};

TEST(DSim51Cpu, ReadModifyWriteOnAHookedSfrReadsOnceThenWrites)
{
    struct HookCase {
        const char* name;
        std::vector<std::uint8_t> program;
        std::vector<std::string> calls;
    };
    // The peripheral starts at 0x0F, from which the written values follow: plus 1 is 16, OR 0x30
    // is 63, without bit 0 it is 14, and without bit 1 it is 13. A plain move to the register must
    // not read it first, since a read can have side effects in a peripheral.
    const HookCase cases[] = {
        {"INC direct", {0x05, 0x98}, {"R0:152", "W0:152=16"}},
        {"ORL direct,#data", {0x43, 0x98, 0x30}, {"R0:152", "W0:152=63"}},
        {"CLR bit", {0xC2, 0x98}, {"R0:152", "W0:152=14"}},
        {"JBC bit", {0x10, 0x99, 0x00}, {"R0:152", "W0:152=13"}},
        {"MOV A,direct", {0xE5, 0x98}, {"R0:152"}},
        {"MOV direct,#data", {0x75, 0x98, 0x01}, {"W0:152=1"}},
        {"JB bit reads only", {0x20, 0x98, 0x00}, {"R0:152"}},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m(c.program);
        RecordingPeripheral peripheral;
        m.cpu.SetSfrReadHook(0x98, &peripheral);
        m.cpu.SetSfrWriteHook(0x98, &peripheral);
        m.cpu.ExecuteInstruction();
        EXPECT_EQ(peripheral.calls, c.calls);
    }
}

// The debugger's reads of a hooked SFR, by byte and by bit, peek at the peripheral and never read it.
TEST(DSim51Cpu, DebuggerReadsOfAHookedSfrPeek)
{
    struct PeekCase {
        const char* name;
        unsigned page;
        unsigned address;
        std::uint8_t expected;
    };
    const PeekCase cases[] = {
        {"direct byte", DSim51Cpu::kPageDirect, 0x98, 0x0F},
        {"bit 98.0", DSim51Cpu::kPageBit, 0x98, 1},
        {"bit 98.4", DSim51Cpu::kPageBit, 0x9C, 0},
    };
    for (const PeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m({0x00});
        RecordingPeripheral peripheral;
        m.cpu.SetSfrReadHook(0x98, &peripheral);
        std::uint8_t byte = 0xAA;
        ASSERT_EQ(m.cpu.ReadMemory(c.page, c.address, &byte, 1), 0);
        EXPECT_EQ(byte, c.expected);
        // Even a single bit costs one peek of the whole byte, and the exact comparison would also
        // expose an extra read.
        EXPECT_EQ(peripheral.calls, std::vector<std::string>{"P0:152"});
    }
}

}  // namespace
