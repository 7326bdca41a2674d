/*
 * Describes each 8051 opcode in one compile-time table and declares the lookups between SFR or bit
 * names and addresses. Decoding uses the fetched byte as the index, and the row then gives text,
 * size, timing and flow. Assembling goes the other way: mnemonic and operand pattern lead to a
 * row, its operand kinds say how to resolve each argument, and its assembly column says how to lay
 * out the bytes. Two constexpr functions check the table whenever a source including it is
 * compiled, so an edit that breaks the index or the placeholder count does not build.
 */
#pragma once
#include <cstdint>

// The 8051 instruction set as one table, read by the disassembler, the assembler and the checks of the
// simulator's timing, so that they cannot disagree.

// Where execution goes after the instruction: the step logic and the disassembler's step modes.
enum class Flow51 : uint8_t {
    // The following instruction lies at the current address plus the row's length, not plus one.
    // NOP at 0x0100 continues at 0x0101, while MOV DPTR,#data at the same place continues at
    // 0x0103. Instructions that only move or compute data belong here, including MOVC, which reads
    // code memory but does not jump.
    Next,          // the following instruction
    // Covers JBC, JB, JNB, JC, JNC, JZ, JNZ, CJNE and DJNZ. The displacement is the last byte of
    // the instruction, signed, and counted from the following instruction. JZ at 0x0100 with
    // displacement 0xFE has 0x0102 as its fall-through address and 0x0102 - 2 = 0x0100 as its
    // target, a jump to itself. Both addresses are possible stops for a single step unless the
    // condition is evaluated first.
    Branch,        // conditional relative branch: the following instruction or the target
    // AJMP, LJMP and SJMP. The target can be worked out from the instruction's own bytes and
    // address, without registers or stack. The bytes after the instruction need not be reached at
    // all, so a stop placed there may never be hit.
    Jump,          // the target only
    // ACALL and LCALL. The return address is the call's address plus its length: 0x0102 for an
    // ACALL at 0x0100, 0x0103 for an LCALL there. The chip pushes it on the stack in internal RAM,
    // low byte first, so the high byte ends up on top. Stepping over a call means running to that
    // address; stepping into it means going to the target.
    Call,          // the target, returning after the instruction
    // RET and RETI both land here, since both pop a two-byte address, high byte first. The
    // instruction bytes say nothing about the destination; it depends on SP and internal RAM at
    // the moment of execution. RETI also ends the interrupt in progress, which this value alone
    // does not show.
    Return,        // the address on the stack
    // Used by opcode 0x73 alone, JMP @A+DPTR. The accumulator is added as an unsigned byte, so
    // with A = 0x04 and DPTR = 0x1200 execution goes to 0x1204. The destination is known only from
    // the registers just before the instruction runs, which makes it impossible to list a fixed
    // target in a static listing.
    JumpIndirect,  // A + DPTR
};

// How the disassembler writes the operands (Imm: an immediate byte, Rel: a relative branch target,
// Indirect: @R0 or @R1, Reg: R0 to R7 from the opcode's low bits).
enum class Dis51 : uint8_t {
    // Inherent goes with rows whose format is empty. FormatText goes with formats that have no
    // placeholder, such as "A,@A+DPTR", so the format is already the finished operand text. The
    // two-part names follow the written order, destination first: opcode 0xA8, MOV R0,direct, is
    // RegDirect, and opcode 0x88, MOV direct,R0, is DirectReg. Swapping such a pair would show the
    // transfer backwards.
    Inherent, FormatText, Rel, Reg, Direct, AReg, RegA, RegDirect, ADirect, DirectReg, DirectA, RegImm,
    // AIndirect serves both MOV A,@R0 (0xE6) and MOVX A,@R0 (0xE2). The text has the same shape
    // but the first reads internal RAM and the second external RAM, so this value alone does not
    // tell which memory @R0 refers to. DirectDirect needs care because the chip stores the source
    // address first: the bytes 85 80 90 mean MOV P1,P0, not MOV P0,P1.
    AImm, AIndirect, IndirectA, IndirectImm, DirectIndirect, IndirectDirect, DirectDirect, DirectImm, Bit,
    // CNotBit is for ORL C,/bit and ANL C,/bit, which use the complement of the bit without
    // changing it. In the names ending in Rel, the branch displacement is the last byte: the
    // second for RegRel, the third for the others here. For 0xB4, AImmRel, the bytes B4 05 FD at
    // 0x0100 compare A with 5 and branch to 0x0103 - 3 = 0x0100 when they differ.
    BitC, CBit, CNotBit, BitRel, RegRel, DirectRel, AImmRel, ADirectRel, IndirectImmRel, RegImmRel,
    // DptrImm and Long carry a 16-bit value with the high byte first: 02 12 34 is LJMP 0x1234.
    // Absolute holds only 11 address bits, three in the top of the opcode and eight in the second
    // byte. The other five come from the address of the following instruction. The bytes 61 45 at
    // 0x0100 give 3 * 0x100 + 0x45 = 0x0345. The same bytes at 0x07FE go to 0x0B45, because the
    // following instruction is at 0x0800.
    DptrImm, Absolute, Long, JumpIndirect, Return,
};

