/*
 * Executes 8051 machine code and gives the debugger access to its registers and memories.
 * ExecuteInstruction and ExecuteBatch go through ExecuteOne, which takes the opcode at the PC,
 * adds its machine cycles and calls the matching instantiation of Execute from a 256-entry table.
 * That routine fetches its own operands and builds on the byte, bit and arithmetic helpers. SFRs
 * live in m_sfr unless a peripheral has hooked the address; the memories are reached through
 * pointers that BindMemory must set before code runs. Debugger reads of direct bytes and bits use
 * the Peek variants, while such writes take the program's path.
 */
#include "front51/DSim51Cpu.h"

#include <algorithm>

#include "front51/DSimMemory.h"
#include "front51/DSimPeripheral.h"
#include "front51/OpcodeTable51.h"

namespace {

// Returned by both register block calls when the caller's buffer is shorter than
// kRegisterBlockSize; nothing has been read or written by then.
constexpr int kWrongSize = -104;

// Machine cycles by opcode, from the one opcode table that the disassembler and assembler read too;
// a compact copy for the execution loop.
constexpr std::array<std::uint8_t, 256> MakeCycles()
{
    std::array<std::uint8_t, 256> cycles{};
    for (unsigned op = 0; op < 256; ++op)
        cycles[op] = OpcodeTable51[op].cycles;
    return cycles;
}
constexpr std::array<std::uint8_t, 256> kCycles = MakeCycles();

// Lets the table be indexed directly instead of searched. It is evaluated at compile time, so a
// row inserted or moved out of place stops the build rather than giving an opcode its neighbour's
// length and cycles.
constexpr bool RowsInOpcodeOrder()
{
    for (unsigned op = 0; op < 256; ++op) {
        if (OpcodeTable51[op].opcode != op)
            return false;
    }
    return true;
}
static_assert(RowsInOpcodeOrder(), "the execution loop indexes the opcode table by opcode");

// 1 where the byte has an odd number of one bits: the P flag that follows A.
constexpr std::array<std::uint8_t, 256> MakeParity()
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned bits = 0;
        for (unsigned b = v; b; b >>= 1)
            bits += b & 1;
        table[v] = bits & 1;
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kParity = MakeParity();

// Depends on the template argument, so the static_assert that uses it fires only when an opcode
// really reaches that branch; a plain false could be rejected even if no opcode did.
template <unsigned> inline constexpr bool kNoRoutine = false;

}  // namespace

unsigned DSim51Cpu::InstructionLength(std::uint8_t opcode)
{
    return OpcodeTable51[opcode].length;
}

unsigned DSim51Cpu::InstructionCycles(std::uint8_t opcode)
{
    return kCycles[opcode];
}

DSim51Cpu::DSim51Cpu(DSimMemory& memory) : m_memory(memory) {}

// Caches the raw block pointers so that the execution loop needs no lookup per access. They are
// used without a null check, so this must run before any instruction, reset or register block
// call, and again whenever the memory's blocks are replaced.
void DSim51Cpu::BindMemory()
{
    m_iram = m_memory.Block(kPageData);
    m_code = m_memory.Block(kPageCode);
    m_xram = m_memory.Block(kPageXdata);
}

void DSim51Cpu::UnbindMemory()
{
    m_iram = m_code = m_xram = nullptr;
}

// Drops the peripherals' hooks along with the values, so peripherals have to be hooked again
// afterwards. ResetCpu clears the values alone and keeps the hooks.
void DSim51Cpu::ClearSfrs()
{
    m_sfr.fill(0);
    m_sfrHooks.fill(HookPair{});
}

void DSim51Cpu::SetSfrReadHook(unsigned address, DSimPeripheral* peripheral)
{
    // SFR addresses 80 to FF map to slots 0 to 7F, so address 99 uses slot 19. A slot holds one
    // peripheral for each direction: a later call replaces the earlier one, and a null pointer
    // gives reads back to m_sfr.
    m_sfrHooks[address & 0x7F].read = peripheral;
}

void DSim51Cpu::SetSfrWriteHook(unsigned address, DSimPeripheral* peripheral)
{
    m_sfrHooks[address & 0x7F].write = peripheral;
}

// ---- byte access by space ----

void DSim51Cpu::SetA(std::uint8_t value)
{
    // The instruction routines write A through here because P must follow every change: 07 has
    // three one bits and sets P, 03 has two and clears it. The other PSW bits stay as they are.
    m_sfr[ACC - 0x80] = value;
    Psw() = static_cast<std::uint8_t>((Psw() & ~P) | kParity[value]);
}

inline std::uint8_t DSim51Cpu::ReadSfr(unsigned address)
{
    const HookPair& hooks = m_sfrHooks[address & 0x7F];
    if (hooks.read)
        return static_cast<std::uint8_t>(hooks.read->ReadHook(0, address));
    return m_sfr[address & 0x7F];
}

