/*
 * Turns one line of assembly text into bytes in target memory. The public Assemble cuts the line
 * into mnemonic and operand text, replaces an alias, runs the opcode search and writes the result.
 * For an opcode with a mnemonic, the search has MatchArguments fill m_args, then the front end's
 * EncodeArguments turns those values into bytes with the Asm helpers. m_bytes is shared by all
 * these steps: its size gives the position that branch displacements are measured from, so the
 * opcode byte must go in before the operands.
 */
#include "debugger/target/DAssembler.h"

#include "debugger/core/DParser.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"

namespace {

// Blanks, commas and brackets end an operand, so an expression operand cannot contain them.
constexpr char kOperandDelimiters[] = ",()[] \t\r\n#";

// Not owned: nothing here deletes it.
DAssembler* g_currentAssembler = nullptr;

}  // namespace

DAssembler* CurrentAssembler()
{
    return g_currentAssembler;
}

void SetCurrentAssembler(DAssembler* assembler)
{
    g_currentAssembler = assembler;
}

DAssembler::DAssembler() = default;
DAssembler::~DAssembler() = default;

// The steps depend on each other: the address is normalised before encoding because AsmBranchDest
// measures from it, and memory is written only after a whole instruction has been built.
int DAssembler::Assemble(const char* line, const MappedAddress& address)
{
    m_address = address;
    m_address.Normalize();
    m_bytes.clear();
    // The parser works on this member copy, so the operand text stays valid after the caller's
    // line is gone and while one opcode after another is tried. A null line counts as empty.
    m_line = line ? line : "";

    GrParser parser(m_line.c_str());
    m_mnemonic = parser.GetToken();
    parser.EatWhite();
    m_argText = parser.String();
    if (m_mnemonic.empty() || m_mnemonic[0] == ';')
        return 0;

    // The first matching alias wins and its replacement is not looked up again, so an alias of an
    // alias is not followed.
    if (const MnemonicAlias* alias = MnemonicAliases()) {
        for (; alias->alias != nullptr; ++alias) {
            if (GrEqualNoCase(m_mnemonic, alias->alias)) {
                m_mnemonic = alias->mnemonic;
                break;
            }
        }
    }

    if (int rc = Assemble(); rc != 0)
        return rc;
    // Checked only after encoding, so InstructionBuffer holds the instruction even when there is
    // no interface to write it.
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    if (int rc = DModel::TargetComm().WriteMemory(m_address, m_bytes.data(), Length()); rc != 0)
        return rc;
    return Length();
}

// A later failure replaces an earlier one in `result`, so when several opcodes share the mnemonic
// the user sees the error of the last one tried. Their order therefore decides both which form
// wins and which error is shown.
int DAssembler::Assemble()
{
    int result = GrError::UnknownOpcode;
    for (int opcode = 0; opcode <= 255; ++opcode) {
        m_opcode = opcode;
        const size_t lengthBefore = m_bytes.size();
        const char* mnemonic = OpCodeMnemonic(opcode);
        // Without a mnemonic the front end judges the line itself. Its UnknownOpcode means "not
        // mine" and must not hide a more useful error from an earlier opcode.
        if (mnemonic == nullptr || *mnemonic == '\0') {
            AppendByte(static_cast<uint8_t>(opcode));
            const int rc = EncodeArguments(opcode);
            if (rc != GrError::UnknownOpcode)
                result = rc;
            if (rc == 0)
                return 0;
            // A refused opcode must leave no bytes behind, or the next candidate would start with
            // them and compute its displacements too far on.
            m_bytes.resize(lengthBefore);
            continue;
        }
        if (!GrEqualNoCase(m_mnemonic, mnemonic))
            continue;
        result = MatchArguments(ArgumentFormat(opcode));
        if (result == 0) {
            // In before the operands: AsmBranchDest counts the bytes already there.
            AppendByte(static_cast<uint8_t>(opcode));
            result = EncodeArguments(opcode);
            if (result == 0)
                return 0;
        }
        m_bytes.resize(lengthBefore);
    }
    return result;
}

