/*
 * Turns 8051 instruction bytes into operand text and, when not merely displaying, moves m_locptr
 * to where execution would continue. DecodeArguments selects an operand layout from the opcode's
 * table row and combines small helpers that append text. ByteAtLocptr fetches a byte and advances
 * m_locptr, so the helpers must be called in encoding order, and page or branch calculations
 * depend on how far it has moved. Returns and indirect jumps take their destination from the
 * current registers and, for returns, from target memory.
 */
#include "front51/DDisassembler51.h"

#include <cstdio>

#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "front51/DTargetRegs51.h"
#include "front51/OpcodeTable51.h"
#include "grlib/GrErrors.h"

namespace {
// Pages of the address spaces when the target keeps them apart.
constexpr uint32_t kBitPage = 11;
constexpr uint32_t kXdataPage = 13;
}  // namespace

DDisassembler51::DDisassembler51(const DTargetRegs51& registers) : DDisassembler(kLongest), m_registers(registers) {}

DDisassembler51::~DDisassembler51() = default;

const char* DDisassembler51::OpCodeMnemonic(int opcode)
{
    return OpcodeTable51[opcode & 0xFF].mnemonic;
}

// A mapped range covering the full 0 to 0xFFFF is taken as the sign that the target keeps its
// address spaces apart. Without a model the answer is false, so callers need no check of their
// own.
bool DDisassembler51::HasAddressSpaces() const
{
    return DModel::GoodModel() && DModel::TargetInfo().MappedLow() == 0 && DModel::TargetInfo().MappedHigh() == 0xFFFF;
}

void DDisassembler51::Immediate(uint8_t value)
{
    // The text begins with a digit, so that it reads back as a number.
    char text[8];
    // 0x9F gives "9F", while 0xA0 gives "0A0"; without the zero, A0 could be taken for a name.
    std::snprintf(text, sizeof text, value < 0xA0 ? "%02X" : "0%02X", value);
    AppendText(text);
}

void DDisassembler51::Direct(uint8_t address)
{
    // A built-in SFR name wins over the symbol lookup that RelToBase may do for page 0.
    if (const char* name = SfrName51(address)) {
        AppendText(name);
        return;
    }
    RelToBase(MappedAddress(0, address), SHOW_BYTE);
}

void DDisassembler51::Bit(uint8_t address)
{
    // Here the paged address is tried before the built-in bit names, which are used only when the
    // spaces are not kept apart.
    if (HasAddressSpaces()) {
        RelToBase(MappedAddress(kBitPage, address), SHOW_BYTE);
        return;
    }
    if (const char* name = BitName51(address)) {
        AppendText(name);
        return;
    }
    RelToBase(MappedAddress(0, address), SHOW_BYTE);
}

void DDisassembler51::Register(int opcode)
{
    char text[4];
    // The mask limits the number to one digit, so the text and its terminator fit in the buffer.
    std::snprintf(text, sizeof text, "R%d", opcode & 7);
    AppendText(text);
}

void DDisassembler51::IndirectRegister(int opcode)
{
    // The low opcode bit selects the pointer register; for example 0xE6 gives @R0 and 0xE7 gives
    // @R1.
    AppendText(opcode & 1 ? "@R1" : "@R0");
}

void DDisassembler51::ShowTarget(const MappedAddress& target, bool isCall)
{
    // The label is requested before the address is shown, so that a label made now can already
    // appear in this line.
    AutoGenerate(target);
    RelToBase(target, SHOW_CODE);
    // A call is left to DoCall, which decides whether to enter it. A jump moves m_locptr to its
    // target, except in display mode, where a listing has to go on with the bytes that follow.
    if (isCall)
        DoCall(target);
    else if (m_mode != DIS_DISPLAY)
        m_locptr = target;
}

