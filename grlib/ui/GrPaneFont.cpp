#include "grlib/ui/GrPaneFont.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont GrPaneFont(const std::string& faceName, int pointSize)
{
    const int size = pointSize > 0 ? pointSize : GrFontAndColor::kDefaultPointSize;
    QFont font(QString::fromStdString(faceName), size);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (QFontInfo(font).fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(size);
    return fixed;
}

QFont GrPaneFont(const GrFontAndColor& settings)
{
    return GrPaneFont(settings.FaceName(), settings.PointSize());
}
