#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

// The look shared by the register pane and the memory window: the fixed-pitch pane font, the
// normal text colour and a highlight for changed values that reads on light and dark themes.
namespace pane_look {

QFont FixedFont();
QColor NormalColor(const QPalette& palette);
QColor HighlightColor(const QPalette& palette);

}  // namespace pane_look
