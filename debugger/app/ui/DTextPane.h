#pragma once
#include "grlib/ui/GrScrollView.h"

class DebuggerWindow;
class GrTextLines;

// A text pane of the main window's tabs (Data, Output, View): a scrolling view of one of the
// document's line stores. Keys it does not use go on to the command bar, so typing anywhere types
// a command.
class DTextPane : public GrScrollView {
    Q_OBJECT
public:
    DTextPane(DebuggerWindow& window, GrTextLines& store, QWidget* parent = nullptr);

    DebuggerWindow& Window() { return m_window; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DebuggerWindow& m_window;
};