inline void DSim51Cpu::WriteSfr(unsigned address, std::uint8_t value)
{
    const HookPair& hooks = m_sfrHooks[address & 0x7F];
    if (hooks.write) {
        // A write hook takes the write over completely: m_sfr keeps its old byte, so the
        // peripheral has to hold or store the value itself.
        hooks.write->WriteHook(0, address, value);
        return;
    }
    if (address == ACC)
        SetA(value);
    else
        m_sfr[address & 0x7F] = value;   // a direct write of PSW keeps P as given until A is written
}

inline std::uint8_t DSim51Cpu::Direct(unsigned address)
{
    // Below 80 a direct address is internal RAM and from 80 to FF an SFR. Anything larger skips
    // the SFRs and indexes the m_iram block with its low 16 bits; SetDirect and PeekDirect split
    // the range the same way.
    if (address < 0x80)
        return m_iram[address];
    if (address > 0xFF)
        return m_iram[address & 0xFFFF];
    return ReadSfr(address);
}

inline void DSim51Cpu::SetDirect(unsigned address, std::uint8_t value)
{
    if (address < 0x80 || address > 0xFF)
        m_iram[address & 0xFFFF] = value;
    else
        WriteSfr(address, value);
}

DSim51Cpu::BitLocation DSim51Cpu::LocateBit(unsigned bitAddress)
{
    // Bits 00 to 7F lie in RAM bytes 20 to 2F, eight to a byte: bit 0F gives byte 21, mask 80.
    // From 80 up, the bit address with its low three bits cleared is the SFR itself: bit D7 gives
    // byte D0, mask 80, which is CY in PSW.
    bitAddress &= 0xFF;
    const auto mask = static_cast<std::uint8_t>(1u << (bitAddress & 7));
    if (bitAddress < 0x80)
        return {0x20 + (bitAddress >> 3), mask};
    return {bitAddress & 0xF8, mask};
}

bool DSim51Cpu::Bit(unsigned bitAddress)
{
    const BitLocation bit = LocateBit(bitAddress);
    return (Direct(bit.address) & bit.mask) != 0;
}

std::uint8_t DSim51Cpu::PeekDirect(unsigned address) const
{
    // Same address split as Direct, but a hooked SFR is asked through PeekHook instead of
    // ReadHook, which is what lets this be used outside program execution.
    if (address < 0x80 || address > 0xFF)
        return m_iram[address & 0xFFFF];
    const HookPair& hooks = m_sfrHooks[address & 0x7F];
    if (hooks.read)
        return static_cast<std::uint8_t>(hooks.read->PeekHook(0, address));
    return m_sfr[address & 0x7F];
}

bool DSim51Cpu::PeekBit(unsigned bitAddress) const
{
    const BitLocation bit = LocateBit(bitAddress);
    return (PeekDirect(bit.address) & bit.mask) != 0;
}

void DSim51Cpu::SetBit(unsigned bitAddress, bool value)
{
    const BitLocation bit = LocateBit(bitAddress);
    // A bit is changed by reading and rewriting its whole byte, so on a hooked SFR one bit write
    // calls the read hook and then the write hook.
    const std::uint8_t byte = Direct(bit.address);
    SetDirect(bit.address, static_cast<std::uint8_t>(value ? (byte | bit.mask) : (byte & ~bit.mask)));
}

void DSim51Cpu::SetDptr(unsigned value)
{
    // Keeps 16 bits, so INC DPTR at FFFF wraps to 0000. The bytes go straight into m_sfr, past any
    // hook on DPL or DPH.
    m_sfr[DPL - 0x80] = static_cast<std::uint8_t>(value);
    m_sfr[DPH - 0x80] = static_cast<std::uint8_t>(value >> 8);
}

inline void DSim51Cpu::Push(std::uint8_t value)
{
    // SP names the last byte pushed, so it moves up before the store: after a reset leaves it at
    // 07, the first push lands at 08. Pop reads first and moves down after, which must stay the
    // mirror image of this.
    m_iram[++SpByte()] = value;
}

inline std::uint8_t DSim51Cpu::Pop()
{
    return m_iram[SpByte()--];
}

// ---- arithmetic ----

void DSim51Cpu::Add(std::uint8_t operand, unsigned carryIn)
{
    const unsigned a = A();
    const unsigned sum = a + operand + carryIn;
    std::uint8_t psw = Psw() & ~(CY | AC | OV);
    if (sum > 0xFF)
        psw |= CY;
    // AC is the carry out of bit 3, found by adding the low nibbles alone. For 7F + 01 they give
    // 10, so AC is set, while the full sum 80 leaves CY clear.
    if ((a & 0x0F) + (operand & 0x0F) + carryIn > 0x0F)
        psw |= AC;
    // Signed overflow: both operands have the same sign and the result has the other one. 7F + 01
    // = 80 sets OV, because two positive values gave a negative one.
    if (~(a ^ operand) & (a ^ sum) & 0x80)
        psw |= OV;
    // PSW is stored before A because the local copy still carries the old P; SetA then corrects
    // it. The other order would bring the stale P back. Subb relies on the same order.
    Psw() = psw;
    SetA(static_cast<std::uint8_t>(sum));
}

