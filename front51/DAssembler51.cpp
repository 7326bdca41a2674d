/*
 * Supplies the 8051 part of a table-driven line assembler: an opcode's row in OpcodeTable51 gives
 * its mnemonic, its operand format and the encoder to use. Assemble wraps the framework's run, and
 * the framework calls back into the other overrides, with ResolveName turning operand names into
 * addresses and EncodeArguments producing the bytes. Encoders either append to the instruction or
 * merge bits into m_bytes[0], which must already hold the opcode, and a negative result stops
 * them.
 */
#include "front51/DAssembler51.h"

#include "debugger/core/DDataInfo.h"
#include "debugger/target/DModel.h"
#include "front51/OpcodeTable51.h"
#include "grlib/GrErrors.h"

namespace {

// The null pair ends the list, so this one is empty.
constexpr DAssembler::MnemonicAlias kNoAliases[] = {{nullptr, nullptr}};

bool IsCarry(const std::string& token)
{
    return token.size() == 1 && (token[0] == 'C' || token[0] == 'c');
}

}  // namespace

DAssembler51::DAssembler51() = default;
DAssembler51::~DAssembler51() = default;

int DAssembler51::Assemble(const char* line, const MappedAddress& address)
{
    // The byte order setting belongs to the model, so without one there is nothing to switch or
    // restore.
    if (!DModel::GoodModel())
        return DAssembler::Assemble(line, address);
    DDataInfo& dataInfo = DModel::DataInfo();
    const bool msbFirst = dataInfo.MsbFirst();
    dataInfo.SetMsbFirst(true);
    // The result is held so that a failed line also reaches the restore below; an early return
    // here would leave the changed byte order in the shared data info.
    const int rc = DAssembler::Assemble(line, address);
    dataInfo.SetMsbFirst(msbFirst);
    return rc;
}

const DAssembler::MnemonicAlias* DAssembler51::MnemonicAliases()
{
    return kNoAliases;
}

const char* DAssembler51::OpCodeMnemonic(int opcode)
{
    return OpcodeTable51[opcode & 0xFF].mnemonic;
}

const char* DAssembler51::ArgumentFormat(int opcode)
{
    return OpcodeTable51[opcode & 0xFF].format;
}

// Returns 0 with the address set, 1 when the name is not one handled here, or an error. The answer
// depends on m_opcode: the same token can be an SFR in a direct operand and a bit in a bit
// operand.
int DAssembler51::ResolveName(int index, const std::string& token, MappedAddress* value)
{
    if (index < 0 || index >= 3)
        return 1;
    const Arg51 kind = OpcodeTable51[m_opcode & 0xFF].args[index];
    if (kind != Arg51::Direct && kind != Arg51::Bit && kind != Arg51::Code)
        return 1;
    // The carry has forms of its own (CLR C, MOV C,bit); as an address it would be the number 0x0C.
    if (IsCarry(token))
        return GrError::BadArgument;
    // A code operand has no name table and ends with 1 below; it is let through this far so that a
    // bare C is refused for it as well.
    const int address = kind == Arg51::Direct ? SfrAddress51(token.c_str())
                        : kind == Arg51::Bit  ? BitAddress51(token.c_str())
                                              : -1;
    if (address < 0)
        return 1;
    value->Set(0, static_cast<uint32_t>(address));
    return 0;
}

int DAssembler51::OrRegister(int index)
{
    MappedAddress reg;
    if (int rc = GetAsmArg(index, &reg); rc < 0)
        return rc;
    // Checked before merging, because masking alone would quietly turn register 8 into R0. With
    // opcode 0x78 and register 3 the byte becomes 0x7B.
    if (reg.Address() > 7)
        return GrError::ValueTooLarge;
    m_bytes[0] = static_cast<uint8_t>((m_bytes[0] & 0xF8) | (reg.Address() & 7));
    return 0;
}

int DAssembler51::AbsoluteTarget()
{
    MappedAddress target;
    if (int rc = GetAsmArg(0, &target); rc < 0)
        return rc;
    // The 2 KB page is that of the instruction after the AJMP or ACALL.
    const uint32_t next = m_address.MaskedSum(2);
    // Only 11 address bits fit in the instruction, so the upper five must already agree. At 0x07FE
    // the next instruction is at 0x0800: target 0x0B45 is accepted and 0x0700 is refused.
    if ((target.Address() & 0xF800) != (next & 0xF800))
        return GrError::BadArgument;
    // Address bits 8 to 10 go into the top three bits of the opcode. For target 0x0B45 the shifted
    // value is 0x168, of which 0x60 is kept, so AJMP 0x01 becomes 0x61 followed by 0x45.
    m_bytes[0] = static_cast<uint8_t>((m_bytes[0] & 0x1F) | ((target.Address() >> 3) & 0xE0));
    AppendByte(static_cast<uint8_t>(target.Address() & 0xFF));
    return 0;
}

int DAssembler51::EncodeArguments(int opcode)
{
    switch (OpcodeTable51[opcode & 0xFF].assembly) {
    case Asm51::Inherent:
        return AsmInherent();
    case Asm51::Byte:
        return Asm8(0);
    case Asm51::Word:
        return Asm16(0);
    case Asm51::Rel:
        return AsmBranchDest(0);
    case Asm51::Absolute:
        return AbsoluteTarget();
    case Asm51::ByteRel:
        // The byte operand precedes the displacement in the instruction, so it has to be encoded
        // first.
        if (int rc = Asm8(0); rc < 0)
            return rc;
        return AsmBranchDest(1);
    case Asm51::Reg:
        return OrRegister(0);
    case Asm51::RegByte:
        if (int rc = OrRegister(0); rc < 0)
            return rc;
        return Asm8(1);
    case Asm51::ByteReg:
        if (int rc = Asm8(0); rc < 0)
            return rc;
        return OrRegister(1);
    case Asm51::SwappedBytes:
        // MOV dest,src encodes the source first.
        if (int rc = Asm8(1); rc < 0)
            return rc;
        return Asm8(0);
    case Asm51::TwoBytes:
        if (int rc = Asm8(0); rc < 0)
            return rc;
        return Asm8(1);
    case Asm51::RegRel:
        if (int rc = OrRegister(0); rc < 0)
            return rc;
        return AsmBranchDest(1);
    case Asm51::RegByteRel:
        if (int rc = OrRegister(0); rc < 0)
            return rc;
        if (int rc = Asm8(1); rc < 0)
            return rc;
        return AsmBranchDest(2);
    }
    // Reached by a row whose encoder kind has no case above.
    return GrError::UnknownOpcode;
}
