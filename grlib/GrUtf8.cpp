/*
 * Splits text into characters and converts it to UTF-8. GrDecodeChar alone decides where a
 * character ends, and the counting, offset and conversion functions step by its byte count, so
 * they agree on the boundaries. Inside the text that count is at least 1, which keeps their loops
 * moving.
 */
#include "grlib/GrUtf8.h"

namespace {

constexpr bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

GrChar GrDecodeChar(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return {};
    const auto lead = static_cast<unsigned char>(text[at]);
    // The fallback for every malformed sequence takes just the lead byte, so decoding resumes at
    // the very next byte: a cut-off E2 82 reads as two characters.
    const GrChar single{lead, 1};
    int length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below it the sequence is an overlong form
    // C0 and C1 are left out because they could start only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return single;  // ASCII, a stray continuation byte, or a lead byte UTF-8 never uses
    }
    if (text.size() - at < static_cast<std::size_t>(length))
        return single;  // cut off, at the end of a line for instance
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if (!IsContinuation(byte))
            return single;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    // Well-formed bits can still be refused: E0 80 80 gives 0, below 0x800, and ED A0 80 gives the
    // surrogate 0xD800.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return single;
    return {code, length};
}

int GrCharCount(std::string_view text)
{
    int count = 0;
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(GrDecodeChar(text, at).byteCount))
        ++count;
    return count;
}

std::size_t GrCharOffset(std::string_view text, int index)
{
    std::size_t at = 0;
    // A zero or negative index skips the loop and gives offset 0.
    for (; index > 0 && at < text.size(); --index)
        at += static_cast<std::size_t>(GrDecodeChar(text, at).byteCount);
    return at;
}

std::string GrToUtf8(std::string_view text)
{
    std::string out;
    // A starting size only: a Latin-1 byte from 0x80 up grows to two bytes.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const GrChar c = GrDecodeChar(text, at);
        // Valid sequences come out unchanged, while a lone E9 becomes C3 A9.
        AppendUtf8(out, c.code);
        at += static_cast<std::size_t>(c.byteCount);
    }
    return out;
}