void DSim51Cpu::Subb(std::uint8_t operand)
{
    const unsigned a = A();
    const unsigned borrowIn = Carry() ? 1 : 0;
    // Unsigned, so a borrow wraps to a large value; the cast at the end keeps the right low byte,
    // and CY comes from comparing the operands instead of from this result.
    const unsigned difference = a - operand - borrowIn;
    std::uint8_t psw = Psw() & ~(CY | AC | OV);
    if (a < operand + borrowIn)
        psw |= CY;
    if ((a & 0x0F) < (operand & 0x0F) + borrowIn)
        psw |= AC;
    // For a subtraction OV needs operands of different sign and a result whose sign differs from
    // A's. 80 - 01 = 7F sets OV, and also AC, since the low nibble 0 is less than 1.
    if ((a ^ operand) & (a ^ difference) & 0x80)
        psw |= OV;
    Psw() = psw;
    SetA(static_cast<std::uint8_t>(difference));
}

void DSim51Cpu::DecimalAdjust()
{
    // DA A can set CY but never clears it: a carry left by the ADD survives.
    unsigned value = A();
    // The low digit goes first because its correction can push the high digit over 9: 9A becomes
    // A0 here, and the second step then makes it 100, leaving A at 00 with CY set.
    if ((value & 0x0F) > 9 || (Psw() & AC)) {
        value += 0x06;
        if (value > 0xFF)
            Psw() |= CY;
    }
    // CY is tested again after the first step, as that step may have just set it. FA + 06 = 100
    // leaves a high digit of 0, yet the carry still calls for the 60, giving A = 60.
    if (((value >> 4) & 0x0F) > 9 || (Psw() & CY)) {
        value += 0x60;
        if (value > 0xFF)
            Psw() |= CY;
    }
    SetA(static_cast<std::uint8_t>(value));
}

// ---- instruction routines ----

// Operand of the arithmetic and logic rows by low nibble: 4 #data, 5 direct, 6-7 @Ri, 8-F Rn.
template <unsigned Op> inline std::uint8_t DSim51Cpu::Source()
{
    constexpr unsigned form = Op & 0x0F;
    // Forms 4 and 5 consume an operand byte and move the PC, so a routine may call this just once
    // and at the point where that byte is next in the code. The callers pass opcodes with a low
    // nibble of 4 or more; a smaller one would fall through to Reg with a wrapped number.
    if constexpr (form == 4)
        return Fetch();
    else if constexpr (form == 5)
        return Direct(Fetch());
    else if constexpr (form == 6 || form == 7)
        return AtR(form - 6);
    else
        return Reg(form - 8);
}

// Destination @Ri (low nibble 6-7) or Rn (8-F).
template <unsigned Op> inline std::uint8_t& DSim51Cpu::Target()
{
    constexpr unsigned form = Op & 0x0F;
    static_assert(form >= 6);
    if constexpr (form == 6 || form == 7)
        return AtR(form - 6);
    else
        return Reg(form - 8);
}

