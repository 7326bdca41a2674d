/*
 * Checks the 8051 line assembler against known bytes and error codes, against the output of two
 * other assemblers, and by a round trip through the disassembler. Each test builds a Front51Model
 * first and then reaches the assembler through Asm(). Assemble writes its bytes into the model's
 * memory at the given address and returns how many there are, or an error code. The tests
 * therefore judge both the return value and what Get reads back from that memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Front51TestSupport.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DDisassembler.h"
#include "front51/OpcodeTable51.h"

using front51test::Front51Model;

namespace {

const std::string kData = std::string(DEBRIX_TEST_DATA_DIR) + "/asm51/";

DAssembler& Asm()
{
    return *CurrentAssembler();
}

// A file that cannot be opened gives an empty vector, so callers have to check the size. The
// stream buffer iterators copy raw bytes; formatted reading would drop 20 and 0A as white space.
std::vector<uint8_t> ReadBinary(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct AsmCase {
    const char* name;
    // Jump encodings depend on this address. CJNE R2,#5, 1000 placed at 1000 ends at 1003, so its
    // offset is 1000 - 1003 = -3, stored as FD.
    uint32_t at;
    const char* line;
    // A positive value is the instruction's length; a GrError value means the line is refused, and
    // `bytes` is then empty.
    int result;
    std::vector<uint8_t> bytes;
};

TEST(DAssembler51, LinesAssembleToTheirBytes)
{
    Front51Model model;
    // AJMP and ACALL keep target bits 8 to 10 in the top three bits of the opcode: 0F00 gives 7,
    // so 01 becomes E1 and the low byte 00 follows. The other target bits come from the next
    // instruction's address. At 07FE that is 0800, which brings 0800 into reach.
    const AsmCase cases[] = {
        {"long jump, high byte first", 0x1000, "LJMP 1234", 3, {0x02, 0x12, 0x34}},
        {"absolute jump in the page", 0x0800, "AJMP 0F00", 2, {0xE1, 0x00}},
        {"absolute jump out of the page", 0x0800, "AJMP 1000", GrError::BadArgument, {}},
        {"absolute jump: the page of the next instruction", 0x07FE, "AJMP 0800", 2, {0x01, 0x00}},
        {"absolute call", 0x0000, "ACALL 0123", 2, {0x31, 0x23}},
        {"direct to direct encodes the source first", 0x1000, "MOV 40,30", 3, {0x85, 0x30, 0x40}},
        {"register and immediate", 0x1000, "MOV R3,#12", 2, {0x7B, 0x12}},
        {"MOV Rn takes any value's low byte", 0x1000, "MOV R3,#123", 2, {0x7B, 0x23}},
        {"MOV A refuses 123: the last form's error", 0x1000, "MOV A,#123", GrError::BadArgument, {}},
        {"compare register and jump", 0x1000, "CJNE R2,#5, 1000", 3, {0xBA, 0x05, 0xFD}},
        {"the unused opcode", 0x1000, "???", 1, {0xA5}},
        {"clear the carry", 0x1000, "CLR C", 1, {0xC3}},
        {"set the carry", 0x1000, "SETB C", 1, {0xD3}},
        {"complement the carry", 0x1000, "cpl c", 1, {0xB3}},
        {"move the carry to a bit", 0x1000, "MOV 20,C", 2, {0x92, 0x20}},
        {"move a bit to the carry", 0x1000, "MOV C,TI", 2, {0xA2, 0x99}},
        {"or the carry with a not bit", 0x1000, "ORL C,/ACC.7", 2, {0xA0, 0xE7}},
        {"a bit name that reads as a number", 0x1000, "SETB EA", 2, {0xD2, 0xAF}},
        {"a bit name that reads as a number (AC)", 0x1000, "CLR AC", 2, {0xC2, 0xD6}},
        {"a bit name that reads as a number (F0)", 0x1000, "SETB F0", 2, {0xD2, 0xD5}},
        {"a bit of a named SFR", 0x1000, "SETB PSW.3", 2, {0xD2, 0xD3}},
        {"a register-named SFR", 0x1000, "MOV A,B", 2, {0xE5, 0xF0}},
        {"the stack pointer as an SFR", 0x1000, "MOV SP,#7", 3, {0x75, 0x81, 0x07}},
        {"the accumulator as an SFR", 0x1000, "PUSH ACC", 2, {0xC0, 0xE0}},
        {"the data pointer's bytes", 0x1000, "MOV DPL,DPH", 3, {0x85, 0x83, 0x82}},
        {"interrupt enable as an SFR", 0x1000, "ORL IE,#80", 3, {0x43, 0xA8, 0x80}},
        {"program status word", 0x1000, "POP PSW", 2, {0xD0, 0xD0}},
        {"data pointer immediate", 0x1000, "MOV DPTR,#0ABCD", 3, {0x90, 0xAB, 0xCD}},
        {"increment the data pointer", 0x1000, "INC DPTR", 1, {0xA3}},
        {"an accumulator form comes before the direct one", 0x1000, "INC A", 1, {0x04}},
        {"a register that is no operand", 0x1000, "PUSH A", GrError::RegisterNotAllowed, {}},
        {"a value too large", 0x1000, "PUSH 100", GrError::ValueTooLarge, {}},
        {"the last form's error", 0x1000, "INC 100", GrError::BadArgument, {}},
        {"an unknown mnemonic", 0x1000, "MOVE A,R0", GrError::UnknownOpcode, {}},
        {"text after the operands", 0x1000, "NOP NOP", GrError::ExtraCharacters, {}},
        {"a branch out of range", 0x1000, "SJMP 1100", GrError::ValueTooLarge, {}},
    };
    for (const AsmCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 55 fill wipes what the previous case wrote, so its bytes cannot pass for this one's.
        // The write counter restarts too, because a refused line must not touch memory at all.
        model.comm.Page(0).assign(0x10000, 0x55);
        model.comm.writeCalls = 0;
        EXPECT_EQ(Asm().Assemble(c.line, MappedAddress(0, c.at)), c.result);
        if (c.result > 0) {
            EXPECT_EQ(model.comm.Get(0, c.at, c.result), c.bytes);
        } else {
            EXPECT_EQ(model.comm.writeCalls, 0);
        }
    }
}

TEST(DAssembler51, SixteenBitOperandsAreHighByteFirstWhateverMsbFirstSays)
{
    Front51Model model;
    // The setting is read again after a success and after a failure, since both paths must leave
    // it unchanged.
    DModel::DataInfo().SetMsbFirst(false);
    EXPECT_EQ(Asm().Assemble("LJMP 1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(model.comm.Get(0, 0x1000, 3), (std::vector<uint8_t>{0x02, 0x12, 0x34}));
    EXPECT_FALSE(DModel::DataInfo().MsbFirst());
    EXPECT_EQ(Asm().Assemble("SJMP 4000", MappedAddress(0, 0x1000)), GrError::ValueTooLarge);
    EXPECT_FALSE(DModel::DataInfo().MsbFirst());
}

// Every instruction form, assembled here and by two outside assemblers (see data/asm51/make-reference.sh).
TEST(DAssembler51, EveryFormAgreesWithTwoOutsideAssemblers)
{
    Front51Model model;
    const std::vector<uint8_t> as31 = ReadBinary(kData + "forms.as31.bin");
    const std::vector<uint8_t> sdas = ReadBinary(kData + "forms.sdas.bin");
    ASSERT_EQ(as31.size(), 394u);
    EXPECT_EQ(sdas, as31);

    std::ifstream source(kData + "forms.asm");
    std::string line;
    uint32_t at = 0;
    int lines = 0;
    std::vector<bool> opcodes(256, false);
    while (std::getline(source, line)) {
        SCOPED_TRACE(line);
        const int length = Asm().Assemble(line.c_str(), MappedAddress(0, at));
        ASSERT_GT(length, 0);
        // Keeps the iterators of the next comparison inside the reference bytes.
        ASSERT_LE(at + static_cast<uint32_t>(length), as31.size());
        EXPECT_EQ(model.comm.Get(0, at, length), std::vector<uint8_t>(as31.begin() + at, as31.begin() + at + length));
        // The opcode is read back from memory, so the table records what was really assembled, not
        // what the source line asked for.
        opcodes[model.comm.Get(0, at, 1)[0]] = true;
        at += static_cast<uint32_t>(length);
        ++lines;
    }
    EXPECT_EQ(at, as31.size());
    EXPECT_EQ(lines, 255);
    // Every opcode but the unused A5 appears.
    for (int op = 0; op < 256; ++op)
        EXPECT_EQ(opcodes[static_cast<size_t>(op)], op != 0xA5) << op;
}

// What the disassembler shows, the assembler takes back: every opcode with every first operand byte.
TEST(DAssembler51, EveryDisassembledLineAssemblesToTheSameBytes)
{
    Front51Model model;
    DDisassembler& dis = *CurrentDisassembler();
    int checked = 0;
    for (int op = 0; op < 256; ++op) {
        const int length = OpcodeTable51[op].length;
        for (int first = 0; first < (length > 1 ? 256 : 1); ++first) {
            // Four bytes per opcode hold the longest instruction, three bytes, without overlap;
            // the last slot starts at 33FC.
            const uint32_t at = 0x3000 + static_cast<uint32_t>(op) * 4;
            // The third byte is cut to eight bits: first = 40 gives 283, stored as 1B. As 7 is
            // odd, it takes each of the 256 values once while `first` runs through its range.
            const std::vector<uint8_t> bytes = {static_cast<uint8_t>(op), static_cast<uint8_t>(first),
                                                static_cast<uint8_t>(first * 7 + 3)};
            model.comm.Put(0, at, {bytes[0], bytes[1], bytes[2]});
            ASSERT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, at)), length);
            const std::string text = std::string(dis.OpCodeString()) + " " + dis.ArgumentString();
            SCOPED_TRACE(text);
            // Without this wipe the bytes put in above would satisfy the comparison even if
            // Assemble wrote nothing.
            model.comm.Put(0, at, {0, 0, 0});
            ASSERT_EQ(Asm().Assemble(text.c_str(), MappedAddress(0, at)), length);
            ASSERT_EQ(model.comm.Get(0, at, length), std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
            ++checked;
        }
    }
    // One-byte opcodes count once and longer ones 256 times, so this needs at least 113 longer
    // ones: 113 * 256 + 143 = 29071, while 112 would give 28816.
    EXPECT_GT(checked, 29000);
}

}  // namespace
