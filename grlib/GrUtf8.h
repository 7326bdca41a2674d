#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text bytes read as characters: a complete, valid UTF-8 sequence is one character; every other byte
// is a character of its own, read as Latin-1. Source files from sdcc carry UTF-8 comments, while a
// file or a target's output in a single-byte code page still shows each byte as it always did.
struct GrChar {
    char32_t code = 0;   // the Unicode code point (the byte's value for a byte read as Latin-1)
    int byteCount = 0;   // 1..4; 0 at or beyond the end of the text
};

// The character that starts at byte `at` of `text`. A sequence counts as UTF-8 only when it is
// complete and in the shortest form, and names no surrogate and nothing above U+10FFFF.
GrChar GrDecodeChar(std::string_view text, std::size_t at);

// A character that takes a display cell: ASCII 0x20..0x7E and everything from U+00A0 on (the C0 and
// C1 controls and DEL take none).
constexpr bool GrIsPrintableChar(char32_t code)
{
    return (code >= 0x20 && code <= 0x7E) || code >= 0xA0;
}

// The number of characters in `text`.
int GrCharCount(std::string_view text);
// The byte offset of character `index` of `text` (counted from 0); the size of `text` when it has
// fewer characters.
std::size_t GrCharOffset(std::string_view text, int index);
// `text` with every byte that is not part of a valid UTF-8 sequence turned into its Latin-1
// character's UTF-8 form: the text as a UTF-8 consumer (a clipboard, a window) must receive it.
std::string GrToUtf8(std::string_view text);