// One routine per opcode: the tests are resolved at compile time, so each instantiation keeps only
// its own branch. On entry the PC is already past the opcode. A routine must fetch all its operand
// bytes, in code order and even when a branch is not taken, or the next instruction would start
// inside this one.
template <unsigned Op> void DSim51Cpu::Execute(DSim51Cpu& c)
{
    constexpr unsigned form = Op & 0x0F;
    if constexpr (Op == 0x00) {
        // NOP
    } else if constexpr ((Op & 0x1F) == 0x01 || (Op & 0x1F) == 0x11) {   // AJMP, ACALL addr11
        const unsigned low = c.Fetch();
        if constexpr ((Op & 0x1F) == 0x11) {
            c.Push(static_cast<std::uint8_t>(c.m_pc));
            c.Push(static_cast<std::uint8_t>(c.m_pc >> 8));
        }
        // The target stays in the 2K block of the following instruction, as the PC is already past
        // both bytes. The opcode's top three bits supply address bits 8 to 10: E1 34 at 0123 gives
        // 0000 | 0700 | 34 = 0734.
        c.m_pc = static_cast<std::uint16_t>((c.m_pc & 0xF800) | ((Op & 0xE0) << 3) | low);
    } else if constexpr (Op == 0x02 || Op == 0x12) {                       // LJMP, LCALL addr16
        const unsigned high = c.Fetch();
        const unsigned low = c.Fetch();
        if constexpr (Op == 0x12) {
            // Both address bytes are fetched before this, so the pushed PC is that of the next
            // instruction. The low byte goes first, which is why RET pops the high byte first.
            c.Push(static_cast<std::uint8_t>(c.m_pc));
            c.Push(static_cast<std::uint8_t>(c.m_pc >> 8));
        }
        c.m_pc = static_cast<std::uint16_t>((high << 8) | low);
    } else if constexpr (Op == 0x22 || Op == 0x32) {                       // RET, RETI
        const unsigned high = c.Pop();
        const unsigned low = c.Pop();
        c.m_pc = static_cast<std::uint16_t>((high << 8) | low);
    } else if constexpr (Op == 0x03) {                                     // RR A
        const unsigned a = c.A();
        c.SetA(static_cast<std::uint8_t>((a >> 1) | (a << 7)));
    } else if constexpr (Op == 0x13) {                                     // RRC A
        const unsigned a = c.A();
        // The outgoing bit is saved before A changes, and CY is replaced only after its old value
        // has been rotated in. With A = 01 and CY clear, the result is A = 00 with CY set.
        const bool carryOut = a & 0x01;
        c.SetA(static_cast<std::uint8_t>((a >> 1) | (c.Carry() ? 0x80 : 0)));
        c.SetCarry(carryOut);
    } else if constexpr (Op == 0x23) {                                     // RL A
        const unsigned a = c.A();
        c.SetA(static_cast<std::uint8_t>((a << 1) | (a >> 7)));
    } else if constexpr (Op == 0x33) {                                     // RLC A
        const unsigned a = c.A();
        const bool carryOut = a & 0x80;
        c.SetA(static_cast<std::uint8_t>((a << 1) | (c.Carry() ? 1 : 0)));
        c.SetCarry(carryOut);
    } else if constexpr (Op == 0x04) {                                     // INC A
        c.SetA(static_cast<std::uint8_t>(c.A() + 1));
    } else if constexpr (Op == 0x14) {                                     // DEC A
        c.SetA(static_cast<std::uint8_t>(c.A() - 1));
    } else if constexpr (Op == 0x05 || Op == 0x15) {                       // INC, DEC direct
        const unsigned address = c.Fetch();
        c.SetDirect(address, static_cast<std::uint8_t>(c.Direct(address) + (Op == 0x05 ? 1 : -1)));
    } else if constexpr (Op >= 0x06 && Op <= 0x0F) {                       // INC @Ri, Rn
        ++c.Target<Op>();
    } else if constexpr (Op >= 0x16 && Op <= 0x1F) {                       // DEC @Ri, Rn
        --c.Target<Op>();
    } else if constexpr (Op == 0xA3) {                                     // INC DPTR
        c.SetDptr(c.Dptr() + 1);
    } else if constexpr (Op >= 0x24 && Op <= 0x2F) {                       // ADD A,src
        c.Add(c.Source<Op>(), 0);
    } else if constexpr (Op >= 0x34 && Op <= 0x3F) {                       // ADDC A,src
        const std::uint8_t operand = c.Source<Op>();
        c.Add(operand, c.Carry() ? 1 : 0);
    } else if constexpr (Op >= 0x94 && Op <= 0x9F) {                       // SUBB A,src
        c.Subb(c.Source<Op>());
    } else if constexpr (Op == 0x42 || Op == 0x43 || Op == 0x52 || Op == 0x53 || Op == 0x62 || Op == 0x63) {
        const unsigned address = c.Fetch();                                // ORL, ANL, XRL direct,A / #data
        // The immediate forms have odd opcodes. Their data byte follows the address byte, so the
        // address must be fetched first.
        const std::uint8_t operand = (Op & 1) ? c.Fetch() : c.A();
        const std::uint8_t value = c.Direct(address);
        if constexpr ((Op >> 4) == 4)
            c.SetDirect(address, value | operand);
        else if constexpr ((Op >> 4) == 5)
            c.SetDirect(address, value & operand);
        else
            c.SetDirect(address, value ^ operand);
    } else if constexpr (Op >= 0x44 && Op <= 0x4F) {                       // ORL A,src
        c.SetA(c.A() | c.Source<Op>());
    } else if constexpr (Op >= 0x54 && Op <= 0x5F) {                       // ANL A,src
        c.SetA(c.A() & c.Source<Op>());
    } else if constexpr (Op >= 0x64 && Op <= 0x6F) {                       // XRL A,src
        c.SetA(c.A() ^ c.Source<Op>());
    } else if constexpr (Op == 0x72 || Op == 0xA0) {                       // ORL C,bit / C,/bit
        const bool bit = c.Bit(c.Fetch());
        c.SetCarry(c.Carry() || (Op == 0x72 ? bit : !bit));
    } else if constexpr (Op == 0x82 || Op == 0xB0) {                       // ANL C,bit / C,/bit
        const bool bit = c.Bit(c.Fetch());
        c.SetCarry(c.Carry() && (Op == 0x82 ? bit : !bit));
    } else if constexpr (Op == 0x10) {                                     // JBC bit,rel
        const BitLocation bit = LocateBit(c.Fetch());
        const auto offset = static_cast<std::int8_t>(c.Fetch());
        // The byte is read once and serves both the test and the clearing, so a read hook is
        // called a single time; if the bit is already clear, nothing is written back.
        const std::uint8_t byte = c.Direct(bit.address);
        if (byte & bit.mask) {
            c.SetDirect(bit.address, static_cast<std::uint8_t>(byte & ~bit.mask));
            c.Jump(offset);
        }
    } else if constexpr (Op == 0x20 || Op == 0x30) {                       // JB, JNB bit,rel
        const bool bit = c.Bit(c.Fetch());
        const auto offset = static_cast<std::int8_t>(c.Fetch());
        if (bit == (Op == 0x20))
            c.Jump(offset);
    } else if constexpr (Op == 0x40 || Op == 0x50 || Op == 0x60 || Op == 0x70 || Op == 0x80) {
        // The offset is signed, from -128 to 127, and is fetched before the condition is looked at
        // so that an untaken branch still steps over it.
        const auto offset = static_cast<std::int8_t>(c.Fetch());           // JC JNC JZ JNZ SJMP rel
        bool taken = true;
        if constexpr (Op == 0x40)
            taken = c.Carry();
        else if constexpr (Op == 0x50)
            taken = !c.Carry();
        else if constexpr (Op == 0x60)
            taken = c.A() == 0;
        else if constexpr (Op == 0x70)
            taken = c.A() != 0;
        if (taken)
            c.Jump(offset);
    } else if constexpr (Op == 0x73) {                                     // JMP @A+DPTR
        c.m_pc = static_cast<std::uint16_t>(c.Dptr() + c.A());
    } else if constexpr (Op == 0x74 || (Op >= 0xE5 && Op <= 0xEF)) {       // MOV A,src
        c.SetA(c.Source<Op>());
    } else if constexpr (Op == 0x75) {                                     // MOV direct,#data
        const unsigned address = c.Fetch();
        c.SetDirect(address, c.Fetch());
    } else if constexpr (Op == 0x85) {                                     // MOV direct,direct: source first
        const unsigned source = c.Fetch();
        const unsigned destination = c.Fetch();
        // The encoding has the source address before the destination, the reverse of the
        // assembler's operand order: 85 30 40 copies byte 30 to byte 40.
        c.SetDirect(destination, c.Direct(source));
    } else if constexpr (Op >= 0x86 && Op <= 0x8F) {                       // MOV direct,@Ri / Rn
        const unsigned address = c.Fetch();
        c.SetDirect(address, c.Source<Op>());
    } else if constexpr (Op == 0xF5) {                                     // MOV direct,A
        c.SetDirect(c.Fetch(), c.A());
    } else if constexpr (Op >= 0x76 && Op <= 0x7F) {                       // MOV @Ri / Rn,#data
        const std::uint8_t value = c.Fetch();
        c.Target<Op>() = value;
    } else if constexpr (Op >= 0xA6 && Op <= 0xAF) {                       // MOV @Ri / Rn,direct
        const std::uint8_t value = c.Direct(c.Fetch());
        c.Target<Op>() = value;
    } else if constexpr (Op >= 0xF6) {                                     // MOV @Ri / Rn,A
        c.Target<Op>() = c.A();
    } else if constexpr (Op == 0x90) {                                     // MOV DPTR,#data16
        const unsigned high = c.Fetch();
        const unsigned low = c.Fetch();
        c.SetDptr((high << 8) | low);
    } else if constexpr (Op == 0xA2) {                                     // MOV C,bit
        c.SetCarry(c.Bit(c.Fetch()));
    } else if constexpr (Op == 0x92 || Op == 0xB2 || Op == 0xC2 || Op == 0xD2) {
        const BitLocation bit = LocateBit(c.Fetch());                      // MOV bit,C  CPL CLR SETB bit
        const std::uint8_t byte = c.Direct(bit.address);
        bool value;
        if constexpr (Op == 0x92)
            value = c.Carry();
        else if constexpr (Op == 0xB2)
            value = !(byte & bit.mask);
        else
            value = Op == 0xD2;
        c.SetDirect(bit.address, static_cast<std::uint8_t>(value ? (byte | bit.mask) : (byte & ~bit.mask)));
    } else if constexpr (Op == 0xB3) {                                     // CPL C
        c.Psw() ^= CY;
    } else if constexpr (Op == 0xC3 || Op == 0xD3) {                       // CLR C, SETB C
        c.SetCarry(Op == 0xD3);
    } else if constexpr (Op == 0x83) {                                     // MOVC A,@A+PC
        // The PC already points behind this one-byte instruction: at 0100 with A = 02 the byte
        // comes from 0103. The cast wraps the sum within 64K.
        c.SetA(c.m_code[static_cast<std::uint16_t>(c.m_pc + c.A())]);
    } else if constexpr (Op == 0x93) {                                     // MOVC A,@A+DPTR
        c.SetA(c.m_code[static_cast<std::uint16_t>(c.Dptr() + c.A())]);
    } else if constexpr (Op == 0xE0) {                                     // MOVX A,@DPTR
        c.SetA(c.m_xram[c.Dptr()]);
    } else if constexpr (Op == 0xF0) {                                     // MOVX @DPTR,A
        c.m_xram[c.Dptr()] = c.A();
    } else if constexpr (Op == 0xE2 || Op == 0xE3) {                       // MOVX A,@Ri
        c.SetA(c.m_xram[c.PagedAddress(Op & 1)]);
    } else if constexpr (Op == 0xF2 || Op == 0xF3) {                       // MOVX @Ri,A
        c.m_xram[c.PagedAddress(Op & 1)] = c.A();
    } else if constexpr (Op == 0x84) {                                     // DIV AB
        std::uint8_t& b = c.m_sfr[B - 0x80];
        c.Psw() &= ~(CY | OV);
        // Division by zero sets OV and leaves A and B unchanged. CY is cleared in either case.
        if (b == 0) {
            c.Psw() |= OV;
        } else {
            // A is saved because the quotient overwrites it before the remainder is taken: FB / 12
            // gives 0D in A and 11 in B.
            const std::uint8_t a = c.A();
            c.SetA(static_cast<std::uint8_t>(a / b));
            b = static_cast<std::uint8_t>(a % b);
        }
    } else if constexpr (Op == 0xA4) {                                     // MUL AB
        std::uint8_t& b = c.m_sfr[B - 0x80];
        // The product is complete before b, a reference to the B register, is overwritten. 50 * A0
        // = 3200 puts 32 in B and 00 in A, and sets OV because the high byte is not zero.
        const unsigned product = c.A() * b;
        c.Psw() &= ~(CY | OV);
        if (product > 0xFF)
            c.Psw() |= OV;
        b = static_cast<std::uint8_t>(product >> 8);
        c.SetA(static_cast<std::uint8_t>(product));
    } else if constexpr (Op == kBreakpointOpcode) {                        // breakpoint: stay on it
        // Undoes the increment made by ExecuteOne, so the PC reports the address of the breakpoint
        // itself and execution can go on there once the original opcode is back.
        --c.m_pc;
        c.m_batchEnd = DSimBatchEnd::Breakpoint;
    } else if constexpr (Op >= 0xB4 && Op <= 0xBF) {                       // CJNE
        std::uint8_t first;
        std::uint8_t second;
        if constexpr (Op == 0xB4) {
            first = c.A();
            second = c.Fetch();
        } else if constexpr (Op == 0xB5) {
            first = c.A();
            second = c.Direct(c.Fetch());
        } else {
            first = c.Target<Op>();
            second = c.Fetch();
        }
        const auto offset = static_cast<std::int8_t>(c.Fetch());
        // CY is the unsigned comparison and is set whether or not the jump is taken: comparing 10
        // with 20 sets it, 20 with 10 clears it. The operands themselves are not changed.
        c.SetCarry(first < second);
        if (first != second)
            c.Jump(offset);
    } else if constexpr (Op == 0xC0) {                                     // PUSH direct
        // SP goes up before the operand is read: PUSH SP pushes the incremented SP.
        const unsigned address = c.Fetch();
        ++c.SpByte();
        c.m_iram[c.SpByte()] = c.Direct(address);
    } else if constexpr (Op == 0xD0) {                                     // POP direct
        // SP goes down before the operand is written: POP SP leaves SP equal to the popped byte.
        const unsigned address = c.Fetch();
        const std::uint8_t value = c.Pop();
        c.SetDirect(address, value);
    } else if constexpr (Op == 0xE4) {                                     // CLR A
        c.SetA(0);
    } else if constexpr (Op == 0xF4) {                                     // CPL A
        c.SetA(static_cast<std::uint8_t>(~c.A()));
    } else if constexpr (Op == 0xC4) {                                     // SWAP A
        const unsigned a = c.A();
        c.SetA(static_cast<std::uint8_t>((a << 4) | (a >> 4)));
    } else if constexpr (Op == 0xC5) {                                     // XCH A,direct
        const unsigned address = c.Fetch();
        // The old byte is kept before A is stored over it; without the local copy both sides would
        // end up with A's value.
        const std::uint8_t value = c.Direct(address);
        c.SetDirect(address, c.A());
        c.SetA(value);
    } else if constexpr (Op >= 0xC6 && Op <= 0xCF) {                       // XCH A,@Ri / Rn
        std::uint8_t& target = c.Target<Op>();
        const std::uint8_t value = target;
        target = c.A();
        c.SetA(value);
    } else if constexpr (Op == 0xD6 || Op == 0xD7) {                       // XCHD A,@Ri
        std::uint8_t& target = c.Target<Op>();
        const std::uint8_t a = c.A();
        const std::uint8_t value = target;
        // Only the low nibbles change places: with A = 12 and 34 in memory, memory becomes 32 and
        // A becomes 14.
        target = static_cast<std::uint8_t>((value & 0xF0) | (a & 0x0F));
        c.SetA(static_cast<std::uint8_t>((a & 0xF0) | (value & 0x0F)));
    } else if constexpr (Op == 0xD4) {                                     // DA A
        c.DecimalAdjust();
    } else if constexpr (Op == 0xD5) {                                     // DJNZ direct,rel
        const unsigned address = c.Fetch();
        const auto offset = static_cast<std::int8_t>(c.Fetch());
        // The cast makes 00 wrap to FF, which is not zero and so jumps: a counter that starts at 0
        // gives 256 rounds.
        const auto value = static_cast<std::uint8_t>(c.Direct(address) - 1);
        c.SetDirect(address, value);
        if (value != 0)
            c.Jump(offset);
    } else if constexpr (Op >= 0xD8 && Op <= 0xDF) {                       // DJNZ Rn,rel
        const auto offset = static_cast<std::int8_t>(c.Fetch());
        if (--c.Target<Op>() != 0)
            c.Jump(offset);
    } else {
        static_assert(kNoRoutine<Op>, "every opcode has a routine");
    }
    (void)form;
}

