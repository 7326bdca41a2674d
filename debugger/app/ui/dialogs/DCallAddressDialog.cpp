/*
 * Shows the modal dialog that asks for a breakpoint address and runs it for the CallAddress dialog
 * id. The constructor fills the explanatory text and the address field from the model. OK writes
 * the typed address back into the model and lets the model decide: the dialog closes as accepted
 * only when it agrees, and otherwise shows the model's error and waits for another address.
 * RunCallAddress turns the outcome into a bool for its caller.
 */
#include "debugger/app/ui/dialogs/DCallAddressDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DCallAddressDialogModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/FrameUi.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

bool RunCallAddress(DialogModel& model, DebuggerWindow& window)
{
    // The cast is unchecked, so whoever runs CallAddress must pass a DCallAddressDialogModel.
    DCallAddressDialog dialog(static_cast<DCallAddressDialogModel&>(model), window, window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// The comma expression exists for its side effect: the dialog is registered during static
// initialization, and the constant only gives the call a place to run.
const bool registered = (debugger_windows::RegisterDialog(DialogId::CallAddress, &RunCallAddress), true);

}  // namespace

DCallAddressDialog::DCallAddressDialog(DCallAddressDialogModel& model, DebuggerWindow& window, QWidget* parent)
    : QDialog(parent), m_model(model), m_window(window)
{
    setObjectName(QStringLiteral("CallAddressDialog"));
    setWindowTitle(tr("CALL Needs a Breakpoint Address"));

    QString text = GrTextToQt(model.Text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    // A paragraph of reading width, not one long line.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 56);
    // The address field is every other address field: the shared history and the symbol button.
    m_addressField = new DExpressionCombo(window.Frame(), this);
    m_addressField->setObjectName(QStringLiteral("address"));
    m_addressField->SetText(model.AddressText());
    // This line edit belongs to the combo box. It is kept for reading and selecting the text and
    // must not be used after the combo is gone.
    m_address = m_addressField->Combo()->lineEdit();
    auto* label = new QLabel(tr("&Address:"), this);
    label->setBuddy(m_addressField->Combo());
    auto* form = new QFormLayout;
    form->addRow(label, m_addressField);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &DCallAddressDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_address->selectAll();
    m_addressField->setFocus(Qt::OtherFocusReason);
}

void DCallAddressDialog::accept()
{
    // The model judges its own copy of the address, so the typed text has to be stored before
    // Accept() is called. Zero means accepted; on another result the base accept() is not reached,
    // which keeps the dialog open with the text selected for retyping.
    m_model.AddressText() = GrTextFromQt(m_address->text());
    if (m_model.Accept() == 0) {
        QDialog::accept();
        return;
    }
    m_window.Frame().Ui().ErrorMessage(m_model.ErrorText());
    m_addressField->setFocus(Qt::OtherFocusReason);
    m_address->selectAll();
}
