/*
 * Decodes one instruction per DisLine call: it resets the state of the line, reads ahead, then
 * lets the front end's decoder pull bytes and append operand text. m_locptr is the read cursor
 * during the decode and the next execution address after it, so the branch and call helpers
 * redirect it in the step modes. Operand text is built in display mode only. The results hold
 * until the next DisLine, while the call-skip table lasts across lines.
 */
#include "debugger/target/DDisassembler.h"

#include <algorithm>
#include <cstdio>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrTextLines.h"

namespace {
DDisassembler* g_currentDisassembler = nullptr;
}  // namespace

DDisassembler* CurrentDisassembler()
{
    return g_currentDisassembler;
}

void SetCurrentDisassembler(DDisassembler* disassembler)
{
    g_currentDisassembler = disassembler;
}

std::string NumericAddressText(const MappedAddress& address, int style)
{
    if (style == SHOW_BYTE) {
        char text[16];
        std::snprintf(text, sizeof text, "%02X", address.Address());
        return text;
    }
    if (style == SHOW_PADDED)
        return "  " + address.String(false);
    return address.String(false);
}

// A length outside 1 to kMaxInstruction is clamped, so DisLine always asks for at least the opcode
// byte.
DDisassembler::DDisassembler(int longestInstruction)
    : m_longest(std::clamp(longestInstruction, 1, kMaxInstruction))
{
    m_alternate.SetDumbAddress();
}

DDisassembler::~DDisassembler() = default;

// Reads just the missing tail: with 3 bytes held and 5 wanted, it reads 2 bytes from m_start + 3.
// A failed read leaves the buffer as it was.
int DDisassembler::FetchTo(size_t byteCount)
{
    const size_t have = m_bytes.size();
    if (byteCount <= have)
        return 0;
    // A communication interface is required even when a code reader supplies the bytes.
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    std::vector<uint8_t> more(byteCount - have);
    MappedAddress from = m_start;
    from += static_cast<int>(have);
    const int count = static_cast<int>(more.size());
    const int rc = m_reader ? m_reader->ReadCode(from, more.data(), count)
                            : DModel::TargetComm().ReadMemory(from, more.data(), count);
    if (rc < 0)
        return rc;
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return 0;
}

int DDisassembler::DisLine(DIS_MODE mode, const MappedAddress& address)
{
    // Works on a copy, so a caller can pass NextAddress() itself, which refers to the m_locptr
    // overwritten below.
    MappedAddress at = address;
    if (!at.IsMapped() && DModel::GoodModel()) {
        MappedAddress exe;
        DModel::Registers().GetExeAddress(exe);
        at.SetPage(exe.Page());
    }
    m_mode = mode;
    m_start = at;
    m_locptr = at;
    m_alternate.Set(at.Page(), MappedAddress::DumbAddress());
    m_error = 0;
    m_stepOverCall = false;
    m_simulatedExecution = false;
    m_bytes.clear();
    m_argText.clear();
    m_mnemonic = nullptr;

    // One read covers the longest instruction; ByteAtLocptr goes back to the target only when the
    // decoder runs past it.
    if (int rc = FetchTo(static_cast<size_t>(m_longest)); rc < 0)
        return rc;

    m_opcode = ByteAtLocptr();
    m_mnemonic = OpCodeMnemonic(m_opcode);
    DecodeArguments(m_opcode);
    if (m_error != 0)
        return m_error;
    return static_cast<int>(MappedAddress::Mask(m_locptr.Address() - m_start.Address()));
}

uint8_t DDisassembler::ByteAtLocptr()
{
    const size_t index = MappedAddress::Mask(m_locptr.Address() - m_start.Address());
    m_locptr += 1;
    if (index >= m_bytes.size()) {
        if (int rc = FetchTo(index + 1); rc < 0) {
            // The first error is kept. The decoder carries on with zeros to its end, and DisLine
            // then returns the error instead of a length.
            if (m_error == 0)
                m_error = rc;
            return 0;
        }
    }
    return m_bytes[index];
}