// How the assembler encodes the matched operands after the opcode byte (Reg ORs argument 0 into the
// opcode's low three bits; Rel appends a branch displacement).
enum class Asm51 : uint8_t {
    // The value fixes how many bytes follow the opcode: none for Inherent and Reg, two for Word,
    // ByteRel, SwappedBytes and TwoBytes, one for the rest on this line. SwappedBytes writes the
    // second argument first, so MOV P1,P0 becomes 85 80 90; TwoBytes keeps the written order, so
    // MOV P1,#0x55 becomes 75 90 55. ByteReg has its register as the second argument: MOV P1,R3 is
    // 8B 90, with 3 merged into 0x88.
    Inherent, Byte, Word, Rel, Absolute, ByteRel, Reg, RegByte, ByteReg, SwappedBytes, TwoBytes, RegRel,
    // The longest form: a register in the opcode, an immediate byte, then the displacement. CJNE
    // R2,#5 is 0xB8 with 2 merged in, giving BA 05 and the displacement. That is counted from the
    // end of the instruction, so for one at 0x0100 branching to 0x0110 it is 0x0110 - 0x0103 =
    // 0x0D. A target more than 127 bytes ahead of that end or 128 behind it cannot be encoded.
    RegByteRel,
};

// What each placeholder of the operand format stands for, in order: the assembler resolves SFR names
// in Direct operands and bit names in Bit operands before anything else.
enum class Arg51 : uint8_t { None, Direct, Bit, Code, Immediate, Register };

// One row of the instruction table. It is an aggregate filled by position, so the order of the
// fields is the order of the columns. The enum class columns refuse a value of the wrong type, but
// mnemonic and format share a type, as do length and cycles; exchanging either pair here without
// changing the rows would still compile and give wrong results.
struct OpcodeRow51 {
    // Repeats the row's index. The repetition makes each row readable on its own and gives
    // CoversEveryOpcodeOnce something to compare with the position. For register forms the low
    // three bits are the register number: 0x2D is ADD A,R5.
    uint8_t opcode;
    // Not unique: MOV alone spans many rows, told apart by their formats, so a mnemonic by itself
    // cannot select an opcode. The eight register rows of an instruction even share the format as
    // well, as with 0x08 to 0x0F for INC. Both strings are literals, so the pointers stay valid
    // for the whole run and nothing has to free them.
    const char* mnemonic;
    // The assembler's operand pattern (see DAssembler); letters match without regard to case.
    const char* format;
    // Counts the opcode byte too and ranges from 1 to 3. It has to agree with the assembly column:
    // 1 for Inherent and Reg; 3 for Word, ByteRel, SwappedBytes, TwoBytes and RegByteRel; 2 for
    // the others. The compile-time checks below do not look at this field, so a change to one
    // column needs a matching change to the other. A wrong length shifts the decoding of whatever
    // follows.
    uint8_t length;   // bytes
    // Either 1, 2 or 4, the last for MUL and DIV alone. One number is enough even for conditional
    // branches, because on the 8051 they take the same time whether or not they jump. MUL AB takes
    // 4 * 12 = 48 clocks, which is 4 microseconds with a 12 MHz clock. Length is no guide to it:
    // INC DPTR has one byte but needs two cycles.
    uint8_t cycles;   // machine cycles of 12 clocks
    // Cannot be derived from the disassembly column, which describes only the written operands.
    // AJMP and ACALL share Dis51::Absolute, LJMP and LCALL share Dis51::Long, and SJMP shares
    // Dis51::Rel with JC and JZ, yet each of these pairs differs in flow. Code that decides where
    // to stop next has to read this field.
    Flow51 flow;
    // More specific than the format text. "%D" is the format of both INC direct (0x05) and CPL bit
    // (0xB2), but the first is Direct and the second Bit, so address 0x90 is named P1 in one and
    // P1.0 in the other. A row with the wrong value here could still assemble properly while its
    // listing shows the wrong name.
    Dis51 dis;
    // Coarser than the disassembly column, since only the byte layout counts: AImm, ADirect,
    // DirectA, Bit and CBit rows all use Byte. For the register layouts, ORing can set bits but
    // not clear them, so the right opcode comes only from the row for R0. 0x08 with 5 gives 0x0D,
    // INC R5, but 0x0D with 3 gives 0x0F, which is INC R7 and not INC R3.
    Asm51 assembly;
    // Three slots, because CJNE Rn,#data,target has three placeholders. The entries follow the
    // written order, not the byte order, so they match the format from left to right even for
    // SwappedBytes. Slots a row leaves out are zero-initialized, and zero is Arg51::None because
    // None is the first enumerator; putting another one before it would turn each omitted slot
    // into a real operand kind.
    Arg51 args[3];
};

