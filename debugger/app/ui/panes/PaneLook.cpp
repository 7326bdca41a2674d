/*
 * Turns a pane category's settings into Qt fonts and colours through the grlib helpers, and tidies
 * line positions for the status bar.
 */
#include "debugger/app/ui/panes/PaneLook.h"

#include <QRegularExpression>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"

namespace pane_look {

// The enumerator is the index, so Category must keep the order of the application's list; at()
// throws when the list is too short.
const GrFontAndColor& Settings(CMainFrame& frame, Category category)
{
    return frame.App().FontsAndColors().at(static_cast<size_t>(category));
}

QFont FixedFont()
{
    return GrDesktopFixedFont();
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

QString StatusLine(const std::string& text)
{
    static const QRegularExpression blankMarker(QStringLiteral("^(Line \\d+)  in "));
    QString line = GrTextToQt(text);
    line.replace(blankMarker, QStringLiteral("\\1 in "));
    return line;
}

}  // namespace pane_look