template <std::size_t... Ops>
constexpr std::array<DSim51Cpu::Routine, 256> DSim51Cpu::MakeRoutines(std::index_sequence<Ops...>)
{
    // The pack expands in ascending order, so entry n is the routine of opcode n. The sequence
    // must cover all 256 values, because missing entries would be null pointers that ExecuteOne
    // calls unchecked.
    return {&DSim51Cpu::Execute<Ops>...};
}

const std::array<DSim51Cpu::Routine, 256> DSim51Cpu::kRoutines = MakeRoutines(std::make_index_sequence<256>());

// ---- execution ----

inline void DSim51Cpu::ExecuteOne()
{
    // The PC moves on before the routine runs: operand fetches, relative jumps, pushed return
    // addresses and the breakpoint's step back all count on it.
    const std::uint8_t opcode = m_code[m_pc++];
    m_cycles += kCycles[opcode];
    kRoutines[opcode](*this);
}

int DSim51Cpu::ExecuteInstruction()
{
    // Cleared first so that an earlier breakpoint does not linger. The return value is 0 even when
    // this instruction is a breakpoint; m_batchEnd is what tells the two apart.
    m_batchEnd = DSimBatchEnd::Completed;
    ExecuteOne();
    ++m_instructions;
    return 0;
}

DSimBatchEnd DSim51Cpu::ExecuteBatch(int maxCount)
{
    m_batchEnd = DSimBatchEnd::Completed;
    int executed = 0;
    while (executed < maxCount) {
        ExecuteOne();
        // Counted before the check, so the breakpoint opcode that ends a batch is included in
        // m_instructions. A maxCount of zero or less runs nothing and returns Completed.
        ++executed;
        if (m_batchEnd != DSimBatchEnd::Completed)
            break;
    }
    m_instructions += static_cast<unsigned>(executed);
    return m_batchEnd;
}

