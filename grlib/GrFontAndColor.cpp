/*
 * Holds a pane's font and colours in memory and copies them to and from its profile section. The
 * second argument of GrRegistryManager chooses the direction, false in Load and true where values
 * are written, and the same String and Integer calls serve both ways through references. Load
 * records the section name that Store, SetColor, SetFont and the dialog caption use later, so it
 * has to come first.
 */
#include "grlib/GrFontAndColor.h"

#include <algorithm>

#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

// Parallel to m_colors and counted from 0, while the public colour indices run from 1 to 3.
constexpr const char* kColorValueNames[3] = {"Normal Color", "Highlight Color", "Mixed Color"};

// Colours travel through the profile as 32-bit integers.
void ColorValue(GrRegistryManager& manager, const char* name, GrColorRef& color)
{
    int number = static_cast<int>(color);
    manager.Integer(name, number);
    color = static_cast<GrColorRef>(number);
}

}  // namespace

GrFontAndColor::GrFontAndColor(int colourCount)
    : m_colourCount(std::clamp(colourCount, 1, 3))
{
}

bool GrFontAndColor::Load(unsigned sectionId)
{
    if (!GrHasString(static_cast<int>(sectionId)))
        return false;
    return Load(GrLoadString(static_cast<int>(sectionId)));
}

bool GrFontAndColor::Load(const std::string& section)
{
    m_section = section;
    // Resetting first matters on a second Load: a value absent from the new section would
    // otherwise keep the previous section's setting.
    m_faceName = kDefaultFace;
    m_pointSize = kDefaultPointSize;
    m_colors[0] = kDefaultNormal;
    m_colors[1] = kDefaultHighlight;
    m_colors[2] = kDefaultMixed;

    GrRegistryManager manager(m_section, false);
    manager.String("Font", m_faceName);
    manager.Integer("Size", m_pointSize);
    for (int i = 0; i < 3; ++i)
        ColorValue(manager, kColorValueNames[i], m_colors[i]);
    return true;
}

void GrFontAndColor::Store() const
{
    GrRegistryManager manager(m_section, true);
    // Copies, because the manager takes non-const references and this method is const.
    std::string face = m_faceName;
    int size = m_pointSize;
    manager.String("Font", face);
    manager.Integer("Size", size);
    for (int i = 0; i < 3; ++i) {
        GrColorRef color = m_colors[i];
        ColorValue(manager, kColorValueNames[i], color);
    }
}

GrColorRef GrFontAndColor::GetColor(int index) const
{
    // With a count of 2, index 2 gives m_colors[1], while index 3 falls back to m_colors[0].
    if ((index == 2 || index == 3) && index <= m_colourCount)
        return m_colors[index - 1];
    return m_colors[0];
}

std::string GrFontAndColor::ColorValueName(int index)
{
    if (index < 1 || index > 3)
        return {};
    return kColorValueNames[index - 1];
}

std::string GrFontAndColor::ColorDialogCaption(int index) const
{
    return m_section + ' ' + ColorValueName(index);
}

int GrFontAndColor::SetColor(int index, GrColorRef color)
{
    // This check also keeps index - 1 within the arrays below.
    if (!HasColor(index))
        return kCancelled;
    m_colors[index - 1] = color;
    GrRegistryManager manager(m_section, true);
    ColorValue(manager, kColorValueNames[index - 1], color);
    return 0;
}

void GrFontAndColor::SetFont(const std::string& faceName, int pointSize)
{
    m_faceName = faceName;
    m_pointSize = pointSize;
    GrRegistryManager manager(m_section, true);
    manager.String("Font", m_faceName);
    manager.Integer("Size", m_pointSize);
}
