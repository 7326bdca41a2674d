#include "debugger/app/ui/dialogs/DExpressionCombo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/frame/CMainFrame.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

// The picker's picture: a symbol list, the letters A, B and C in blue, each followed by a line.
QIcon SymbolListIcon(const QFont& font, const QColor& lineColour)
{
    const int side = 32;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont small = font;
    small.setPixelSize(side / 3);
    small.setBold(true);
    painter.setFont(small);
    const char* letters[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const int top = i * side / 3;
        painter.setPen(QColor(0x20, 0x40, 0xE0));
        painter.drawText(QRect(0, top, side / 3, side / 3), Qt::AlignCenter, QString::fromLatin1(letters[i]));
        painter.setPen(QPen(lineColour, 2));
        painter.drawLine(side / 3 + 2, top + side / 6, side - 2, top + side / 6);
    }
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

}  // namespace

DExpressionCombo::DExpressionCombo(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_combo(new GrHistoryCombo(frame.DialogMemory().Expressions(), this)),
      m_picker(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_picker);
    m_combo->setObjectName(QStringLiteral("expression"));
    m_combo->LoadFromHistory();
    m_combo->setCurrentIndex(m_combo->count() > 0 ? 0 : -1);
    m_combo->setMinimumContentsLength(24);
    m_picker->setObjectName(QStringLiteral("symbolPicker"));
    m_picker->setIcon(SymbolListIcon(font(), palette().color(QPalette::WindowText)));
    m_picker->setToolTip(tr("Pick a symbol"));
    connect(m_picker, &QToolButton::clicked, this, [this] { PickSymbol(); });
    connect(m_combo, &QComboBox::currentTextChanged, this, &DExpressionCombo::textChanged);
}

std::string DExpressionCombo::Text() const
{
    return m_combo->Text();
}

void DExpressionCombo::SetText(const std::string& text)
{
    m_combo->SetText(text);
}

bool DExpressionCombo::PickSymbol()
{
    std::string name;
    if (!::PickSymbol(m_frame, name))
        return false;
    SetText(name);
    emit textChanged(GrTextToQt(name));
    return true;
}