// Walks format and text side by side. A null format acts as an empty one, so only white space or a
// comment may follow the mnemonic.
int DAssembler::MatchArguments(const char* format)
{
    DParser parser(m_argText);
    int index = 0;
    for (const char* f = format ? format : ""; *f != '\0'; ++f) {
        if (*f != '%') {
            if (parser.IsEmpty() || GrAsciiUpper(parser.PeekChar()) != GrAsciiUpper(*f))
                return GrError::BadArgument;
            parser.Next();
            continue;
        }
        const char conversion = *++f;
        // A '%' at the very end stops here, since the loop's own step would otherwise move past
        // the terminator.
        if (conversion == '\0')
            break;
        const bool takesArgument = conversion == 'D' || conversion == 'X' || conversion == 's' ||
                                   conversion == 'R' || conversion == 'i' || conversion == 'd' || conversion == '*';
        if (takesArgument && index >= kMaxArguments)
            return GrError::BadArgument;
        switch (conversion) {
        case 'D':
        case 'X':
        case 's': {
            parser.EatWhite();
            if (parser.PeekChar() == '<' || parser.PeekChar() == '>' || parser.PeekChar() == '|')
                parser.Next();
            if (int rc = GetArgument(parser, index, ARG_EXPRESSION); rc < 0)
                return rc;
            const uint32_t value = m_args[index].Address();
            if (conversion == 'D' && value >= 256)
                return GrError::ValueTooLarge;
            // Only the low 16 bits are judged, as a signed number: 0xFFFE is -2 and passes, 0x0080
            // is 128 and is refused.
            if (conversion == 'X') {
                const int16_t signedValue = static_cast<int16_t>(value & 0xFFFF);
                if (signedValue < -128 || signedValue > 127)
                    return GrError::ValueTooLarge;
            }
            ++index;
            break;
        }
        case 'R':
            if (int rc = GetArgument(parser, index, ARG_REGISTER); rc < 0)
                return rc;
            ++index;
            break;
        case 'i':
        case 'd':
            if (int rc = GetArgument(parser, index, ARG_DECIMAL); rc < 0)
                return rc;
            if (m_args[index].Address() > (conversion == 'i' ? 7u : 15u))
                return GrError::ValueTooLarge;
            ++index;
            break;
        // For "%*,)*" the inner loop collects ",)" and the closing '*' is stepped over, so it is
        // not taken for a literal.
        case '*': {
            std::string delimiters;
            while (f[1] != '\0' && f[1] != '*')
                delimiters += *++f;
            if (f[1] == '*')
                ++f;
            parser.GetToken(delimiters.c_str());
            if (!parser.IsEmpty())
                parser.Next();
            // The skipped text still uses up an argument index, holding zero, so encoders must
            // count it when they number later operands.
            m_args[index].Set(0, 0);
            ++index;
            break;
        }
        default:
            break;
        }
    }
    // A comment may follow the operands: after a single %D, "5 ; note" matches but "5 6" does not.
    parser.EatWhite();
    if (!parser.IsEmpty() && parser.PeekChar() != ';')
        return GrError::ExtraCharacters;
    return 0;
}

int DAssembler::ResolveName(int, const std::string&, MappedAddress*)
{
    return 1;
}