void DDisassembler51::AbsoluteTarget(int opcode, bool isCall)
{
    // Must be fetched before the page is computed, since the fetch leaves m_locptr at the next
    // instruction. For 61 45 at 0x07FE that is 0x0800; adding 0x60 << 3 = 0x300 and 0x45 gives
    // 0x0B45, the reverse of the assembler's encoding.
    const uint8_t low = ByteAtLocptr();
    // The 2 KB page is that of the next instruction, not of the AJMP or ACALL itself.
    const uint32_t address = (m_locptr.Address() & 0xF800) | ((static_cast<uint32_t>(opcode) & 0xE0) << 3) | low;
    ShowTarget(MappedAddress(m_start.Page(), address), isCall);
}

void DDisassembler51::LongTarget(bool isCall)
{
    // Separate statements keep the fetches in order, high byte first: 02 12 34 gives 0x1234.
    const uint32_t high = ByteAtLocptr();
    const uint32_t low = ByteAtLocptr();
    ShowTarget(MappedAddress(m_start.Page(), (high << 8) | low), isCall);
}

// Follows a return to its caller, which takes a live stack. A listing needs none of this, because
// the instruction has no operand to show, so display mode leaves at once.
void DDisassembler51::Return()
{
    if (m_mode == DIS_DISPLAY)
        return;
    if (!DModel::HasCommInterface()) {
        m_error = GrError::CannotInitComms;
        return;
    }
    // The return address is on the internal RAM stack, high byte at SP; SP wraps at 256.
    const uint32_t sp = m_registers.SP() & 0xFF;
    uint8_t low = 0;
    uint8_t high = 0;
    DComm& comm = DModel::TargetComm();
    // The two bytes are read singly because they need not be adjacent: with SP at 0 the high byte
    // is at 0x00 and the low byte at 0xFF. With SP at 0x09, 0x34 at 0x08 and 0x12 at 0x09 give
    // 0x1234.
    int rc = comm.ReadMemory(MappedAddress(0, (sp - 1) & 0xFF), &low, 1);
    if (rc == 0)
        rc = comm.ReadMemory(MappedAddress(0, sp), &high, 1);
    // On failure m_locptr is left where it was; it moves only after both reads have succeeded.
    if (rc < 0) {
        m_error = rc;
        return;
    }
    m_locptr.SetAddress((static_cast<uint32_t>(high) << 8) | low);
}

