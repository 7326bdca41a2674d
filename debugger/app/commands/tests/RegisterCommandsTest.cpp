/*
 * Runs REGISTER, DEFREG and STATETEXT command lines through the fixture and checks both the
 * returned code and the register set that DModel::Registers() holds afterwards. The tests that
 * touch registers issue VERSION first, since REGISTER is refused until then. Registers defined by
 * DEFREG read and write target memory, so those tests compare the register values with the bytes
 * seen by Poke and Peek.
 */
#include "ModelFixture.h"

#include "grlib/GrErrors.h"

namespace {

class RegisterCommandsTest : public ModelFixture {};

TEST_F(RegisterCommandsTest, RegisterBeforeVersionIsTheWrongTarget)
{
    EXPECT_EQ(Run("REGISTER"), GrError::WrongTargetType);
    EXPECT_EQ(Run("R A 1"), GrError::WrongTargetType);
    ASSERT_EQ(Run("VERSION"), 0);
    EXPECT_EQ(Run("REGISTER"), 0);
}

TEST_F(RegisterCommandsTest, RegisterSetsAValueAndWritesTheBlock)
{
    ASSERT_EQ(Run("VERSION"), 0);
    struct Case {
        const char* name;
        const char* line;
        int result;
    };
    // The rows share one register set and the failing ones come last, so the checks below also
    // show that "REGISTER A" without a value leaves the 5A in place.
    const Case cases[] = {
        {"named register", "REGISTER a 5A", 0},
        {"program counter with an expression", "REG PC 1000+34", 0},
        {"flag bit of the flags byte", "R F0 1", 0},
        {"no such register", "REGISTER XYZ 1", GrError::NoSuchRegister},
        {"value missing", "REGISTER A", GrError::OperandMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.line), c.result);
    }
    const DTargetRegs& regs = DModel::Registers();
    EXPECT_EQ(regs.GetRegVal(0), 0x5Au);
    EXPECT_EQ(regs.GetRegVal(1), 0x1034u);
    EXPECT_EQ(regs.GetRegVal(2), 0x20u);  // PSW decoded again from the block the flag was written into
    // The program counter takes bytes 1 and 2, low byte first: 1000+34 is hexadecimal 1034, stored
    // as 34 10. Setting F0 turns on 0x20 in byte 3.
    const uint8_t* block = regs.RawBlock();
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[1], 0x34);
    EXPECT_EQ(block[2], 0x10);
    EXPECT_EQ(block[3], 0x20);
    std::string text;
    regs.GetValueString(3, text);
    EXPECT_EQ(text, "1");
}

TEST_F(RegisterCommandsTest, DefRegRefusesBadArgumentsAndPermanentRegisters)
{
    ASSERT_EQ(Run("VERSION"), 0);
    struct Case {
        const char* name;
        const char* line;
        int result;
    };
    const Case cases[] = {
        {"a front-end register", "DEFREG A 30 1", GrError::PermanentRegister},
        {"deleting a front-end register", "DEFREG -pc", GrError::PermanentRegister},
        {"deleting a register that does not exist", "DEFREG -X", 0},
        {"five bytes", "DEFREG X 100 5", GrError::IllegalValue},
        {"no byte count", "DEFREG X 100", GrError::OperandMissing},
        {"illegal name", "DEFREG 9abc 100 1", GrError::IllegalSymbolName},
        {"no name", "DEFREG", GrError::SymbolNameMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.line), c.result);
        // Four registers before and after each row: a refused or pointless DEFREG neither adds nor
        // removes one.
        EXPECT_EQ(DModel::Registers().Count(), 4);
    }
}

TEST_F(RegisterCommandsTest, DefRegAddsReplacesAndDeletesMemoryRegisters)
{
    ASSERT_EQ(Run("VERSION"), 0);
    Poke(0x30, {0x11, 0x22, 0x33});
    ASSERT_EQ(Run("DEFREG X 30 1"), 0);
    ASSERT_EQ(Run("DEFREG Y 31 2"), 0);
    DTargetRegs& regs = DModel::Registers();
    ASSERT_EQ(regs.Count(), 6);
    EXPECT_EQ(regs.GetRegVal(regs.GetRegIndex("X")), 0x11u);
    EXPECT_EQ(regs.GetRegVal(regs.GetRegIndex("Y")), 0x3322u);  // least significant byte first

    // ABCD goes to memory as CD at 31 and AB at 32, which is why X reads AB once it is moved to
    // 32.
    ASSERT_EQ(Run("REGISTER Y ABCD"), 0);
    EXPECT_EQ(Peek(0x31, 2), (std::vector<uint8_t>{0xCD, 0xAB}));

    // A replacement whose arguments fail keeps the register it would have replaced.
    EXPECT_EQ(Run("DEFREG X 40"), GrError::OperandMissing);
    ASSERT_GE(regs.GetRegIndex("X"), 0);
    EXPECT_EQ(static_cast<DMemoryRegister*>(regs.GetRegister(regs.GetRegIndex("X")))->Address().Address(), 0x30u);
    ASSERT_EQ(Run("DEFREG X 32 1"), 0);
    // Still six, because defining X again replaces the entry instead of adding a second one.
    EXPECT_EQ(regs.Count(), 6);
    EXPECT_EQ(regs.GetRegVal(regs.GetRegIndex("X")), 0xABu);  // written through Y above

    EXPECT_EQ(Run("DEFREG -X"), 0);
    EXPECT_EQ(Run("DEFREG -Y"), 0);
    EXPECT_EQ(regs.Count(), 4);
    EXPECT_EQ(Run("DEFREG -A"), GrError::PermanentRegister);
}

TEST_F(RegisterCommandsTest, StateTextNamesStatesBelow256)
{
    // The state number is decimal: 255 read as hexadecimal would be 597 and too large.
    EXPECT_EQ(Run("STATETEXT 255 Waiting for input"), 0);
    EXPECT_EQ(DModel::Registers().TargetStateString(255), "Waiting for input");
    EXPECT_EQ(Run("STATETEXT 256 x"), GrError::ValueTooLarge);
    EXPECT_EQ(Run("STATETEXT"), GrError::OperandMissing);
}

}  // namespace
