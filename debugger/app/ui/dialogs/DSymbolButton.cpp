/*
 * A tool button that runs the symbol selection and announces the result through `picked`, so it
 * needs to know nothing of the field beside it. A click and a direct call take the same path
 * through Pick. Its icon is painted from the current font and palette and painted again when the
 * palette changes.
 */
#include "debugger/app/ui/dialogs/DSymbolButton.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "grlib/ui/GrMessageBoxes.h"

DSymbolButton::DSymbolButton(DDialogContext& frame, QWidget* parent) : QToolButton(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("symbolPicker"));
    setIcon(Icon(font(), palette()));
    setToolTip(tr("Select Symbol: put a symbol's name into the field"));
    setStatusTip(tr("Choose a symbol from the symbol list"));
    // The local name is dropped after the click; listeners get it from the signal.
    connect(this, &QToolButton::clicked, this, [this] {
        std::string name;
        Pick(name);
    });
}

bool DSymbolButton::Pick(std::string& name)
{
    // When no symbol is chosen nothing is emitted, so listeners leave their text alone.
    if (!::PickSymbol(m_frame, name))
        return false;
    emit picked(GrTextToQt(name));
    return true;
}

QIcon DSymbolButton::Icon(const QFont& font, const QPalette& palette)
{
    // Drawn at twice the size the button shows, for sharp lines on high-density screens.
    const int side = 32;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font;
    small.setPixelSize(side / 3);
    small.setBold(true);
    painter.setFont(small);
    // The letters in a blue that reads on light and dark buttons alike.
    const bool darkButton = palette.color(QPalette::Button).lightness() < 128;
    const QColor letters = darkButton ? QColor(0x80, 0xA8, 0xFF) : QColor(0x20, 0x40, 0xE0);
    const char* names[] = {"A", "B", "C"};
    // Integer division places the rows at 0, 10 and 21, each letter in a box of 10 by 10 pixels.
    // The lines run from x 12 to 30, at heights 5, 15 and 26.
    for (int i = 0; i < 3; ++i) {
        const int top = i * side / 3;
        painter.setPen(letters);
        painter.drawText(QRect(0, top, side / 3, side / 3), Qt::AlignCenter, QString::fromLatin1(names[i]));
        painter.setPen(QPen(palette.color(QPalette::ButtonText), 2));
        painter.drawLine(side / 3 + 2, top + side / 6, side - 2, top + side / 6);
    }
    painter.end();
    // Set only after painting: the coordinates above count all 32 pixels, while a painter on a
    // pixmap with ratio 2 would count 16.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

void DSymbolButton::changeEvent(QEvent* event)
{
    // A new desktop theme repaints the picture in its colours.
    if (event->type() == QEvent::PaletteChange)
        setIcon(Icon(font(), palette()));
    QToolButton::changeEvent(event);
}