// Lookup order matters: front-end names come first, then registers, then expressions. A token that
// is also a register name is therefore refused as a number or symbol, even if it would read as a
// hexadecimal value.
int DAssembler::GetArgument(DParser& parser, int index, ARG_TYPE kind)
{
    if (index < 0 || index >= kMaxArguments)
        return GrError::BadArgument;
    const std::string token = parser.GetToken(kOperandDelimiters);
    if (token.empty())
        return GrError::OperandMissing;

    if (kind == ARG_EXPRESSION) {
        MappedAddress named;
        const int rc = ResolveName(index, token, &named);
        if (rc <= 0) {
            if (rc == 0)
                m_args[index] = named;
            return rc;
        }
    }

    // With no model loaded there are no register names, so a register operand fails with
    // NoSuchRegister.
    const int registerIndex = DModel::GoodModel() ? DModel::Registers().GetRegIndex(token.c_str()) : -1;
    if (kind == ARG_REGISTER) {
        if (registerIndex < 0)
            return GrError::NoSuchRegister;
        m_args[index].Set(0, static_cast<uint32_t>(registerIndex));
        return 0;
    }
    if (registerIndex >= 0)
        return GrError::RegisterNotAllowed;

    if (kind == ARG_EXPRESSION) {
        DParser value(token.c_str());
        // The token gets a parser of its own, which must read numbers by the same rules as the
        // line's parser.
        value.SetRadix(parser.Radix());
        value.SetLeadingDigitRequired(parser.LeadingDigitRequired());
        TypedValue typed;
        if (int rc = value.GetTypedValue(&typed, false); rc < 0)
            return rc;
        if (typed.isRegisterVariable)
            return GrError::RegisterNotAllowed;
        // What the expression reader left unread is not part of the operand.
        if (!value.IsEmpty())
            return GrError::UnknownOperator;
        m_args[index] = typed.value;
        return 0;
    }

    // Read in base 10 whatever the parser's radix is; a token with anything left after the digits
    // is refused.
    GrParser number(token.c_str());
    unsigned decimal = 0;
    if (int rc = number.GetUINT(&decimal, 10, false); rc < 0)
        return rc;
    else if (rc == 0 || !number.IsEmpty())
        return GrError::IllegalDigit;
    m_args[index].Set(0, decimal);
    return 0;
}

// Only the index range is checked. m_args is not cleared between opcodes, so an encoder must ask
// only for indexes that its own format has filled.
int DAssembler::GetAsmArg(int index, MappedAddress* out) const
{
    if (index < 0 || index >= kMaxArguments)
        return GrError::IllegalValue;
    *out = m_args[index];
    return 0;
}

// Nothing to append: the search has already put in the opcode byte.
int DAssembler::AsmInherent()
{
    return 0;
}

// Higher bits are dropped without an error, so range checks belong to the format: -2 accepted by
// %X goes out as 0xFE.
int DAssembler::Asm8(int index)
{
    MappedAddress value;
    if (int rc = GetAsmArg(index, &value); rc < 0)
        return rc;
    AppendByte(static_cast<uint8_t>(value.Address() & 0xFF));
    return 0;
}

int DAssembler::Asm16(int index)
{
    MappedAddress value;
    if (int rc = GetAsmArg(index, &value); rc < 0)
        return rc;
    uint8_t bytes[2];
    // Without a model the low byte goes first: 0x1234 becomes 0x34, 0x12.
    if (DModel::GoodModel())
        DModel::DataInfo().PutTargetU16(bytes, value.Address());
    else {
        bytes[0] = static_cast<uint8_t>(value.Address());
        bytes[1] = static_cast<uint8_t>(value.Address() >> 8);
    }
    AppendByte(bytes[0]);
    AppendByte(bytes[1]);
    return 0;
}

// Must be called when the displacement is the next byte to append. With 16-bit addresses, an
// instruction at 0x100 with one opcode byte has `next` 0x102; a branch to 0x100 gives raw 0xFFFE,
// which is not below half (0x8000), so 0x10000 is subtracted and -2 is stored as 0xFE.
int DAssembler::AsmBranchDest(int index)
{
    MappedAddress value;
    if (int rc = GetAsmArg(index, &value); rc < 0)
        return rc;
    // Relative to the byte after the displacement, in the width of an address.
    const uint32_t next = m_address.MaskedSum(Length() + 1);
    const int32_t raw = static_cast<int32_t>(MappedAddress::Mask(value.Address() - next));
    const int32_t half = static_cast<int32_t>((MappedAddress::Mask() >> 1) + 1);
    const int32_t displacement = raw >= half ? raw - 2 * half : raw;
    if (displacement < -128 || displacement > 127)
        return GrError::ValueTooLarge;
    AppendByte(static_cast<uint8_t>(displacement & 0xFF));
    return 0;
}
