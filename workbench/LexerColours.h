#pragma once
#include <cstdint>

// The lexer colour table shared by the IDE and the lexer editor: a lexer file names its colours
// by number 0..18; the editor's colour lists show the names exactly as written here.

// An RGB value: red in the low byte, green in the second, blue in the third; the top byte is
// free (the colouring puts its bold flag there).
using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<Rgb>(red) | (static_cast<Rgb>(green) << 8) | (static_cast<Rgb>(blue) << 16);
}

struct LexerColour {
    const char* name;
    Rgb rgb;
};

// Columns: name, RGB. Row i is colour number i.
inline constexpr LexerColour kLexerColours[] = {
    {"black", MakeRgb(0, 0, 0)},
    {"blue", MakeRgb(0, 0, 255)},
    {"green", MakeRgb(0, 255, 0)},
    {"cyan", MakeRgb(0, 255, 255)},
    {"red", MakeRgb(255, 0, 0)},
    {"mangenta", MakeRgb(255, 0, 255)},
    {"yellow", MakeRgb(255, 255, 0)},
    {"white", MakeRgb(255, 255, 255)},
    {"darkblue", MakeRgb(0, 0, 128)},
    {"darkgreen", MakeRgb(0, 128, 0)},
    {"bluegreen", MakeRgb(0, 128, 128)},
    {"brown", MakeRgb(128, 0, 0)},
    {"purpur", MakeRgb(128, 0, 128)},
    {"oliv", MakeRgb(128, 128, 0)},
    {"darkgray", MakeRgb(128, 128, 128)},
    {"lightgray", MakeRgb(192, 192, 192)},
    {"lightblue", MakeRgb(166, 202, 240)},
    {"darkwhite", MakeRgb(255, 251, 240)},
    {"middlegray", MakeRgb(160, 160, 164)},
};
inline constexpr int kLexerColourCount = static_cast<int>(sizeof kLexerColours / sizeof kLexerColours[0]);
static_assert(kLexerColourCount == 19);

// The RGB value of a colour number; every number above 18 gives that of number 9 (darkgreen).
constexpr Rgb ColourFromNumber(std::uint8_t number)
{
    return number < kLexerColourCount ? kLexerColours[number].rgb : kLexerColours[9].rgb;
}
