/*
 * Paints the program's icon from shapes, so that each requested size is drawn afresh instead of
 * being scaled from a bitmap. VardelIcon gives a QIcon a new engine, which the icon then owns. The
 * engine's paint and pixmap both end in PaintIcon, which maps a 64 by 64 page onto the target
 * rectangle.
 */
#include "syntaxdef/ui/VardelIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// Columns: left, top, width, colour of one bar, on a 64 by 64 page; every bar is 6 high.
struct Bar {
    int left;
    int top;
    int width;
    QRgb colour;
};
constexpr Bar kBars[] = {
    {12, 14, 22, 0xff00c000}, {38, 14, 8, 0xffff5050},
    {12, 26, 14, 0xff6aa0f0}, {30, 26, 22, 0xffffffff},
    {12, 38, 18, 0xffffd700}, {34, 38, 12, 0xffff5050},
    {12, 50, 30, 0xffa0a0a4},
};

void PaintIcon(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    // For a target 16 pixels wide the factor is 0.25, so the first bar, left 12 and width 22, runs
    // from 3 to 8.5.
    painter.scale(rect.width() / 64.0, rect.height() / 64.0);
    QPainterPath page;
    page.addRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
    painter.fillPath(page, QColor(0x1e, 0x24, 0x30));
    for (const Bar& bar : kBars) {
        QPainterPath path;
        path.addRoundedRect(QRectF(bar.left, bar.top, bar.width, 6), 2, 2);
        painter.fillPath(path, QColor::fromRgba(bar.colour));
    }
    painter.restore();
}

class VardelIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override { PaintIcon(*painter, rect); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap holds undefined pixels, and the page's rounded corners leave some of them
        // unpainted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new VardelIconEngine; }
};

}  // namespace

QIcon VardelIcon()
{
    return QIcon(new VardelIconEngine);
}
