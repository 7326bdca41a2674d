#pragma once
#include <QDialog>

class DExpressionCombo;
class DMemoryAssembleDialogModel;
class DebuggerWindow;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Assemble Into Memory" (ASSEMBLE without arguments): one instruction after the other goes into
// target memory at the address, which moves on by each instruction's length; the history above the
// fields lists what was assembled. The model decides; the window shows it and moves the focus.
class DMemoryAssembleDialog : public QDialog {
    Q_OBJECT
public:
    DMemoryAssembleDialog(DMemoryAssembleDialogModel& model, DebuggerWindow& window, QWidget* parent);

    QPlainTextEdit* History() const { return m_history; }
    // The address field (with its history and symbol button) and its text line.
    DExpressionCombo* AddressField() const { return m_addressField; }
    QLineEdit* AddressEdit() const { return m_address; }
    QLineEdit* InstructionEdit() const { return m_instruction; }
    QPushButton* AssembleButton() const { return m_assemble; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* HelpButton() const { return m_help; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The Assemble button and Enter.
    void Assemble();
    // Assemble is the default button while there is something to assemble, else Close.
    void UpdateButtons();
    void ShowModel();

    DMemoryAssembleDialogModel& m_model;
    DebuggerWindow& m_window;
    QPlainTextEdit* m_history = nullptr;
    DExpressionCombo* m_addressField = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_instruction = nullptr;
    QPushButton* m_assemble = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
};
