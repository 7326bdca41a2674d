/*
 * Paints colour items in two places with one routine: ColourItemDelegate draws the rows of the
 * open list and paintEvent the closed box, both through PaintColourItem, so a change to the look
 * belongs there. Fill stores each colour number as item data, and both the painting and the
 * selection methods read that data rather than the row position. The drawing mode is fixed at
 * construction and held by the list and by its delegate.
 */
#include "syntaxdef/ui/CColorCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

#include "workbench/LexerColours.h"

namespace {

// The lowest byte is red, the next green, the third blue: 0xFF8000 gives red 0, green 128, blue
// 255.
QColor ColourOf(int number)
{
    const Rgb rgb = ColourFromNumber(static_cast<std::uint8_t>(number));
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

// One item inside `rect` (already shrunk by its margin): the colour filled and framed in black,
// over the whole rectangle or its left quarter with the name beside it.
void PaintColourItem(QPainter& painter, const QRect& rect, int number, const QString& name, bool enabled,
                     CColorCombo::Mode mode, const QPalette& palette, const QColor& textColour)
{
    // A disabled list shows every colour in the palette's disabled text colour.
    const QColor colour = enabled ? ColourOf(number) : palette.color(QPalette::Disabled, QPalette::Text);
    QRect swatch = rect;
    if (mode == CColorCombo::Mode::Swatch) {
        // In a rectangle 100 wide from 0, the swatch covers 0 to 24 and the name starts at 27, two
        // pixels clear of it.
        swatch.setWidth(rect.width() / 4);
        QRect textRect = rect;
        textRect.setLeft(rect.left() + rect.width() / 4 + 2);
        painter.setPen(textColour);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    painter.fillRect(swatch, colour);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the right and bottom of its rectangle, so it is
    // shrunk to stay on the filled area.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

constexpr int kItemMargin = 2;

class ColourItemDelegate : public QStyledItemDelegate {
public:
    ColourItemDelegate(CColorCombo::Mode mode, QObject* parent) : QStyledItemDelegate(parent), m_mode(mode) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& palette = option.palette;
        // The view uses one painter for its items; the pen set in PaintColourItem must not reach
        // the next one.
        painter->save();
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = palette.color(selected ? QPalette::Highlight : QPalette::Base);
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
        const int number = index.data(Qt::UserRole).toInt();
        const QRect inner = option.rect.adjusted(kItemMargin, kItemMargin, -kItemMargin, -kItemMargin);
        PaintColourItem(*painter, inner, number, index.data(Qt::DisplayRole).toString(),
                        option.state.testFlag(QStyle::State_Enabled), m_mode, palette,
                        palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A font height of 16 gives 24: the margins at top and bottom take 4, and the name keeps 4
        // pixels to spare.
        size.setHeight(option.fontMetrics.height() + 4 * kItemMargin);
        return size;
    }

private:
    CColorCombo::Mode m_mode;
};

}  // namespace

CColorCombo::CColorCombo(Mode mode, QWidget* parent) : QComboBox(parent), m_mode(mode)
{
    setItemDelegate(new ColourItemDelegate(mode, this));
    Fill();
    connect(this, &QComboBox::currentIndexChanged, this, &CColorCombo::ShowNameAsTooltip);
}

void CColorCombo::Fill()
{
    for (int number = 0; number < kLexerColourCount; ++number)
        addItem(QString::fromLatin1(kLexerColours[number].name), number);
    // Adding the first item to an empty list selects it; undone here, so a new list has no colour
    // chosen.
    setCurrentIndex(-1);
}

void CColorCombo::ShowNameAsTooltip()
{
    setToolTip(currentText());
}

int CColorCombo::SelectedNumber() const
{
    return currentIndex() < 0 ? -1 : currentData(Qt::UserRole).toInt();
}

// The result cannot tell colour 0 from no selection; callers that must use SelectedNumber.
std::uint8_t CColorCombo::SelectedColour() const
{
    const int number = SelectedNumber();
    return number < 0 ? 0 : static_cast<std::uint8_t>(number);
}

void CColorCombo::SelectColour(int number)
{
    const int index = findData(number, Qt::UserRole);
    if (index >= 0)
        setCurrentIndex(index);
}

QSize CColorCombo::sizeHint() const
{
    // Wide enough for the longest name beside a swatch, in either mode, so the lists line up.
    QSize size = QComboBox::sizeHint();
    const int nameWidth = fontMetrics().horizontalAdvance(QStringLiteral("middlegray"));
    // The swatch takes a quarter, so the name needs 4/3 of its own width: 90 pixels need 120.
    // Three font heights are added on top.
    size.setWidth(std::max(size.width(), nameWidth * 4 / 3 + fontMetrics().height() * 3));
    return size;
}

QSize CColorCombo::minimumSizeHint() const
{
    // A list that fills its items with the colour needs no room for the names: on a narrow
    // screen a swatch and the arrow do.
    if (m_mode == Mode::Fill) {
        QSize size = sizeHint();
        size.setWidth(std::min(size.width(), fontMetrics().height() * 5));
        return size;
    }
    return sizeHint();
}

void CColorCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style contributes the box and arrow, and the colour
    // item painted below is the content.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const QRect inner = field.adjusted(kItemMargin, kItemMargin, -kItemMargin, -kItemMargin);
    PaintColourItem(painter, inner, SelectedNumber(), currentText(), isEnabled(), m_mode, palette(),
                    palette().color(QPalette::ButtonText));
}
