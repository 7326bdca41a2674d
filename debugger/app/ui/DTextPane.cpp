/*
 * Offers each key to the scroll view first and passes it to the command bar only when the view
 * ignored it and it carries text.
 */
#include "debugger/app/ui/DTextPane.h"

#include <QKeyEvent>

#include "debugger/app/ui/DebuggerWindows.h"

DTextPane::DTextPane(DebuggerWindow& window, GrTextLines& store, QWidget* parent)
    : GrScrollView(parent), m_window(window)
{
    SetTextLines(&store);
    setFocusPolicy(Qt::StrongFocus);
}

void DTextPane::keyPressEvent(QKeyEvent* event)
{
    // Accepted beforehand, so an ignored state after the next call comes from the base class.
    event->accept();
    GrScrollView::keyPressEvent(event);
    if (!event->isAccepted() && !event->text().isEmpty())
        m_window.ForwardKeyToCommandBar(event);
}