int DSim51Cpu::ResetCpu()
{
    // Every SFR takes the chip's reset value, as s51 gives it: 0 but for SP and the port latches. One
    // left as the previous program set it (TMOD, TCON, TH1) would make a reset that the chip never does.
    m_sfr.fill(0);
    // Clears the eight registers of bank 0, the bank selected by the PSW just zeroed. The rest of
    // internal RAM, the hooks and the cycle and instruction counts are kept.
    std::fill(m_iram, m_iram + 8, std::uint8_t{0});
    SpByte() = 0x07;
    m_pc = 0;
    m_sfr[P0 - 0x80] = m_sfr[P1 - 0x80] = m_sfr[P2 - 0x80] = m_sfr[P3 - 0x80] = 0xFF;
    return 0;
}

// ---- raw register block: state, PG, PSW, DPL, DPH, IE, A, B, R0-R7, PC low, PC high, SP ----

int DSim51Cpu::GetRegisterBlock(unsigned char* block, int size)
{
    if (size < kRegisterBlockSize)
        return kWrongSize;
    block[0] = 1;   // always the "Breakpoint" state: the simulator stops nowhere else
    // The page that goes with the PC: code when the memory has a mapped window, otherwise 0 for a
    // single address space.
    block[1] = m_memory.WindowHigh() != 0 ? kPageCode : 0;
    block[2] = Psw();
    block[3] = m_sfr[DPL - 0x80];
    block[4] = m_sfr[DPH - 0x80];
    block[5] = m_sfr[IE - 0x80];
    block[6] = A();
    block[7] = m_sfr[B - 0x80];
    for (unsigned n = 0; n < 8; ++n)
        block[8 + n] = Reg(n);
    block[16] = static_cast<unsigned char>(m_pc);
    block[17] = static_cast<unsigned char>(m_pc >> 8);
    block[18] = SpByte();
    return 0;
}

