/*
 * Joins a history combo box and a symbol button into one field that dialogs can use like a single
 * edit. Typing, choosing an entry and picking a symbol all end in textChanged, so a dialog has one
 * signal to follow. The widget reads the history when it is built but does not write to it here.
 */
#include "debugger/app/ui/dialogs/DExpressionCombo.h"

#include <QHBoxLayout>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/ui/dialogs/DSymbolButton.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

DExpressionCombo::DExpressionCombo(DDialogContext& frame, QWidget* parent)
    : DExpressionCombo(frame, frame.DialogMemory().Expressions(), parent)
{
}

DExpressionCombo::DExpressionCombo(DDialogContext& frame, GrStringHistory& history, QWidget* parent)
    : QWidget(parent), m_combo(new GrHistoryCombo(history, this)), m_picker(new DSymbolButton(frame, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_picker);
    m_combo->setObjectName(QStringLiteral("expression"));
    m_combo->LoadFromHistory();
    // Starts on the first history entry; an empty history selects nothing.
    m_combo->setCurrentIndex(m_combo->count() > 0 ? 0 : -1);
    m_combo->setMinimumContentsLength(24);
    // Focus given to the whole field, by a dialog or a label, lands in the combo box.
    setFocusProxy(m_combo);
    connect(m_picker, &DSymbolButton::picked, this, [this](const QString& name) {
        SetText(GrTextFromQt(name));
        m_combo->setFocus(Qt::OtherFocusReason);
        emit textChanged(name);
    });
    connect(m_combo, &QComboBox::currentTextChanged, this, &DExpressionCombo::textChanged);
}

QToolButton* DExpressionCombo::PickerButton() const
{
    return m_picker;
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
    // The name received here is dropped: the text is set by the handler of the button's picked
    // signal, and only the result is passed on.
    return m_picker->Pick(name);
}
