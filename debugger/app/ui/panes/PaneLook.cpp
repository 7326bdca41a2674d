#include "debugger/app/ui/panes/PaneLook.h"

#include <QFontDatabase>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrPaneFont.h"

namespace pane_look {

const GrFontAndColor& Settings(CMainFrame& frame, Category category)
{
    return frame.App().FontsAndColors().at(static_cast<size_t>(category));
}

QFont FixedFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QFont Font(const GrFontAndColor& settings)
{
    return GrPaneFont(settings);
}

QColor NormalColor(const QPalette& palette, const GrFontAndColor& settings)
{
    const GrColorRef normal = settings.GetColor(1);
    return normal == GrFontAndColor::kDefaultNormal ? palette.color(QPalette::Text) : GrToQColor(normal);
}

QColor HighlightColor(const QPalette& palette, const GrFontAndColor& settings)
{
    const GrColorRef highlight = settings.GetColor(2);
    if (highlight != GrFontAndColor::kDefaultHighlight)
        return GrToQColor(highlight);
    const bool darkBase = palette.color(QPalette::Base).lightness() < 128;
    return darkBase ? QColor(255, 110, 110) : QColor(200, 0, 0);
}

}  // namespace pane_look