int DSim51Cpu::PutRegisterBlock(const unsigned char* block, int size)
{
    if (size < kRegisterBlockSize)
        return kWrongSize;
    // R0-R7 are written while the old PSW is in force, so they go to the bank they were shown
    // from. Storing PSW first would copy them over the newly selected bank.
    for (unsigned n = 0; n < 8; ++n)
        Reg(n) = block[8 + n];
    Psw() = block[2];
    // The caller's R0-R7 now show the bank that the new PSW selects, so a change of RB shows that bank.
    // The block is the register set's own writable storage, passed as const by the interface's contract.
    auto* shown = const_cast<unsigned char*>(block);
    for (unsigned n = 0; n < 8; ++n)
        shown[8 + n] = Reg(n);
    m_sfr[DPL - 0x80] = block[3];
    m_sfr[DPH - 0x80] = block[4];
    m_sfr[IE - 0x80] = block[5];
    // Comes after PSW so that P is worked out from the new A, whatever the block's PSW byte had in
    // that bit.
    SetA(block[6]);
    m_sfr[B - 0x80] = block[7];
    // Low byte first, as GetRegisterBlock lays it out: 34 and 12 give 1234. The state and page
    // bytes at 0 and 1 are not read back.
    m_pc = static_cast<std::uint16_t>(block[16] | (block[17] << 8));
    SpByte() = block[18];
    return 0;
}