// Columns: opcode, mnemonic, operand format, bytes, machine cycles, flow, disassembly routine,
// assembly routine, operand kinds. Values from the 8051 data book's instruction set tables; 0xA5, unused
// by the chip, is the simulator's breakpoint byte "???".
inline constexpr OpcodeRow51 OpcodeTable51[256] = {
    {0x00, "NOP",   "",            1, 1, Flow51::Next,        Dis51::Inherent,       Asm51::Inherent,     {}},
    {0x01, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x02, "LJMP",  "%s",          3, 2, Flow51::Jump,        Dis51::Long,           Asm51::Word,         {Arg51::Code}},
    {0x03, "RR",    "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x04, "INC",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x05, "INC",   "%D",          2, 1, Flow51::Next,        Dis51::Direct,         Asm51::Byte,         {Arg51::Direct}},
    {0x06, "INC",   "@R0",         1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x07, "INC",   "@R1",         1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x08, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x09, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0A, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0B, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0C, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0D, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0E, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x0F, "INC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x10, "JBC",   "%D,%s",       3, 2, Flow51::Branch,      Dis51::BitRel,         Asm51::ByteRel,      {Arg51::Bit, Arg51::Code}},
    {0x11, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x12, "LCALL", "%s",          3, 2, Flow51::Call,        Dis51::Long,           Asm51::Word,         {Arg51::Code}},
    {0x13, "RRC",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x14, "DEC",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x15, "DEC",   "%D",          2, 1, Flow51::Next,        Dis51::Direct,         Asm51::Byte,         {Arg51::Direct}},
    {0x16, "DEC",   "@R0",         1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x17, "DEC",   "@R1",         1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x18, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x19, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1A, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1B, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1C, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1D, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1E, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x1F, "DEC",   "R%i",         1, 1, Flow51::Next,        Dis51::Reg,            Asm51::Reg,          {Arg51::Register}},
    {0x20, "JB",    "%D,%s",       3, 2, Flow51::Branch,      Dis51::BitRel,         Asm51::ByteRel,      {Arg51::Bit, Arg51::Code}},
    {0x21, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x22, "RET",   "",            1, 2, Flow51::Return,      Dis51::Return,         Asm51::Inherent,     {}},
    {0x23, "RL",    "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x24, "ADD",   "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x25, "ADD",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x26, "ADD",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x27, "ADD",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x28, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x29, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2A, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2B, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2C, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2D, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2E, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x2F, "ADD",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x30, "JNB",   "%D,%s",       3, 2, Flow51::Branch,      Dis51::BitRel,         Asm51::ByteRel,      {Arg51::Bit, Arg51::Code}},
    {0x31, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x32, "RETI",  "",            1, 2, Flow51::Return,      Dis51::Return,         Asm51::Inherent,     {}},
    {0x33, "RLC",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x34, "ADDC",  "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x35, "ADDC",  "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x36, "ADDC",  "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x37, "ADDC",  "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x38, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x39, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3A, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3B, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3C, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3D, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3E, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x3F, "ADDC",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x40, "JC",    "%s",          2, 2, Flow51::Branch,      Dis51::Rel,            Asm51::Rel,          {Arg51::Code}},
    {0x41, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x42, "ORL",   "%D,A",        2, 1, Flow51::Next,        Dis51::DirectA,        Asm51::Byte,         {Arg51::Direct}},
    {0x43, "ORL",   "%D,#%D",      3, 2, Flow51::Next,        Dis51::DirectImm,      Asm51::TwoBytes,     {Arg51::Direct, Arg51::Immediate}},
    {0x44, "ORL",   "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x45, "ORL",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x46, "ORL",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x47, "ORL",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x48, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x49, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4A, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4B, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4C, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4D, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4E, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x4F, "ORL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x50, "JNC",   "%s",          2, 2, Flow51::Branch,      Dis51::Rel,            Asm51::Rel,          {Arg51::Code}},
    {0x51, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x52, "ANL",   "%D,A",        2, 1, Flow51::Next,        Dis51::DirectA,        Asm51::Byte,         {Arg51::Direct}},
    {0x53, "ANL",   "%D,#%D",      3, 2, Flow51::Next,        Dis51::DirectImm,      Asm51::TwoBytes,     {Arg51::Direct, Arg51::Immediate}},
    {0x54, "ANL",   "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x55, "ANL",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x56, "ANL",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x57, "ANL",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x58, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x59, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5A, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5B, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5C, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5D, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5E, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x5F, "ANL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x60, "JZ",    "%s",          2, 2, Flow51::Branch,      Dis51::Rel,            Asm51::Rel,          {Arg51::Code}},
    {0x61, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x62, "XRL",   "%D,A",        2, 1, Flow51::Next,        Dis51::DirectA,        Asm51::Byte,         {Arg51::Direct}},
    {0x63, "XRL",   "%D,#%D",      3, 2, Flow51::Next,        Dis51::DirectImm,      Asm51::TwoBytes,     {Arg51::Direct, Arg51::Immediate}},
    {0x64, "XRL",   "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x65, "XRL",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x66, "XRL",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x67, "XRL",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x68, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x69, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6A, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6B, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6C, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6D, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6E, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x6F, "XRL",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x70, "JNZ",   "%s",          2, 2, Flow51::Branch,      Dis51::Rel,            Asm51::Rel,          {Arg51::Code}},
    {0x71, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x72, "ORL",   "C,%D",        2, 2, Flow51::Next,        Dis51::CBit,           Asm51::Byte,         {Arg51::Bit}},
    {0x73, "JMP",   "@A+DPTR",     1, 2, Flow51::JumpIndirect, Dis51::JumpIndirect,   Asm51::Inherent,     {}},
    {0x74, "MOV",   "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x75, "MOV",   "%D,#%D",      3, 2, Flow51::Next,        Dis51::DirectImm,      Asm51::TwoBytes,     {Arg51::Direct, Arg51::Immediate}},
    {0x76, "MOV",   "@R0,#%D",     2, 1, Flow51::Next,        Dis51::IndirectImm,    Asm51::Byte,         {Arg51::Immediate}},
    {0x77, "MOV",   "@R1,#%D",     2, 1, Flow51::Next,        Dis51::IndirectImm,    Asm51::Byte,         {Arg51::Immediate}},
    {0x78, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x79, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7A, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7B, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7C, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7D, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7E, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x7F, "MOV",   "R%i,#%s",     2, 1, Flow51::Next,        Dis51::RegImm,         Asm51::RegByte,      {Arg51::Register, Arg51::Immediate}},
    {0x80, "SJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Rel,            Asm51::Rel,          {Arg51::Code}},
    {0x81, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x82, "ANL",   "C,%D",        2, 2, Flow51::Next,        Dis51::CBit,           Asm51::Byte,         {Arg51::Bit}},
    {0x83, "MOVC",  "A,@A+PC",     1, 2, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x84, "DIV",   "AB",          1, 4, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x85, "MOV",   "%D,%D",       3, 2, Flow51::Next,        Dis51::DirectDirect,   Asm51::SwappedBytes, {Arg51::Direct, Arg51::Direct}},
    {0x86, "MOV",   "%D,@R0",      2, 2, Flow51::Next,        Dis51::DirectIndirect, Asm51::Byte,         {Arg51::Direct}},
    {0x87, "MOV",   "%D,@R1",      2, 2, Flow51::Next,        Dis51::DirectIndirect, Asm51::Byte,         {Arg51::Direct}},
    {0x88, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x89, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8A, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8B, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8C, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8D, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8E, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x8F, "MOV",   "%D,R%i",      2, 2, Flow51::Next,        Dis51::DirectReg,      Asm51::ByteReg,      {Arg51::Direct, Arg51::Register}},
    {0x90, "MOV",   "DPTR,#%s",    3, 2, Flow51::Next,        Dis51::DptrImm,        Asm51::Word,         {Arg51::Immediate}},
    {0x91, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0x92, "MOV",   "%D,C",        2, 2, Flow51::Next,        Dis51::BitC,           Asm51::Byte,         {Arg51::Bit}},
    {0x93, "MOVC",  "A,@A+DPTR",   1, 2, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0x94, "SUBB",  "A,#%D",       2, 1, Flow51::Next,        Dis51::AImm,           Asm51::Byte,         {Arg51::Immediate}},
    {0x95, "SUBB",  "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0x96, "SUBB",  "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x97, "SUBB",  "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0x98, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x99, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9A, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9B, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9C, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9D, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9E, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0x9F, "SUBB",  "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xA0, "ORL",   "C,/%D",       2, 2, Flow51::Next,        Dis51::CNotBit,        Asm51::Byte,         {Arg51::Bit}},
    {0xA1, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xA2, "MOV",   "C,%D",        2, 1, Flow51::Next,        Dis51::CBit,           Asm51::Byte,         {Arg51::Bit}},
    {0xA3, "INC",   "DPTR",        1, 2, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xA4, "MUL",   "AB",          1, 4, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xA5, "???",   "",            1, 1, Flow51::Next,        Dis51::Inherent,       Asm51::Inherent,     {}},
    {0xA6, "MOV",   "@R0,%D",      2, 2, Flow51::Next,        Dis51::IndirectDirect, Asm51::Byte,         {Arg51::Direct}},
    {0xA7, "MOV",   "@R1,%D",      2, 2, Flow51::Next,        Dis51::IndirectDirect, Asm51::Byte,         {Arg51::Direct}},
    {0xA8, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xA9, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAA, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAB, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAC, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAD, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAE, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xAF, "MOV",   "R%i,%D",      2, 2, Flow51::Next,        Dis51::RegDirect,      Asm51::RegByte,      {Arg51::Register, Arg51::Direct}},
    {0xB0, "ANL",   "C,/%D",       2, 2, Flow51::Next,        Dis51::CNotBit,        Asm51::Byte,         {Arg51::Bit}},
    {0xB1, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xB2, "CPL",   "%D",          2, 1, Flow51::Next,        Dis51::Bit,            Asm51::Byte,         {Arg51::Bit}},
    {0xB3, "CPL",   "C",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xB4, "CJNE",  "A,#%D,%s",    3, 2, Flow51::Branch,      Dis51::AImmRel,        Asm51::ByteRel,      {Arg51::Immediate, Arg51::Code}},
    {0xB5, "CJNE",  "A,%D,%s",     3, 2, Flow51::Branch,      Dis51::ADirectRel,     Asm51::ByteRel,      {Arg51::Direct, Arg51::Code}},
    {0xB6, "CJNE",  "@R0,#%D,%s",  3, 2, Flow51::Branch,      Dis51::IndirectImmRel, Asm51::ByteRel,      {Arg51::Immediate, Arg51::Code}},
    {0xB7, "CJNE",  "@R1,#%D,%s",  3, 2, Flow51::Branch,      Dis51::IndirectImmRel, Asm51::ByteRel,      {Arg51::Immediate, Arg51::Code}},
    {0xB8, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xB9, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBA, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBB, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBC, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBD, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBE, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xBF, "CJNE",  "R%i,#%D,%s",  3, 2, Flow51::Branch,      Dis51::RegImmRel,      Asm51::RegByteRel,   {Arg51::Register, Arg51::Immediate, Arg51::Code}},
    {0xC0, "PUSH",  "%D",          2, 2, Flow51::Next,        Dis51::Direct,         Asm51::Byte,         {Arg51::Direct}},
    {0xC1, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xC2, "CLR",   "%D",          2, 1, Flow51::Next,        Dis51::Bit,            Asm51::Byte,         {Arg51::Bit}},
    {0xC3, "CLR",   "C",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xC4, "SWAP",  "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xC5, "XCH",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0xC6, "XCH",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xC7, "XCH",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xC8, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xC9, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCA, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCB, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCC, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCD, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCE, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xCF, "XCH",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xD0, "POP",   "%D",          2, 2, Flow51::Next,        Dis51::Direct,         Asm51::Byte,         {Arg51::Direct}},
    {0xD1, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xD2, "SETB",  "%D",          2, 1, Flow51::Next,        Dis51::Bit,            Asm51::Byte,         {Arg51::Bit}},
    {0xD3, "SETB",  "C",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xD4, "DA",    "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xD5, "DJNZ",  "%D,%s",       3, 2, Flow51::Branch,      Dis51::DirectRel,      Asm51::ByteRel,      {Arg51::Direct, Arg51::Code}},
    {0xD6, "XCHD",  "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xD7, "XCHD",  "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xD8, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xD9, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDA, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDB, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDC, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDD, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDE, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xDF, "DJNZ",  "R%i,%s",      2, 2, Flow51::Branch,      Dis51::RegRel,         Asm51::RegRel,       {Arg51::Register, Arg51::Code}},
    {0xE0, "MOVX",  "A,@DPTR",     1, 2, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xE1, "AJMP",  "%s",          2, 2, Flow51::Jump,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xE2, "MOVX",  "A,@R0",       1, 2, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xE3, "MOVX",  "A,@R1",       1, 2, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xE4, "CLR",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xE5, "MOV",   "A,%D",        2, 1, Flow51::Next,        Dis51::ADirect,        Asm51::Byte,         {Arg51::Direct}},
    {0xE6, "MOV",   "A,@R0",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xE7, "MOV",   "A,@R1",       1, 1, Flow51::Next,        Dis51::AIndirect,      Asm51::Inherent,     {}},
    {0xE8, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xE9, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xEA, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xEB, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xEC, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xED, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xEE, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xEF, "MOV",   "A,R%i",       1, 1, Flow51::Next,        Dis51::AReg,           Asm51::Reg,          {Arg51::Register}},
    {0xF0, "MOVX",  "@DPTR,A",     1, 2, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xF1, "ACALL", "%s",          2, 2, Flow51::Call,        Dis51::Absolute,       Asm51::Absolute,     {Arg51::Code}},
    {0xF2, "MOVX",  "@R0,A",       1, 2, Flow51::Next,        Dis51::IndirectA,      Asm51::Inherent,     {}},
    {0xF3, "MOVX",  "@R1,A",       1, 2, Flow51::Next,        Dis51::IndirectA,      Asm51::Inherent,     {}},
    {0xF4, "CPL",   "A",           1, 1, Flow51::Next,        Dis51::FormatText,     Asm51::Inherent,     {}},
    {0xF5, "MOV",   "%D,A",        2, 1, Flow51::Next,        Dis51::DirectA,        Asm51::Byte,         {Arg51::Direct}},
    {0xF6, "MOV",   "@R0,A",       1, 1, Flow51::Next,        Dis51::IndirectA,      Asm51::Inherent,     {}},
    {0xF7, "MOV",   "@R1,A",       1, 1, Flow51::Next,        Dis51::IndirectA,      Asm51::Inherent,     {}},
    {0xF8, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xF9, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFA, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFB, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFC, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFD, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFE, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
    {0xFF, "MOV",   "R%i,A",       1, 1, Flow51::Next,        Dis51::RegA,           Asm51::Reg,          {Arg51::Register}},
};

// Every byte value has exactly one row, at its own index.
constexpr bool CoversEveryOpcodeOnce(const OpcodeRow51 (&rows)[256])
{
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    // Comparing each row with its position rules out gaps, duplicates and wrong order at once:
    // with the rows for 0x24 and 0x25 exchanged, index 0x24 holds 0x25 and the check fails there.
    // A row missing at the end is caught too, since the last element would be zero-filled and 0 is
    // not 255.
    for (int i = 0; i < 256; ++i)
        if (rows[i].opcode != i)
            return false;
    // Reached only when all 256 positions match. From then on a fetched byte can be used directly
    // as the index, with no search and no bounds test, because a byte cannot exceed 255.
    return true;
}
// Evaluated by the compiler, which is possible because the table and the function are both
// constexpr; it costs nothing at run time. The parameter is a reference to an array of exactly 256
// rows, so a table declared with another size would not be accepted as the argument.
static_assert(CoversEveryOpcodeOnce(OpcodeTable51));

// The number of placeholders of a format equals the operand kinds its row names.
constexpr bool FormatsMatchOperandKinds(const OpcodeRow51 (&rows)[256])
{
    // Rows are taken by reference, so none is copied, and each is judged on its own. A surplus
    // placeholder in one row therefore cannot be balanced by a missing one in another, as could
    // happen if only the totals of the whole table were compared.
    for (const OpcodeRow51& row : rows) {
        // Starts again at zero for each row. Declared outside the loop, it would carry the single
        // placeholder of 0x01 over to 0x02 and report 2 there.
        int placeholders = 0;
        // Adds the result of the comparison, 1 for a percent sign and 0 for another character.
        // "R%i,#%D,%s" gives 3, and the empty format of NOP ends the loop at once with 0. The
        // letter after the sign is not examined. A literal percent sign would count as a
        // placeholder too, so formats must not contain one. The format must also not be null; a
        // zero-filled row would make the evaluation, and so the compilation, fail here.
        for (const char* f = row.format; *f != '\0'; ++f)
            placeholders += *f == '%';
        // Counted separately from the placeholders because the array has three slots in each row,
        // used or not; its size says nothing about how many operands there are.
        int kinds = 0;
        // Looks at the slots without regard to position, so a None in front of a real kind would
        // still be counted as one operand. Rows must fill the slots from the first one on, without
        // gaps, to stay in step with the placeholders. For 0x86, MOV direct,@R0, the count is 1:
        // @R0 is fixed text in the format, not an argument.
        for (Arg51 kind : row.args)
            kinds += kind != Arg51::None;
        // Fails in both directions. "A,#%D" with an empty list gives 1 against 0, leaving an
        // argument whose meaning is unknown; "A" with {Arg51::Immediate} gives 0 against 1, naming
        // an operand that the pattern never supplies. One bad row is enough to end the check.
        if (placeholders != kinds)
            return false;
    }
    // Proves equal numbers, not equal meaning. For 0x43, ORL direct,#data, writing the kinds as
    // {Immediate, Direct} would still give 2 and 2 and pass, although SFR names would then be
    // looked up for the wrong argument. When editing a row, compare the order of the kinds with
    // the format by eye.
    return true;
}
// Independent of the first assertion: that one looks only at the opcode column, this one only at
// format and args. Together they leave length, cycles, flow and the two routine columns to the
// person editing the row, so a changed instruction needs those five compared with the instruction
// set tables.
static_assert(FormatsMatchOperandKinds(OpcodeTable51));

// Names of the direct addresses 0x80-0xFF (index address - 0x80); null where there is none.
extern const char* const SfrNames51[128];
// Names of the bit addresses 0x80-0xFF (index address - 0x80); null where there is none.
extern const char* const BitNames51[128];

// The SFR at a direct address, or null (also below 0x80).
const char* SfrName51(unsigned address);
// The bit name of a bit address, or null (also below 0x80).
const char* BitName51(unsigned address);
// The direct address of an SFR name, ASCII case folded; -1 when none.
int SfrAddress51(const char* name);
// The bit address of a bit name, or of "SFR.n" for a bit-addressable SFR; -1 when none.
int BitAddress51(const char* name);