void DDisassembler::Branch()
{
    // The displacement must be read first, because the target counts from the byte after it. With
    // the opcode at 0x100 and the displacement FE at 0x101, m_locptr is 0x102 and the target is
    // 0x102 - 2 = 0x100.
    const int displacement = static_cast<int8_t>(ByteAtLocptr());
    MappedAddress target = m_locptr;
    target += displacement;
    // Runs before the text is made, so that a label defined here can already appear in the
    // operand.
    AutoGenerate(target);
    RelToBase(target, SHOW_CODE);
    m_alternate = target;
}

void DDisassembler::UnconditionalBranch()
{
    if (m_mode == DIS_DISPLAY) {
        Branch();
        return;
    }
    const int displacement = static_cast<int8_t>(ByteAtLocptr());
    m_locptr += displacement;
}

// Call this after the decoder has taken all operand bytes: the post-bytes are expected at
// m_locptr. Step mode goes straight to the target and ignores the call-skip table.
void DDisassembler::DoCall(const MappedAddress& target)
{
    if (m_mode == DIS_STEP) {
        m_locptr = target;
        return;
    }
    for (const auto& [name, count] : m_callSkip) {
        // Names are resolved at each call, so an entry follows its symbol when that moves. A name
        // that does not resolve is passed over.
        DParser parser(name.c_str());
        MappedAddress routine;
        if (parser.GetMappedAddress(&routine) < 0 || routine != target)
            continue;
        if (m_mode == DIS_DISPLAY && count != 0) {
            const size_t offset = MappedAddress::Mask(m_locptr.Address() - m_start.Address());
            const size_t shown = static_cast<size_t>(std::min(count, kShownPostBytes));
            // Two post-bytes 41 and 0D add " 410D" to the operand. If they can't be read, the line
            // is shown without them and m_error stays unchanged.
            if (FetchTo(offset + shown) == 0) {
                char hex[4];
                m_argText += ' ';
                for (size_t i = 0; i < shown; ++i) {
                    std::snprintf(hex, sizeof hex, "%02X", m_bytes[offset + i]);
                    m_argText += hex;
                }
            }
        }
        // A count of 0 makes a step over enter the routine instead. Otherwise the pointer passes
        // the post-bytes, in display mode too, so they count in the line's length: with 30 of
        // them, 20 are shown but all 30 are counted.
        if (m_mode == DIS_STEP_OVER && count == 0)
            m_locptr = target;
        else
            m_locptr += count;
        break;
    }
    if (m_mode == DIS_STEP_OVER)
        m_stepOverCall = true;
}

bool DDisassembler::RelToBase(const MappedAddress& address, int style)
{
    if (m_mode != DIS_DISPLAY)
        return false;
    std::string text;
    bool exact = false;
    if (m_names)
        exact = m_names->SymbolicAddress(text, address, style);
    else if (DModel::GoodModel())
        exact = DModel::SymbolTable().SymbolicAddress(text, address, style);
    else
        text = NumericAddressText(address, style);
    // A byte number that begins with a letter (EA, C0) would read back as a name, or not at all under
    // the leading-digit rule.
    if (!exact && style == SHOW_BYTE && text == NumericAddressText(address, SHOW_BYTE) && text[0] > '9')
        text.insert(0, 1, '0');
    // An unnamed byte 0xEA is now "0EA"; 0x1F stays "1F", and symbol+offset text gets no zero.
    m_argText += text;
    return exact;
}

void DDisassembler::AutoGenerate(const MappedAddress& address)
{
    if (m_names)
        m_names->AutoGenerate(address);
    else if (DModel::GoodModel())
        DModel::SymbolTable().AutoGenerate(address);
}

void DDisassembler::DefineCallSkip(const std::string& name, int count)
{
    // Removing a name that is not in the table does nothing; setting a known one replaces its
    // count.
    if (count < 0)
        m_callSkip.erase(name);
    else
        m_callSkip[name] = count;
}

void DDisassembler::DumpCallSkip(CommandContext& frame)
{
    GrTextLines& data = frame.DataText();
    char line[64];
    for (const auto& [name, count] : m_callSkip) {
        data.NewLine(-1);
        data.Append("Call of ");
        data.Append(name);
        std::snprintf(line, sizeof line, " has %d. post-bytes", count);
        data.Append(line);
    }
    frame.UpdateViews(ViewNotice::Text(data, true));
}
