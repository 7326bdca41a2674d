/*
 * Exercises registers and register sets without a target. A register is described by a byte offset
 * and a mask: the block bytes from the offset are taken as a little-endian number, and the masked
 * bits are shifted down so that the lowest one becomes bit 0 of the value. The table-driven tests
 * cover reading, writing and display text, with SCOPED_TRACE naming the failing row. The remaining
 * tests cover lookup by name and index, state texts and the permanent-register boundary.
 */
#include <gtest/gtest.h>

#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"

namespace {

struct ReadCase {
    const char* name;
    std::vector<uint8_t> block;
    int offset;
    uint32_t mask;
    uint32_t value;
};

TEST(DTargetRegister, DecodesTheBitsUnderItsMask)
{
    // In the first row 0x5B & 0x18 is 0x18, and shifting it down by 3 gives 3. In the third, bytes
    // F0 0F form 0x0FF0, which becomes 0xFF after a shift by 4. Several blocks end exactly where
    // the masked bits end, so a Read that fetched four bytes regardless of the mask would run past
    // them.
    const ReadCase cases[] = {
        {"two bits in the middle of a byte", {0, 0, 0x5B, 0}, 2, 0x18, 3},
        {"16 bits at the end of the block", {0, 0, 0x34, 0x12}, 2, 0xFFFF, 0x1234},
        {"bits across a byte boundary", {0xF0, 0x0F}, 0, 0x0FF0, 0xFF},
        {"one high bit", {0x80}, 0, 0x80, 1},
        {"32 bits", {0x78, 0x56, 0x34, 0x12}, 0, 0xFFFFFFFF, 0x12345678},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        DTargetRegister reg("R", c.offset, c.mask, true, true);
        // Leaves the register dirty with a wrong value, so the checks below pass only if Read
        // replaces the value and also clears the dirty state.
        reg.SetValue(0xDEAD);
        EXPECT_EQ(reg.Read(c.block.data()), 0);
        EXPECT_EQ(reg.Value(), c.value);
        EXPECT_FALSE(reg.IsDirty());
    }
}

struct WriteCase {
    const char* name;
    std::vector<uint8_t> block;
    int offset;
    uint32_t mask;
    uint32_t value;
    std::vector<uint8_t> expected;
};

TEST(DTargetRegister, EncodesOnlyTheBitsUnderItsMask)
{
    // For the first row, clearing mask 0x18 in 0x5B leaves 0x43, and 1 shifted up by 3 adds 8,
    // giving 0x4B. Value 5 is binary 101; the mask has room for 01, so the result is the same. In
    // the last row the bytes form 0xAFF5; keeping 0xA005 and adding 0x0120 gives 0xA125, stored as
    // 25 A1.
    const WriteCase cases[] = {
        {"value 1 into mask 18", {0, 0, 0x5B, 0xEE}, 2, 0x18, 1, {0, 0, 0x4B, 0xEE}},
        {"higher bits of the value dropped", {0, 0, 0x5B, 0xEE}, 2, 0x18, 5, {0, 0, 0x4B, 0xEE}},
        {"16 bits little endian", {0xAA, 0, 0, 0xBB}, 1, 0xFFFF, 0x1234, {0xAA, 0x34, 0x12, 0xBB}},
        {"across a byte boundary", {0xF5, 0xAF}, 0, 0x0FF0, 0x12, {0x25, 0xA1}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block = c.block;
        DTargetRegister reg("R", c.offset, c.mask, true, true);
        EXPECT_EQ(reg.Write(block.data()), 0);
        EXPECT_EQ(block, c.block);  // a clean register writes nothing
        reg.SetValue(c.value);
        EXPECT_TRUE(reg.IsDirty());
        EXPECT_EQ(reg.Write(block.data()), 0);
        EXPECT_EQ(block, c.expected);
        EXPECT_FALSE(reg.IsDirty());
    }
}

TEST(DTargetRegister, ValueTextsHaveOneDigitPerBitOrPerNibble)
{
    struct Case {
        const char* name;
        bool binary;
        uint32_t mask;
        uint32_t value;
        const char* text;
    };
    // The width comes from the mask and not from the value: 0x12 under a 16-bit mask is padded to
    // "0012", and three bits round up to one hex digit. In binary, mask 0x0F gives four digits.
    const Case cases[] = {
        {"16-bit hex", false, 0xFFFF, 0x12, "0012"},
        {"3-bit hex", false, 0x07, 5, "5"},
        {"8-bit hex", false, 0xFF, 0xAB, "AB"},
        {"binary byte", true, 0xFF, 0x81, "10000001"},
        {"binary nibble", true, 0x0F, 0x5, "0101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds are held through the base type, so the binary text depends on ValueString
        // being virtual.
        std::unique_ptr<DTargetRegister> reg =
            c.binary ? std::make_unique<DTargetRegisterBinary>("R", 0, c.mask, true, true)
                     : std::make_unique<DTargetRegister>("R", 0, c.mask, true, true);
        reg->SetValue(c.value);
        std::string text;
        reg->ValueString(text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(DTargetRegs, FindsRegistersWithoutRegardToCaseAndAnswersOutOfRange)
{
    DTargetRegs regs(3);
    ASSERT_EQ(regs.Initialize(), 0);
    EXPECT_EQ(regs.Add(std::make_unique<DTargetRegister>("PC", 0, 0xFFFF, true, true)), 0);
    EXPECT_EQ(regs.Add(std::make_unique<DTargetRegister>("A", 2, 0xFF, true, true)), 1);
    // A 16-bit register at offset 2 would need byte 3 of a three-byte block, so it is refused and
    // the count stays at 2.
    EXPECT_EQ(regs.Add(std::make_unique<DTargetRegister>("PAST", 2, 0xFFFF, true, true)), GrError::IllegalValue);
    EXPECT_EQ(regs.Count(), 2);

    EXPECT_EQ(regs.GetRegIndex("pc"), 0);
    EXPECT_EQ(regs.GetRegIndex("a"), 1);
    EXPECT_EQ(regs.GetRegIndex("XYZ"), GrError::NoSuchRegister);
    // The getters answer a bad index with a neutral value (null, empty text, 0 or question marks),
    // while PutRegVal reports an error.
    EXPECT_EQ(regs.GetRegister(2), nullptr);
    EXPECT_STREQ(regs.GetRegName(-1), "");
    EXPECT_EQ(regs.GetRegVal(9), 0u);
    std::string text;
    regs.GetValueString(5, text);
    EXPECT_EQ(text, "????");
    EXPECT_EQ(regs.PutRegVal(7, 1, false), GrError::NoSuchRegister);

    EXPECT_EQ(regs.PutRegVal(1, 0x42, false), 0);
    EXPECT_EQ(regs.GetRegVal(1), 0x42u);
    // Deleting register 0 moves A down from index 1 to 0, so an index obtained before a Delete can
    // name another register afterwards.
    regs.Delete(0);
    EXPECT_EQ(regs.GetRegIndex("A"), 0);
}

TEST(DTargetRegs, StateNamesFallBackToTheNumberedText)
{
    DTargetRegs regs(1);
    regs.SetTargetStateString(2, "Idle");
    // An empty name counts as no name, so state 3 falls back to its number just as 40 and -1 do.
    regs.SetTargetStateString(3, "");
    EXPECT_EQ(regs.TargetStateString(2), "Idle");
    EXPECT_EQ(regs.TargetStateString(3), "State: 3");
    EXPECT_EQ(regs.TargetStateString(40), "State: 40");
    EXPECT_EQ(regs.TargetStateString(-1), "State: -1");
    regs.InitializeTargetStateStrings(2049, 2050);
    EXPECT_EQ(regs.TargetStateString(0), "Dummy Target (memory simulation only)");
}

TEST(DTargetRegs, PermanentRegistersAreFixedByTheFirstUserRegister)
{
    DTargetRegs regs(1);
    // Until the boundary is fixed an index counts as permanent, even in this set, to which no
    // register has been added.
    EXPECT_TRUE(regs.IsPermanent(0));
    EXPECT_TRUE(regs.IsPermanent(5));
    regs.FixPermanentRegisters(-1);  // an empty front-end set: no register is permanent
    EXPECT_FALSE(regs.IsPermanent(0));
    // If this second call took effect, index 0 would be permanent again; the check below shows
    // that the first call stands.
    regs.FixPermanentRegisters(3);   // fixed once
    EXPECT_FALSE(regs.IsPermanent(0));
}

}  // namespace
