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
