#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "workbench/IdeLexer.h"

// The colouring of one source line from the IDE lexer settings and keywords, as the editor asks
// for it line by line.

// Colour index of a block: bits 0..23 an RGB value, bit 24 bold, bit 28 italic (never set here).
using ColourIndex = std::uint32_t;
inline constexpr ColourIndex kBoldBit = 1u << 24;
inline constexpr ColourIndex kItalicBit = 1u << 28;

constexpr ColourIndex MakeColourIndex(const TextStyle& style)
{
    return (style.colour & 0xFFFFFFu) | (style.bold ? kBoldBit : 0u);
}
constexpr Rgb RgbOfIndex(ColourIndex index)
{
    return index & 0xFFFFFFu;
}
constexpr bool IsBoldIndex(ColourIndex index)
{
    return (index & kBoldBit) != 0;
}

// A run of text from `column` (from 0) to the next block's column, drawn in `colour`. A block may
// start at the same column as the one before it; the later one then colours the text.
struct TextBlock {
    int column = 0;
    ColourIndex colour = 0;
    bool operator==(const TextBlock&) const = default;
};

// Line state bits: only kInBlockComment is carried from one line to the next.
inline constexpr unsigned kInLineComment = 1;
inline constexpr unsigned kInBlockComment = 2;
inline constexpr unsigned kInString = 4;
inline constexpr unsigned kInCharacter = 8;

// Colours `line` after a line that ended in `previousState`; appends its blocks to `blocks`
// when given (null: only the state is followed). Returns the state the next line starts in:
// kInBlockComment or 0. Block comments are always "/*" ... "*/".
unsigned ColourLine(unsigned previousState, std::string_view line, std::vector<TextBlock>* blocks);

// The length of the line-comment marker that starts `text`: the first marker of the settings,
// else the second; 0 when neither matches (an empty marker never does).
int LineCommentAt(std::string_view text);

// True when the token `text` is a number; `length` (in: the token's length, out: the number's)
// may shrink for a "0x" number. `text` may run on past the token: an "h" ends a number only when
// followed by a blank, tab, line end, special character or the end of the text.
bool ScanNumber(std::string_view text, int& length);
