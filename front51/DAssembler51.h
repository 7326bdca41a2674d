#pragma once
#include "debugger/target/DAssembler.h"

// The 8051 line assembler: OpcodeTable51's mnemonics, operand formats and encoders over the framework.
// Operands name SFRs (direct addresses) and bits by their data-book names before anything else, and a
// bare "C" is the carry only, never the number 0x0C: every line the disassembler shows assembles back to
// the same bytes.
class DAssembler51 : public DAssembler {
public:
    DAssembler51();
    ~DAssembler51() override;

    // Assembles with the most significant byte first whatever MSBFIRST says: the 8051 stores LJMP,
    // LCALL and MOV DPTR operands high byte first. The user's setting is put back afterwards.
    int Assemble(const char* line, const MappedAddress& address) override;

protected:
    const MnemonicAlias* MnemonicAliases() override;
    const char* OpCodeMnemonic(int opcode) override;
    const char* ArgumentFormat(int opcode) override;
    int EncodeArguments(int opcode) override;
    int ResolveName(int index, const std::string& token, MappedAddress* value) override;

private:
    // ORs register argument `index` into the opcode byte's low three bits.
    int OrRegister(int index);
    int AbsoluteTarget();
};
