/*
 * Draws the icons in code each time they are needed, instead of loading images. MakeQuorbelIcon
 * wraps an engine in a QIcon; requests for a pixmap go through scaledPixmap to paint, which sets
 * up the 24-unit grid, picks three colours and leaves the shapes to Draw. The palette is read at
 * every paint, so the engine stores nothing but which icon it is.
 */
#include "workbench/ui/QuorbelIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {

// Shapes are drawn on a 24 x 24 grid and scaled to the requested size.
class VectorIconEngine : public QIconEngine {
public:
    explicit VectorIconEngine(QuorbelIcon icon) : m_icon(icon) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Moves before scaling, so the offset stays in the painter's own units; the other way
        // round it would be scaled too. In a 32-pixel rect the factor is 32 / 24, and grid point
        // (12, 12) lands 16 pixels from the corner.
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        const QPalette palette = QApplication::palette();
        QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        // A disabled icon has no blue: accent equals ink, which Draw also uses to recognise the
        // disabled state. Modes other than Disabled look alike.
        QColor accent = mode == QIcon::Disabled ? ink : QColor(0x2f, 0x7d, 0xd1);
        QColor paper = palette.color(QPalette::Base);
        Draw(*painter, ink, accent, paper);
        // The painter may be the caller's, so its transform, pen, brush and font are put back.
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is taken in logical units: 24 x 24 at scale 2 gives 48 x 48 pixels. With the
        // ratio set on the pixmap, the painter still works in logical units, which is why paint
        // gets the unscaled size.
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's content is undefined, and the shapes do not cover it all.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new VectorIconEngine(m_icon); }

private:
    // The width is in grid units and grows with the icon: 1.6 is 3.2 pixels at 48 x 48.
    static QPen Pen(const QColor& colour, qreal width = 1.6)
    {
        return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }

    // A sheet with its top right corner folded by 5 units, so the rectangle must be larger than
    // that both ways. For New, x runs from 5 to 19 and the fold goes from (14, 2.5) to (19, 7.5).
    static void Page(QPainter& p, const QRectF& r, const QColor& ink, const QColor& paper)
    {
        QPainterPath page;
        page.moveTo(r.left(), r.top());
        page.lineTo(r.right() - 5, r.top());
        page.lineTo(r.right(), r.top() + 5);
        page.lineTo(r.right(), r.bottom());
        page.lineTo(r.left(), r.bottom());
        page.closeSubpath();
        p.setPen(Pen(ink));
        p.setBrush(paper);
        p.drawPath(page);
        // The two inner edges of the fold; a polyline is not filled, so the brush does not matter.
        p.drawPolyline(QPolygonF{{r.right() - 5, r.top()}, {r.right() - 5, r.top() + 5}, {r.right(), r.top() + 5}});
    }

