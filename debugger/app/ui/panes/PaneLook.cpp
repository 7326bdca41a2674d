#include "debugger/app/ui/panes/PaneLook.h"

#include <QFontDatabase>

namespace pane_look {

QFont FixedFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QColor NormalColor(const QPalette& palette)
{
    return palette.color(QPalette::Text);
}

QColor HighlightColor(const QPalette& palette)
{
    const bool darkBase = palette.color(QPalette::Base).lightness() < 128;
    return darkBase ? QColor(255, 110, 110) : QColor(200, 0, 0);
}

}  // namespace pane_look
