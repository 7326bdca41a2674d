#pragma once
#include <QColor>
#include <QFont>

#include "grlib/GrFontAndColor.h"

// A pane's font and colours as Qt takes them.

// The pane's face and size. A face that does not resolve to a fixed-pitch font on this desktop
// (the default "Courier New" is often missing) gives the desktop's fixed font at that size, so a
// pane always draws in character cells.
QFont GrPaneFont(const GrFontAndColor& settings);
QFont GrPaneFont(const std::string& faceName, int pointSize);
// The same with the desktop's fixed font given (tests hand in what a desktop theme would).
QFont GrPaneFont(const std::string& faceName, int pointSize, const QFont& desktopFixed);

// `desktopFixed` at `pointSize` when it really is fixed-pitch; otherwise (a theme without a fixed
// font gives its proportional UI font) the system's monospace family.
QFont GrFixedPitchFont(const QFont& desktopFixed, int pointSize);
// The desktop's fixed font, made sure to be fixed-pitch, at its own size unless one is given:
// for dialog fields that show code or values.
QFont GrDesktopFixedFont(int pointSize = 0);

// 0x00BBGGRR, as the profile keeps colours.
inline QColor GrToQColor(GrColorRef color)
{
    return QColor(GrRedOf(color), GrGreenOf(color), GrBlueOf(color));
}
inline GrColorRef GrFromQColor(const QColor& color)
{
    return GrRgb(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                 static_cast<std::uint8_t>(color.blue()));
}
