#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"

class DParser;

// The table-driven line assembler. For one line it tries the opcodes 0 to 255 in order: each whose
// mnemonic is the line's first word has its operand format matched against the rest of the line and
// its operands encoded by the front end; the first that succeeds wins and its bytes are written to
// the target. Nothing is written when the line fails.
//
// Operand formats: a character other than '%' must equal the next character of the text (letters
// without regard to case, no white space skipped before it); conversions:
//   %D an expression below 256 (an optional <, > or | before it is skipped)
//   %X an expression that, as a signed 16-bit number, lies in -128..127
//   %s an expression of any value
//   %R a register name of the register set (its index)
//   %i a decimal number of at most 7;  %d a decimal number of at most 15
//   %*xy* skips text up to one of the characters x, y and that character
// Each conversion takes the next argument index (at most kMaxArguments in one format).
class DAssembler {
public:
    enum ARG_TYPE : int { ARG_DECIMAL = 0, ARG_EXPRESSION = 1, ARG_REGISTER = 2 };
    // One alias of a mnemonic; a list ends with a null alias.
    struct MnemonicAlias {
        const char* alias;
        const char* mnemonic;
    };
    static constexpr int kMaxArguments = 6;

    DAssembler();
    virtual ~DAssembler();
    DAssembler(const DAssembler&) = delete;
    DAssembler& operator=(const DAssembler&) = delete;

    // Assembles one line into target memory at `address`: the instruction's length (0 for an empty
    // or comment line, nothing written), or a negative error.
    virtual int Assemble(const char* line, const MappedAddress& address);

    // The instruction built by the last Assemble (also when it failed to write).
    const std::vector<uint8_t>& InstructionBuffer() const { return m_bytes; }

    // Encoders, for EncodeArguments; each appends to the instruction and returns 0 or an error.
    int AsmInherent();
    // The low byte of argument `index`.
    int Asm8(int index = 0);
    // The low 16 bits of argument `index` in the target's byte order.
    int Asm16(int index = 0);
    // The displacement from the byte after it to argument `index`; -29 outside -128..127.
    int AsmBranchDest(int index = 0);

protected:
    // The front end's alias list: (alias, mnemonic) pairs ended by a null alias.
    virtual const MnemonicAlias* MnemonicAliases() = 0;
    // The mnemonic of the opcode; null or empty: EncodeArguments recognises the line itself.
    virtual const char* OpCodeMnemonic(int opcode) = 0;
    virtual const char* ArgumentFormat(int opcode) = 0;
    // Appends the operand bytes: 0, -126 when the line is not this opcode, or another error.
    virtual int EncodeArguments(int opcode) = 0;
    // Names the front end resolves in operand `index` of the opcode being tried (m_opcode) before
    // registers, symbols and numbers: 0 with the value, a negative error, or 1 when `token` is not
    // such a name.
    virtual int ResolveName(int index, const std::string& token, MappedAddress* value);

    // The opcode search: 0 for the first opcode that matched and encoded, else the error of the last
    // opcode tried (-126 when no mnemonic matched).
    int Assemble();
    // Matches m_argText against the format, filling m_args: 0 or an error.
    int MatchArguments(const char* format);
    // Reads operand `index` of `kind` from the parser into m_args: 0 or an error.
    int GetArgument(DParser& parser, int index, ARG_TYPE kind);
    // The value of argument `index`: 0, or -27 for an index outside the arguments.
    int GetAsmArg(int index, MappedAddress* out) const;
    // Appends one byte to the instruction.
    void AppendByte(uint8_t byte) { m_bytes.push_back(byte); }
    int Length() const { return static_cast<int>(m_bytes.size()); }

    MappedAddress m_args[kMaxArguments];
    std::string m_mnemonic;
    const char* m_argText = "";
    MappedAddress m_address;
    // The instruction being built; its size is the length.
    std::vector<uint8_t> m_bytes;
    // The opcode whose format is being matched.
    int m_opcode = 0;

private:
    std::string m_line;
};

// The target model's assembler, for ASSEMBLE and the assemble dialog; null while there is none.
// Whoever owns the assembler installs it and removes it before deleting it.
DAssembler* CurrentAssembler();
void SetCurrentAssembler(DAssembler* assembler);
