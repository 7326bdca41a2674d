#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string>

class CMainFrame;
class GrFontAndColor;

// The look of the panes: each draws in the font and colours of its category (the Fonts and Colors
// dialog's list), which the application keeps. A colour left at its default follows the desktop's
// theme instead, so the panes read on light and dark themes alike.
namespace pane_look {

// The categories in the application's order.
enum class Category { Registers, Source, Data, Output, Watch, Memory };
const GrFontAndColor& Settings(CMainFrame& frame, Category category);

// The desktop's fixed-pitch font, for fields of dialogs that show code or values.
QFont FixedFont();
// The category's fixed-pitch font.
QFont Font(const GrFontAndColor& settings);
// Colour 1 (normal), or the palette's text colour while it is the default.
QColor NormalColor(const QPalette& palette, const GrFontAndColor& settings);
// Colour 2 (highlight, changed values), or a red that reads on the palette while it is the default
// (GrPaneColors.h).
QColor HighlightColor(const QPalette& palette, const GrFontAndColor& settings);

// A line position as the status bar shows it: "Line 25  in f.c" (the store's blank marker and the
// blank before "in") becomes "Line 25 in f.c"; "Line 25+ in f.c" and other texts stay as they are.
QString StatusLine(const std::string& text);

// A pane brings its look up to date: true after the Fonts and Colors dialog (a full update with
// hint 0), when every pane takes its category's settings again.
inline bool LookMayHaveChanged(int hint, const void* changed)
{
    return hint == 0 && changed == nullptr;
}

}  // namespace pane_look
