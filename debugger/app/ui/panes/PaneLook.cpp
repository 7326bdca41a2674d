#include "debugger/app/ui/panes/PaneLook.h"

#include <QFontDatabase>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrPaneColors.h"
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
    return GrPaneTextColor(palette, settings, 1);
}

QColor HighlightColor(const QPalette& palette, const GrFontAndColor& settings)
{
    return GrPaneTextColor(palette, settings, 2);
}

}  // namespace pane_look
