/*
 * Chooses a font that really draws in equal cells, testing each candidate by what Qt resolves it
 * to on this desktop. The GrPaneFont overloads lead to the one with three arguments, which tries
 * the named face and then hands over to GrFixedPitchFont. That tries the given desktop font, the
 * "monospace" family and the installed families, in that order.
 */
#include "grlib/ui/GrPaneFont.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

bool DrawsFixedPitch(const QFont& font)
{
    // QFontInfo describes the font that was matched; font.fixedPitch() would only repeat what was
    // asked for.
    return QFontInfo(font).fixedPitch();
}

QFont AtSize(QFont font, int pointSize)
{
    font.setPointSize(pointSize);
    return font;
}

}  // namespace

QFont GrFixedPitchFont(const QFont& desktopFixed, int pointSize)
{
    const int size = pointSize > 0 ? pointSize : GrFontAndColor::kDefaultPointSize;
    if (DrawsFixedPitch(desktopFixed))
        return AtSize(desktopFixed, size);
    // A desktop whose "fixed" font is a proportional one (a theme set up without a fixed font
    // hands out its UI font): the system's monospace family.
    QFont monospace(QStringLiteral("monospace"), size);
    monospace.setStyleHint(QFont::Monospace);
    monospace.setFixedPitch(true);
    if (DrawsFixedPitch(monospace))
        return monospace;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            return QFont(family, size);
    }
    // With no fixed-pitch family installed, the caller gets whatever "monospace" resolves to.
    return monospace;
}

QFont GrDesktopFixedFont(int pointSize)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pointSize() is -1 for a font sized in pixels; GrFixedPitchFont then takes the default size.
    return GrFixedPitchFont(desktop, pointSize > 0 ? pointSize : desktop.pointSize());
}

QFont GrPaneFont(const std::string& faceName, int pointSize, const QFont& desktopFixed)
{
    const int size = pointSize > 0 ? pointSize : GrFontAndColor::kDefaultPointSize;
    QFont font(QString::fromStdString(faceName), size);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (DrawsFixedPitch(font))
        return font;
    return GrFixedPitchFont(desktopFixed, size);
}

QFont GrPaneFont(const std::string& faceName, int pointSize)
{
    return GrPaneFont(faceName, pointSize, QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QFont GrPaneFont(const GrFontAndColor& settings)
{
    return GrPaneFont(settings.FaceName(), settings.PointSize());
}