    void Number(QPainter& p, int n, const QColor& ink, const QColor& accent) const
    {
        p.setPen(Pen(accent));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
        QFont font = QApplication::font();
        font.setBold(true);
        // Grid units as well, so the digit keeps its proportion to the box at any icon size.
        font.setPixelSize(13);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QString::number(n));
    }

    void Draw(QPainter& p, const QColor& ink, const QColor& accent, const QColor& paper) const
    {
        // Within a case the order of drawing counts, since later shapes cover earlier ones. There
        // is no default: a new icon without a case draws nothing.
        switch (m_icon) {
        case QuorbelIcon::Program: {
            // Uses fixed colours instead of the three passed in, so this icon looks the same in
            // every palette and when disabled.
            p.setPen(Pen(QColor(0x2b, 0x3a, 0x4f), 1.2));
            p.setBrush(QColor(0x20, 0x2a, 0x38));
            p.drawRoundedRect(QRectF(2, 2, 20, 20), 4, 4);
            const QColor lines[] = {QColor(0x5f, 0xb3, 0xff), QColor(0xf0, 0xf0, 0xf0), QColor(0x7c, 0xd9, 0x6b),
                                    QColor(0xf2, 0xc1, 0x4e), QColor(0x9a, 0xa4, 0xb1)};
            const qreal widths[] = {9, 12, 7, 11, 6};
            const qreal indents[] = {0, 3, 3, 6, 0};
            for (int i = 0; i < 5; ++i) {
                p.setPen(Pen(lines[i], 2));
                p.drawLine(QPointF(6 + indents[i], 6.5 + i * 2.8), QPointF(6 + indents[i] + widths[i], 6.5 + i * 2.8));
            }
            break;
        }
        case QuorbelIcon::New:
            Page(p, QRectF(5, 2.5, 14, 19), ink, paper);
            p.setPen(Pen(accent, 2));
            // The plus is centred on (19, 15), over the page's right edge, so it has to follow the
            // page.
            p.drawLine(QPointF(16, 15), QPointF(22, 15));
            p.drawLine(QPointF(19, 12), QPointF(19, 18));
            break;
        case QuorbelIcon::Open: {
            p.setPen(Pen(ink));
            p.setBrush(paper);
            QPainterPath back;
            back.moveTo(2.5, 19.5);
            back.lineTo(2.5, 5);
            back.lineTo(9, 5);
            back.lineTo(11, 7.5);
            back.lineTo(19, 7.5);
            back.lineTo(19, 10);
            // The path stays open, so no stroke is drawn between its ends; the front flap then
            // covers the lower part.
            p.drawPath(back);
            p.setBrush(accent.lighter(150));
            p.drawPolygon(QPolygonF{{2.5, 19.5}, {6, 10.5}, {22, 10.5}, {18.5, 19.5}});
            break;
        }
        case QuorbelIcon::Save:
            p.setPen(Pen(ink));
            p.setBrush(accent.lighter(160));
            p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
            p.setBrush(paper);
            // Both paper-coloured parts touch the body's edges: this one at y = 3, the next at 13
            // + 8 = 21.
            p.drawRect(QRectF(7, 3, 10, 6));
            p.drawRect(QRectF(6, 13, 12, 8));
            break;
        case QuorbelIcon::Cut:
            p.setPen(Pen(ink));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(7, 18), 3, 3);
            p.drawEllipse(QPointF(17, 18), 3, 3);
            // The blades mirror each other about x = 12, where they cross.
            p.drawLine(QPointF(9, 15.5), QPointF(17, 3));
            p.drawLine(QPointF(15, 15.5), QPointF(7, 3));
            break;
        case QuorbelIcon::Copy:
            Page(p, QRectF(3, 2.5, 12, 15), ink, paper);
            // Drawn second, so its paper fill hides the part of the first page beneath it.
            Page(p, QRectF(9, 7.5, 12, 14), ink, paper);
            break;
        case QuorbelIcon::Paste:
            p.setPen(Pen(ink));
            p.setBrush(accent.lighter(160));
            p.drawRoundedRect(QRectF(3.5, 4, 14, 17), 2, 2);
            p.setBrush(paper);
            p.drawRoundedRect(QRectF(7, 2, 7, 4), 1, 1);
            Page(p, QRectF(10, 9, 11, 12.5), ink, paper);
            break;
        case QuorbelIcon::Search:
            p.setPen(Pen(ink, 2));
            p.setBrush(paper);
            p.drawEllipse(QPointF(10, 10), 6, 6);
            p.setPen(Pen(accent, 3));
            // Starts just outside the lens, whose edge on the diagonal is at 10 + 6 x 0.707, about
            // 14.2.
            p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
            break;
        case QuorbelIcon::Tool1: Number(p, 1, ink, accent); break;
        case QuorbelIcon::Tool2: Number(p, 2, ink, accent); break;
        case QuorbelIcon::Tool3: Number(p, 3, ink, accent); break;
        case QuorbelIcon::Stop: {
            // A red square; a disabled icon draws its accent in the ink, and so does this.
            const QColor red = accent == ink ? ink : QColor(0xd0, 0x3a, 0x2f);
            p.setPen(Pen(red));
            p.setBrush(red);
            p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
            break;
        }
        case QuorbelIcon::WordHelp: {
            p.setPen(Pen(ink));
            p.setBrush(paper);
            QPainterPath bubble;
            bubble.addRoundedRect(QRectF(2.5, 3, 19, 14), 3, 3);
            bubble.moveTo(7, 17);
            bubble.lineTo(6, 21.5);
            bubble.lineTo(11, 17);
            // Merges box and tail into one outline; otherwise a stroke would cross the bubble at y
            // = 17, where they meet.
            p.drawPath(bubble.simplified());
            QFont font = QApplication::font();
            font.setBold(true);
            font.setPixelSize(12);
            p.setFont(font);
            p.setPen(accent);
            p.drawText(QRectF(2.5, 3, 19, 14), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case QuorbelIcon::Print:
            p.setPen(Pen(ink));
            p.setBrush(paper);
            p.drawRect(QRectF(6.5, 2.5, 11, 7));
            // The body covers the lower edge of the sheet behind it, and the printed sheet is then
            // drawn over the body.
            p.setBrush(accent.lighter(160));
            p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
            p.setBrush(paper);
            p.drawRect(QRectF(6.5, 14, 11, 7.5));
            break;
        case QuorbelIcon::About: {
            p.setPen(Pen(accent));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.setPen(Pen(ink, 2.4));
            // The pen's round cap makes this point a dot 2.4 units wide.
            p.drawPoint(QPointF(12, 7.5));
            p.drawLine(QPointF(12, 11), QPointF(12, 17));
            break;
        }
        }
    }

    QuorbelIcon m_icon;
};

}  // namespace

QIcon MakeQuorbelIcon(QuorbelIcon icon)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new VectorIconEngine(icon));
}
