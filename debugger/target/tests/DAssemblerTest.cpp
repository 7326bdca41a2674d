#include "debugger/target/tests/AssemblerTestSupport.h"

namespace {

struct AsmCase {
    const char* name;
    const char* line;
    int result;                   // the length, or the error
    std::vector<uint8_t> bytes;   // at 0x1000 when the result is a length
};

TEST_F(DAssemblerTest, OperandsMatchTheFormats)
{
    const AsmCase cases[] = {
        {"literal characters ignore case", "ld a,#12", 2, {0x01, 0x12}},
        {"no blank is skipped before a literal", "LD A, #12", GrError::BadArgument, {}},
        {"blanks before an expression are skipped", "LD A,  34", 2, {0x02, 0x34}},
        {"%D takes 255", "PUTB 0FF", 2, {0x0B, 0xFF}},
        {"%D refuses 256", "PUTB 100", GrError::ValueTooLarge, {}},
        {"%D skips <, > and |", "PUTB >12", 2, {0x0B, 0x12}},
        {"an expression is an operand", "PUTB 10+2", 2, {0x0B, 0x12}},
        {"a comment after the operands", "PUTB 12 ; twelve", 2, {0x0B, 0x12}},
        {"text after the operands", "PUTB 12 x", GrError::ExtraCharacters, {}},
        {"a missing operand", "PUTB", GrError::OperandMissing, {}},
        {"a register is no expression", "PUTB R1", GrError::RegisterNotAllowed, {}},
        {"%X takes -5", "ADDX -5", 2, {0x05, 0xFB}},
        {"%X takes -128", "ADDX -80", 2, {0x05, 0x80}},
        {"%X refuses -129", "ADDX -81", GrError::ValueTooLarge, {}},
        {"%X refuses 128", "ADDX 80", GrError::ValueTooLarge, {}},
        {"%R takes a register's index", "PUSH r1", 2, {0x06, 0x01}},
        {"%R refuses another name", "PUSH Q", GrError::NoSuchRegister, {}},
        {"%d takes 15", "SET 15", 2, {0x07, 0x0F}},
        {"%d refuses 16", "SET 16", GrError::ValueTooLarge, {}},
        {"%d is decimal only", "SET 1A", GrError::IllegalDigit, {}},
        {"%i after a literal", "LD R7", 2, {0x03, 0x07}},
        {"%i refuses 8", "LD R8", GrError::ValueTooLarge, {}},
        {"%* skips up to its delimiter", "MOVE whatever,5", 2, {0x09, 0x05}},
        {"literal parentheses", "PAIR (3),4", 3, {0x0C, 0x03, 0x04}},
        {"an alias", "LOAD A,#3", 2, {0x01, 0x03}},
        {"a line the encoder recognises itself", "DB 42", 2, {0x0A, 0x42}},
        {"an unknown mnemonic", "FOO 1", GrError::UnknownOpcode, {}},
        {"an empty line", "", 0, {}},
        {"a comment line", "; LD A,#1", 0, {}},
        {"blanks only", "   ", 0, {}},
    };
    for (const AsmCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(comm.memory.begin(), comm.memory.end(), 0xAA);
        comm.writes = 0;
        EXPECT_EQ(assembler.Assemble(c.line, MappedAddress(0, 0x1000)), c.result);
        if (c.result > 0) {
            EXPECT_EQ(At(0x1000, c.result), c.bytes);
            EXPECT_EQ(comm.writes, 1);
        } else {
            // A failing or empty line writes nothing.
            EXPECT_EQ(comm.writes, 0);
            EXPECT_EQ(At(0x1000, 4), std::vector<uint8_t>(4, 0xAA));
        }
    }
}

TEST_F(DAssemblerTest, TheErrorIsThatOfTheLastOpcodeTried)
{
    // LD: A,#%D refuses 256 (-29), A,%D finds no operand before '#' (-23), R%i misses its 'R' (-129).
    EXPECT_EQ(assembler.Assemble("LD A,#100", MappedAddress(0, 0x1000)), GrError::BadArgument);
    EXPECT_EQ(comm.writes, 0);
    // LD R9: the first two forms miss their 'A' (-129), the last refuses the number (-29).
    EXPECT_EQ(assembler.Assemble("LD R9", MappedAddress(0, 0x1000)), GrError::ValueTooLarge);
    EXPECT_EQ(comm.writes, 0);
}

struct BranchCase {
    const char* name;
    uint32_t target;
    int result;
    uint8_t displacement;
};

TEST_F(DAssemblerTest, BranchDisplacementsAreLimitedToASignedByte)
{
    // From 0x1000 a two-byte branch counts from 0x1002.
    const BranchCase cases[] = {
        {"-128", 0x0F82, 2, 0x80},
        {"-129", 0x0F81, GrError::ValueTooLarge, 0},
        {"+127", 0x1081, 2, 0x7F},
        {"+128", 0x1082, GrError::ValueTooLarge, 0},
        {"to itself", 0x1000, 2, 0xFE},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        char line[32];
        std::snprintf(line, sizeof line, "BRA %X", c.target);
        EXPECT_EQ(assembler.Assemble(line, MappedAddress(0, 0x1000)), c.result);
        if (c.result > 0) {
            EXPECT_EQ(At(0x1000, 2), (std::vector<uint8_t>{0x04, c.displacement}));
        }
    }
    // Across the end of the address space.
    EXPECT_EQ(assembler.Assemble("BRA 10", MappedAddress(0, 0xFFF0)), 2);
    EXPECT_EQ(At(0xFFF0, 2), (std::vector<uint8_t>{0x04, 0x1E}));
}

TEST_F(DAssemblerTest, SixteenBitOperandsFollowTheTargetByteOrder)
{
    EXPECT_EQ(assembler.Assemble("JP 1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(At(0x1000, 3), (std::vector<uint8_t>{0x08, 0x12, 0x34}));
    DModel::DataInfo().SetMsbFirst(false);
    EXPECT_EQ(assembler.Assemble("JP 1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(At(0x1000, 3), (std::vector<uint8_t>{0x08, 0x34, 0x12}));
}

}  // namespace
