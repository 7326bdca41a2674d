#pragma once
#include <QString>
#include <QStringList>

class CMainFrame;
class QWidget;

// The screenshot tour's check that every pane's text reads on the pane's background: for each pane
// under the main window (the text panes and the source pane, the register row, the memory window,
// the watch tree, the tab strip) the contrast of each colour it draws text in against the colour
// behind it, as WCAG 2 measures it.
namespace pane_contrast {

// One line per colour below the readable contrast: "<pane> <role>: <ratio>:1 (<text> on <background>)".
QStringList Failures(QWidget& mainWindow, CMainFrame& frame);

// The same for a dialog or any other window: every visible widget's text colour against its
// background as its palette gives them (a sample drawn in a pane's colours included).
QStringList WindowFailures(QWidget& window);

}  // namespace pane_contrast
