#pragma once
#include <QScrollArea>

// Controls shown whole where the window has the room for them, scrolling inside the window on a
// screen too small: the area asks for its content's full size and needs no more than
// `leastHeight` pixels (its content's least width stays). Tab moves through the controls and
// scrolls each into sight; the area itself takes no Tab stop.
class GrFitScrollArea : public QScrollArea {
public:
    GrFitScrollArea(QWidget* content, int leastHeight, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int m_leastHeight;
};