// ---- debugger access by page ----

bool DSim51Cpu::InternalRamApart() const
{
    // A nonzero window top is the mark of separate address spaces; with a top of 0, data addresses
    // go to the memory unmasked.
    return m_memory.WindowHigh() != 0;
}

int DSim51Cpu::ReadMemory(unsigned page, unsigned address, unsigned char* dst, int count)
{
    switch (page) {
    case kPageData:
        // Byte by byte because the address wraps within the run: four bytes from FE come from FE,
        // FF, 00 and 01. One call for the whole run could not do that.
        if (InternalRamApart()) {
            // Internal RAM has 256 bytes: an address past FF reaches none beyond them.
            for (int i = 0; i < count; ++i)
                m_memory.Peek(page, (address + static_cast<unsigned>(i)) & kInternalRamTop, dst + i, 1);
            return 0;
        }
        m_memory.Peek(page, address, dst, count);
        return 0;
    case kPageCode:
    case kPageXdata:
        m_memory.Peek(page, address, dst, count);
        return 0;
    // The debugger's reads peek at hooked SFRs: a refresh must not take the program's received byte.
    case kPageBit:
        // Here count is a number of bits: each one fills a whole byte of dst with 0 or 1, and
        // LocateBit wraps the bit address past FF.
        for (int i = 0; i < count; ++i)
            dst[i] = PeekBit(address + i) ? 1 : 0;
        return 0;
    case kPageDirect:
        for (int i = 0; i < count; ++i)
            dst[i] = PeekDirect((address + i) & kInternalRamTop);
        return 0;
    default:
        // A space this processor does not have reads as zeros rather than leaving the caller's bytes.
        std::fill(dst, dst + std::max(count, 0), static_cast<unsigned char>(0));
        return 0;
    }
}

int DSim51Cpu::WriteMemory(unsigned page, unsigned address, const unsigned char* src, int count)
{
    switch (page) {
    case kPageData:
        if (InternalRamApart()) {
            for (int i = 0; i < count; ++i)
                m_memory.Write(page, (address + static_cast<unsigned>(i)) & kInternalRamTop, src + i, 1);
            return 0;
        }
        m_memory.Write(page, address, src, count);
        return 0;
    case kPageCode:
    case kPageXdata:
        m_memory.Write(page, address, src, count);
        return 0;
    case kPageBit:
        // Any nonzero source byte sets its bit. Each bit is its own read and rewrite through the
        // SFR hooks, so a peripheral sees these writes as it would the program's.
        for (int i = 0; i < count; ++i)
            SetBit(address + i, src[i] != 0);
        return 0;
    case kPageDirect:
        // 256 direct addresses: internal RAM below 80, the SFRs from 80; none past FF.
        for (int i = 0; i < count; ++i)
            SetDirect((address + i) & kInternalRamTop, src[i]);
        return 0;
    default:
        return 0;   // nothing to write in a space this processor does not have
    }
}

int DSim51Cpu::ReadPort(unsigned port, unsigned char* value)
{
    *value = PeekDirect(port & 0xFFFF);   // the debugger's port read leaves a peripheral as it was
    return 0;
}

int DSim51Cpu::WritePort(unsigned port, unsigned char value)
{
    // Unlike ReadPort, this takes the program's path: a write hook on the SFR is called, and a
    // write to ACC updates P.
    SetDirect(port & 0xFFFF, value);
    return 0;
}
