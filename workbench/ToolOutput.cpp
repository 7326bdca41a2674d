#include "workbench/ToolOutput.h"

namespace {

constexpr char kBackspace = 8;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence that `lead` starts; 0 for a byte that starts none. Overlong
// two-byte forms (C0, C1) and leads beyond U+10FFFF (F5..FF) start none.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// True when the second byte fits the lead: no overlong three- or four-byte forms, no surrogates,
// nothing beyond U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second)
{
    if (!IsContinuation(second))
        return false;
    switch (lead) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
    }
}

void AppendLatin1(std::string& out, unsigned char byte)
{
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
}

// Removes the last code point of `text`; false when it is empty.
bool EraseLastCharacter(std::string& text)
{
    if (text.empty())
        return false;
    std::size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end])))
        --end;
    text.erase(end);
    return true;
}

}  // namespace

std::size_t EraseLastCharacters(std::string& text, std::size_t count)
{
    std::size_t erased = 0;
    while (erased < count && EraseLastCharacter(text))
        ++erased;
    return erased;
}

void ApplyOutputChange(std::string& shown, const OutputChange& change)
{
    EraseLastCharacters(shown, change.eraseCount);
    shown += change.text;
}

OutputChange ToolOutputDecoder::Feed(std::string_view bytes)
{
    OutputChange change;
    if (m_held.empty()) {
        Decode(bytes, false, change);
    } else {
        std::string joined = std::move(m_held);
        m_held.clear();
        joined.append(bytes);
        Decode(joined, false, change);
    }
    return change;
}

OutputChange ToolOutputDecoder::Flush()
{
    OutputChange change;
    std::string held = std::move(m_held);
    m_held.clear();
    Decode(held, true, change);
    return change;
}

void ToolOutputDecoder::Decode(std::string_view bytes, bool atEnd, OutputChange& change)
{
    std::string& text = change.text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == kBackspace) {
            if (!EraseLastCharacter(text))
                ++change.eraseCount;
            ++i;
            continue;
        }
        if (byte == '\r') {
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(byte);
        if (length == 1) {
            text += static_cast<char>(byte);
            ++i;
            continue;
        }
        // How much of a multi-byte sequence is here and fits.
        std::size_t have = 0;
        if (length > 1) {
            have = 1;
            while (have < length && i + have < bytes.size()) {
                const auto next = static_cast<unsigned char>(bytes[i + have]);
                if (have == 1 ? !SecondByteFits(byte, next) : !IsContinuation(next))
                    break;
                ++have;
            }
        }
        if (length > 1 && have == length) {
            text.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        if (length > 1 && i + have == bytes.size() && !atEnd) {
            // The rest of the sequence comes with the next piece.
            m_held.assign(bytes.substr(i));
            return;
        }
        // Not UTF-8: the byte stands for itself.
        AppendLatin1(text, byte);
        ++i;
    }
}
