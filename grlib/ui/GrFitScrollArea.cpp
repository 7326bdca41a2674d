/*
 * Derives its size hints from the content's, with room for the scroll bar added, so that layouts
 * show the controls whole where they can.
 */
#include "grlib/ui/GrFitScrollArea.h"

#include <QScrollBar>

#include <algorithm>

GrFitScrollArea::GrFitScrollArea(QWidget* content, int leastHeight, QWidget* parent)
    : QScrollArea(parent), m_leastHeight(leastHeight)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    // Has to follow setWidget(), which turns the content's background filling on.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QSize GrFitScrollArea::sizeHint() const
{
    const QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
    // Room for the scroll bar beside the controls, so that they keep their width when it shows.
    return {content.width() + verticalScrollBar()->sizeHint().width(), content.height()};
}

QSize GrFitScrollArea::minimumSizeHint() const
{
    const QSize content = widget()->minimumSizeHint();
    // With a leastHeight of 200, content that needs 120 asks for 120 and content that needs 500
    // asks for 200.
    return {content.width() + verticalScrollBar()->sizeHint().width(), std::min(m_leastHeight, content.height())};
}
