/*
 * Shows the assemble model in widgets and passes back what the user types: each edit goes straight
 * into the model's text, and ShowModel carries the model's history and texts to the screen.
 * Assemble, reached from the button or from Enter, lets the model act and follows the outcome:
 * close, show the new state for the next instruction, or focus the field at fault. The dialog is
 * reached through the dialog registry, where it enters itself during static initialisation. Model
 * and window are held by reference and must outlive it.
 */
#include "debugger/app/ui/dialogs/DMemoryAssembleDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

constexpr int kHelpContext = 134;

// The cast is unchecked, so this function may only be registered for the id whose model is a
// DMemoryAssembleDialogModel.
bool RunMemoryAssemble(DialogModel& model, DebuggerWindow& window)
{
    DMemoryAssembleDialog dialog(static_cast<DMemoryAssembleDialogModel&>(model), window, window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

// The comma expression runs the registration while globals are initialised, before any dialog can
// be asked for by its id.
const bool registered = (debugger_windows::RegisterDialog(DialogId::MemoryAssemble, &RunMemoryAssemble), true);

}  // namespace

DMemoryAssembleDialog::DMemoryAssembleDialog(DMemoryAssembleDialogModel& model, DebuggerWindow& window,
                                             QWidget* parent)
    : QDialog(parent), m_model(model), m_window(window)
{
    setObjectName(QStringLiteral("MemoryAssembleDialog"));
    setWindowTitle(tr("Assemble Into Memory"));

    // Address, bytes and instruction line up in columns: the history is code, in the pane font.
    m_history = new QPlainTextEdit(this);
    m_history->setReadOnly(true);
    m_history->setFont(pane_look::FixedFont());
    const QFontMetrics fixed(m_history->font());
    const int charWidth = fixed.horizontalAdvance(QLatin1Char('0'));
    // Qt wants the tab distance in pixels. With digits 8 pixels wide, a stop falls every 160
    // pixels and the minimum width below is 384.
    m_history->setTabStopDistance(charWidth * 20);
    m_history->setMinimumSize(charWidth * 48, fixed.lineSpacing() * 8);
    // Tab passes over the history and stays among the fields and buttons; a click still gives it
    // the focus, for selecting and copying.
    m_history->setFocusPolicy(Qt::ClickFocus);

    // The address field is every other address field: the shared history and the symbol button.
    m_addressField = new DExpressionCombo(window.Frame(), this);
    m_addressField->setObjectName(QStringLiteral("address"));
    m_address = m_addressField->Combo()->lineEdit();
    m_instruction = new QLineEdit(this);
    m_instruction->setObjectName(QStringLiteral("instruction"));
    auto* form = new QFormLayout;
    auto* addressLabel = new QLabel(tr("A&ddress:"), this);
    addressLabel->setBuddy(m_addressField->Combo());
    auto* instructionLabel = new QLabel(tr("&Instruction:"), this);
    instructionLabel->setBuddy(m_instruction);
    form->addRow(addressLabel, m_addressField);
    form->addRow(instructionLabel, m_instruction);

    auto* buttons = new QDialogButtonBox(this);
    m_assemble = buttons->addButton(tr("&Assemble"), QDialogButtonBox::ActionRole);
    m_close = buttons->addButton(tr("&Close"), QDialogButtonBox::AcceptRole);
    dialog_layout::LookAsClose(m_close);
    m_help = buttons->addButton(QDialogButtonBox::Help);
    m_help->setText(tr("&Help"));
    // In a dialog, push buttons are auto-default unless told otherwise, and one with the focus
    // would take over the default mark. Turned off, the mark stays where UpdateButtons puts it.
    for (QPushButton* button : {m_assemble, m_close, m_help})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_history, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_assemble, &QPushButton::clicked, this, &DMemoryAssembleDialog::Assemble);
    // Close ends the dialog with OK: ASSEMBLE goes on after the last instruction.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_help, &QPushButton::clicked, this,
            [this] { m_window.Frame().App().ShowHelp(kHelpContext, m_window.Frame().Ui()); });
    // The model takes the text before the buttons are updated, since CanAssemble is asked of the
    // model and would otherwise answer for the previous text.
    connect(m_instruction, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.InstructionText() = GrTextFromQt(text);
        UpdateButtons();
    });
    connect(m_addressField, &DExpressionCombo::textChanged, this,
            [this](const QString& text) { m_model.AddressText() = GrTextFromQt(text); });

    // Runs after the connections, so text set here passes through the same handlers as typed text.
    ShowModel();
    m_instruction->setFocus(Qt::OtherFocusReason);
}

// Writes a widget only when its text differs from the model's. An unchanged field thus keeps its
// cursor and selection and sends no textChanged back to the model.
void DMemoryAssembleDialog::ShowModel()
{
    // toPlainText separates lines with a bare line feed, so the history is brought to that form
    // before comparing; otherwise it would differ each time. One final line end is dropped to
    // avoid an empty last line: "a\r\nb\r\n" becomes "a\nb".
    QString history = GrTextToQt(m_model.History());
    history.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (history.endsWith(QLatin1Char('\n')))
        history.chop(1);
    if (m_history->toPlainText() != history) {
        m_history->setPlainText(history);
        // setPlainText leaves the cursor at the start; moving it to the end keeps the last line in
        // view.
        m_history->moveCursor(QTextCursor::End);
        m_history->ensureCursorVisible();
    }
    const QString address = GrTextToQt(m_model.AddressText());
    if (m_address->text() != address)
        m_addressField->SetText(m_model.AddressText());
    const QString instruction = GrTextToQt(m_model.InstructionText());
    if (m_instruction->text() != instruction)
        m_instruction->setText(instruction);
    // Called explicitly because an instruction text that did not change sends no signal to update
    // the buttons.
    UpdateButtons();
}

void DMemoryAssembleDialog::UpdateButtons()
{
    // One answer drives both buttons, so exactly one of them is the default. Enter does not depend
    // on this mark: keyPressEvent handles it first.
    const bool canAssemble = m_model.CanAssemble();
    m_assemble->setEnabled(canAssemble);
    m_assemble->setDefault(canAssemble);
    m_close->setDefault(!canAssemble);
}

void DMemoryAssembleDialog::Assemble()
{
    switch (m_model.Assemble()) {
    case DMemoryAssembleDialogModel::Outcome::Closed:
        accept();
        return;
    case DMemoryAssembleDialogModel::Outcome::Assembled:
        // The model's texts may have changed with the instruction just assembled, so the fields
        // are refreshed before the next one is typed.
        ShowModel();
        m_instruction->setFocus(Qt::OtherFocusReason);
        return;
    case DMemoryAssembleDialogModel::Outcome::Failed: {
        // The model has shown the error box; the field at fault takes the focus, its text selected.
        QLineEdit* field =
            m_model.FocusField() == DMemoryAssembleDialogModel::Focus::Address ? m_address : m_instruction;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        return;
    }
    }
}

void DMemoryAssembleDialog::keyPressEvent(QKeyEvent* event)
{
    // Return is the main key, Enter the one on the keypad. Both are caught before QDialog sees
    // them, as it would click the default button instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // On a focused button Enter is that button's; anywhere else it assembles (an empty
        // instruction closes the dialog).
        for (QPushButton* button : {m_assemble, m_close, m_help}) {
            if (button->hasFocus()) {
                button->click();
                return;
            }
        }
        Assemble();
        return;
    }
    // Other keys keep their dialog meaning: Escape rejects, and RunMemoryAssemble then returns
    // false.
    QDialog::keyPressEvent(event);
}