// In most layouts the order of the calls is both the order of the text and the order of the
// operand bytes. Changing it for the sake of the text would also assign the bytes to the wrong
// operands.
void DDisassembler51::DecodeArguments(int opcode)
{
    const OpcodeRow51& row = OpcodeTable51[opcode & 0xFF];
    switch (row.dis) {
    case Dis51::Inherent:
        Inherent();
        break;
    case Dis51::FormatText:
        // The operands are fixed by the opcode, so the assembler's format string serves as the
        // display text and no byte is fetched.
        AppendText(row.format);
        break;
    case Dis51::Rel:
        Branch();
        break;
    case Dis51::Reg:
        Register(opcode);
        break;
    case Dis51::Direct:
        Direct(ByteAtLocptr());
        break;
    case Dis51::AReg:
        AppendText("A,");
        Register(opcode);
        break;
    case Dis51::RegA:
        Register(opcode);
        AppendText(",A");
        break;
    case Dis51::RegDirect:
        Register(opcode);
        AppendText(",");
        Direct(ByteAtLocptr());
        break;
    case Dis51::ADirect:
        AppendText("A,");
        Direct(ByteAtLocptr());
        break;
    case Dis51::DirectReg:
        Direct(ByteAtLocptr());
        AppendText(",");
        Register(opcode);
        break;
    case Dis51::DirectA:
        Direct(ByteAtLocptr());
        AppendText(",A");
        break;
    case Dis51::RegImm:
        Register(opcode);
        AppendText(",#");
        Immediate(ByteAtLocptr());
        break;
    case Dis51::AImm:
        AppendText("A,#");
        Immediate(ByteAtLocptr());
        break;
    case Dis51::AIndirect:
        AppendText("A,");
        IndirectRegister(opcode);
        break;
    case Dis51::IndirectA:
        IndirectRegister(opcode);
        AppendText(",A");
        break;
    case Dis51::IndirectImm:
        IndirectRegister(opcode);
        AppendText(",#");
        Immediate(ByteAtLocptr());
        break;
    case Dis51::DirectIndirect:
        Direct(ByteAtLocptr());
        AppendText(",");
        IndirectRegister(opcode);
        break;
    case Dis51::IndirectDirect:
        IndirectRegister(opcode);
        AppendText(",");
        Direct(ByteAtLocptr());
        break;
    case Dis51::DirectDirect: {
        // Encoded source first; shown destination first, as written in source.
        const uint8_t source = ByteAtLocptr();
        // For 85 30 40 the source is 0x30 and this fetch returns 0x40, so the destination is shown
        // first. Calling Direct twice in fetch order would swap the operands.
        Direct(ByteAtLocptr());
        AppendText(",");
        Direct(source);
        break;
    }
    case Dis51::DirectImm:
        Direct(ByteAtLocptr());
        AppendText(",#");
        Immediate(ByteAtLocptr());
        break;
    case Dis51::Bit:
        Bit(ByteAtLocptr());
        break;
    case Dis51::BitC:
        Bit(ByteAtLocptr());
        AppendText(",C");
        break;
    case Dis51::CBit:
        AppendText("C,");
        Bit(ByteAtLocptr());
        break;
    case Dis51::CNotBit:
        AppendText("C,/");
        Bit(ByteAtLocptr());
        break;
    case Dis51::BitRel:
        Bit(ByteAtLocptr());
        AppendText(",");
        // The displacement is the last byte of the instruction, so Branch has to come after the
        // bit address has been fetched.
        Branch();
        break;
    case Dis51::RegRel:
        Register(opcode);
        AppendText(",");
        Branch();
        break;
    case Dis51::DirectRel:
        Direct(ByteAtLocptr());
        AppendText(",");
        Branch();
        break;
    case Dis51::AImmRel:
        AppendText("A,#");
        Immediate(ByteAtLocptr());
        AppendText(", ");
        Branch();
        break;
    case Dis51::ADirectRel:
        AppendText("A,");
        Direct(ByteAtLocptr());
        AppendText(",");
        Branch();
        break;
    case Dis51::IndirectImmRel:
        IndirectRegister(opcode);
        AppendText(",#");
        Immediate(ByteAtLocptr());
        AppendText(", ");
        Branch();
        break;
    case Dis51::RegImmRel:
        Register(opcode);
        AppendText(",#");
        Immediate(ByteAtLocptr());
        AppendText(", ");
        Branch();
        break;
    case Dis51::DptrImm: {
        AppendText("DPTR,#");
        const uint32_t high = ByteAtLocptr();
        const uint32_t low = ByteAtLocptr();
        // DPTR usually addresses external data, so the constant is looked up there when the spaces
        // are apart; otherwise it is taken in the instruction's own page.
        const uint32_t page = HasAddressSpaces() ? kXdataPage : m_start.Page();
        RelToBase(MappedAddress(page, (high << 8) | low), SHOW_CODE);
        break;
    }
    case Dis51::Absolute:
        // AJMP and ACALL share one layout, and the row's flow tells them apart. The long forms
        // below work the same way.
        AbsoluteTarget(opcode, row.flow == Flow51::Call);
        break;
    case Dis51::Long:
        LongTarget(row.flow == Flow51::Call);
        break;
    case Dis51::JumpIndirect:
        AppendText(row.format);
        // The destination depends on register values that hold only when the instruction is about
        // to run, so a listing shows just the text. The sum wraps at 16 bits: A = 0x10 and DPTR =
        // 0xFFF8 lead to 0x0008.
        if (m_mode != DIS_DISPLAY)
            m_locptr.SetAddress((m_registers.A() + m_registers.DPTR()) & 0xFFFF);
        break;
    case Dis51::Return:
        Return();
        break;
    }
}
