/*
 * Checks the register model of the 8051 against a 19-byte block kept by a simulated interface. A
 * test builds a Front51Model, which installs the global DModel, sets bytes in model.comm.registers
 * and calls Read to bring them into the register object. Changes travel back through the same
 * interface, so the tests compare both the register object and the vector behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Front51TestSupport.h"
#include "front51/DTargetRegs51.h"

using front51test::Front51Model;

namespace {

// The cast is unchecked and relies on a live Front51Model, whose constructor builds the global
// model and whose destructor kills it.
DTargetRegs51& Registers51()
{
    return static_cast<DTargetRegs51&>(DModel::Registers());
}

TEST(DTargetRegs51, RegistersAreViewsOfTheNineteenByteBlock)
{
    Front51Model model;
    DTargetRegs51& regs = Registers51();
    EXPECT_EQ(regs.RawBlockSize(), 19);
    EXPECT_EQ(regs.Count(), 31);
    EXPECT_STREQ(regs.GetRegName(0), "A");
    EXPECT_STREQ(regs.GetRegName(regs.GetPcRegIndex()), "PC");
    EXPECT_STREQ(regs.GetRegName(regs.GetPageRegIndex()), "PG");
    EXPECT_STREQ(regs.GetRegName(regs.GetStateRegIndex()), "$$STATE");

    // state, PG, PSW, DPL, DPH, IE, A, B, R0-R7, PC low, PC high, SP
    model.comm.registers = {3, 1, 0x99, 0x34, 0x12, 0x81, 0xA5, 0x5A, 0, 1, 2, 3, 4, 5, 6, 7, 0xCD, 0xAB, 0x07};
    // Filling the vector changes only the target's side; the register object takes the values over
    // in Read.
    ASSERT_EQ(regs.Read(true), 0);
    // PSW 0x99 is 1001 1001 in binary: C (bit 7) and P (bit 0) are 1, V (bit 2) is 0, and bits 4
    // and 3 give bank 3 for RB. A pair takes its high byte from the higher register, so R3 = 3 and
    // R2 = 2 make RR2 0x0302.
    const struct {
        const char* name;
        uint32_t value;
        const char* text;
    } cases[] = {
        {"A", 0xA5, "A5"},     {"B", 0x5A, "5A"},      {"R7", 7, "07"},       {"DPTR", 0x1234, "1234"},
        {"DPH", 0x12, "12"},   {"DPL", 0x34, "34"},    {"PC", 0xABCD, "ABCD"}, {"SP", 7, "07"},
        {"IE", 0x81, "81"},    {"RB", 3, "3"},         {"PSW", 0x99, "99"},   {"CAF11VXP", 0x99, "10011001"},
        {"PSW.C", 1, "1"},     {"PSW.P", 1, "1"},      {"PSW.V", 0, "0"},     {"PG", 1, "01"},
        {"RR2", 0x0302, "0302"}, {"RR6", 0x0706, "0706"}, {"$$STATE", 3, "03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = regs.GetRegIndex(c.name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(regs.GetRegVal(index), c.value);
        std::string text;
        regs.GetValueString(index, text);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(regs.SP(), 7u);
    EXPECT_EQ(regs.A(), 0xA5u);
    EXPECT_EQ(regs.DPTR(), 0x1234u);
    MappedAddress exe;
    regs.GetExeAddress(exe);
    EXPECT_EQ(exe.Address(), 0xABCDu);
    EXPECT_EQ(regs.GetTargetState(), 3);
}

TEST(DTargetRegs51, ChangingDphWritesOnlyItsByte)
{
    Front51Model model;
    DTargetRegs51& regs = Registers51();
    // Offsets 3 and 4 are DPL and DPH, so DPTR starts as 0x1234 and must become 0x5634 when DPH
    // alone changes.
    model.comm.registers = {0, 0, 0, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x07};
    ASSERT_EQ(regs.Read(true), 0);
    ASSERT_EQ(regs.PutRegVal(regs.GetRegIndex("DPH"), 0x56, true), 0);
    EXPECT_EQ(model.comm.registers[4], 0x56);
    EXPECT_EQ(model.comm.registers[3], 0x34);
    EXPECT_EQ(regs.DPTR(), 0x5634u);
    ASSERT_EQ(regs.PutRegVal(regs.GetRegIndex("RB"), 2, true), 0);
    // Bank 2 sits in bits 4 and 3 of PSW, at offset 2 of the block: 2 << 3 is 0x10.
    EXPECT_EQ(model.comm.registers[2], 0x10);
}

TEST(DTargetRegs51, StateNamesComeFromTheStringTable)
{
    Front51Model model;
    DTargetRegs51& regs = Registers51();
    EXPECT_EQ(regs.TargetStateString(0), "RESET");
    EXPECT_EQ(regs.TargetStateString(6), "RI & TI: Serial");
    EXPECT_EQ(regs.TargetStateString(23), "IEX8: External Int 8");
    // 23 is the highest state tested that has a name; 24 and the negative value fall back to the
    // number itself.
    EXPECT_EQ(regs.TargetStateString(24), "State: 24");
    EXPECT_EQ(regs.TargetStateString(-1), "State: -1");
}

// SP is incremented before each byte is stored, modulo 256: from 0xFE the low byte goes to 0xFF,
// the high byte to 0x00, and SP ends at 0x00.
struct PushCase {
    const char* name;
    uint8_t sp;
    uint8_t spAfter;
    uint32_t lowAt;
    uint32_t highAt;
};

TEST(DTargetRegs51, PushWritesTheReturnAddressLowByteFirstAndWrapsAt256)
{
    const PushCase cases[] = {
        {"SP 07", 0x07, 0x09, 0x08, 0x09},
        {"SP FE", 0xFE, 0x00, 0xFF, 0x00},
        {"SP FF", 0xFF, 0x01, 0x00, 0x01},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        Front51Model model;
        DTargetRegs51& regs = Registers51();
        model.comm.registers[18] = c.sp;
        ASSERT_EQ(regs.Read(true), 0);
        ASSERT_EQ(regs.PushAddress(MappedAddress(0, 0x1234), false), 0);
        EXPECT_EQ(regs.SP(), c.spAfter);
        EXPECT_EQ(model.comm.registers[18], c.spAfter);
        EXPECT_EQ(model.comm.Get(0, c.lowAt, 1)[0], 0x34);
        EXPECT_EQ(model.comm.Get(0, c.highAt, 1)[0], 0x12);
        // The interface wraps only at 64 KB, so a push that did not wrap at 256 would reach 0x100
        // in the same page. The recorded addresses also show a stray write made beside the
        // expected ones.
        for (const auto& [page, address] : model.comm.written)
            EXPECT_LT(address, 0x100u) << "a stack byte written outside internal RAM";
    }
}

TEST(DTargetRegs51, AFarPushIsNotSupportedAndChangesNothing)
{
    Front51Model model;
    DTargetRegs51& regs = Registers51();
    model.comm.registers[18] = 0x07;
    ASSERT_EQ(regs.Read(true), 0);
    EXPECT_EQ(regs.PushAddress(MappedAddress(0, 0x1234), true), GrError::NotSupported);
    EXPECT_EQ(regs.SP(), 7u);
    // This counts memory writes only; the check of SP before it covers the register side.
    EXPECT_EQ(model.comm.writeCalls, 0);
}

}  // namespace
