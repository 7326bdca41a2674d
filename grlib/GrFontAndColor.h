#pragma once
#include <cstdint>
#include <string>

// A colour as the profile keeps it: 0x00BBGGRR (red in the low byte).
using GrColorRef = std::uint32_t;

constexpr GrColorRef GrRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return GrColorRef(red) | (GrColorRef(green) << 8) | (GrColorRef(blue) << 16);
}
constexpr std::uint8_t GrRedOf(GrColorRef color) { return std::uint8_t(color & 0xFF); }
constexpr std::uint8_t GrGreenOf(GrColorRef color) { return std::uint8_t((color >> 8) & 0xFF); }
constexpr std::uint8_t GrBlueOf(GrColorRef color) { return std::uint8_t((color >> 16) & 0xFF); }

// One pane's font (face and size in points) and its one to three text colours -- normal,
// highlight, mixed -- kept in the pane's profile section. The window side builds the font from
// FaceName and PointSize, measures it, and runs the font and colour dialogs; this class holds
// the values and their profile rules.
class GrFontAndColor {
public:
    static constexpr const char* kDefaultFace = "Courier New";
    static constexpr int kDefaultPointSize = 10;
    static constexpr GrColorRef kDefaultNormal = 0x000000;     // black
    static constexpr GrColorRef kDefaultHighlight = 0x0000FF;  // red
    static constexpr GrColorRef kDefaultMixed = 0x7F7F7F;      // grey
    // Result of EditColor for an index that has no colour: the dialog's cancel result.
    static constexpr int kCancelled = 2;

    // `colourCount` is clamped to 1..3.
    explicit GrFontAndColor(int colourCount);

    // Section from the string table; false, and nothing else done, when there is no such string.
    bool Load(unsigned sectionId);
    // Reads "Font", "Size", "Normal Color", "Highlight Color" and "Mixed Color" of `section`,
    // each defaulting as the constants above say.
    bool Load(const std::string& section);
    // Writes all five values (the application's own store of the pane's settings).
    void Store() const;

    const std::string& Section() const { return m_section; }
    const std::string& FaceName() const { return m_faceName; }
    int PointSize() const { return m_pointSize; }
    int ColourCount() const { return m_colourCount; }

    // 2 the highlight and 3 the mixed colour when `index` is within the colour count; any other
    // index (0, 1, above the count) the normal colour.
    GrColorRef GetColor(int index) const;

    // The profile value name of colour `index` (1..3): "Normal Color", "Highlight Color",
    // "Mixed Color"; empty for any other index.
    static std::string ColorValueName(int index);
    // The caption of the colour dialog: section, a blank and the value name
    // ("Source Window Highlight Color").
    std::string ColorDialogCaption(int index) const;
    bool HasColor(int index) const { return index >= 1 && index <= m_colourCount; }

    // What the colour dialog's OK does: keeps the colour and writes its value at once.
    // Returns 0, or kCancelled (nothing changed) for an index without a colour.
    int SetColor(int index, GrColorRef color);
    // What the font dialog's OK does: keeps face and size and writes "Font" and "Size".
    void SetFont(const std::string& faceName, int pointSize);

private:
    std::string m_section;
    std::string m_faceName;
    int m_pointSize = kDefaultPointSize;
    int m_colourCount;
    GrColorRef m_colors[3] = {kDefaultNormal, kDefaultHighlight, kDefaultMixed};
};
