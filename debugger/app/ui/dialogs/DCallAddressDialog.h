#pragma once
#include <QDialog>

class DCallAddressDialogModel;
class DExpressionCombo;
class DebuggerWindow;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// "CALL Needs a Breakpoint Address": where CALL can find, or place, the breakpoint instruction
// that brings the called routine back into the debugger. OK keeps the dialog open until the
// address holds the instruction or takes it.
class DCallAddressDialog : public QDialog {
    Q_OBJECT
public:
    DCallAddressDialog(DCallAddressDialogModel& model, DebuggerWindow& window, QWidget* parent);

    QLabel* Text() const { return m_text; }
    // The address field (with its history and symbol button) and its text line.
    DExpressionCombo* AddressField() const { return m_addressField; }
    QLineEdit* AddressEdit() const { return m_address; }
    QDialogButtonBox* Buttons() const { return m_buttons; }

public slots:
    void accept() override;

private:
    DCallAddressDialogModel& m_model;
    DebuggerWindow& m_window;
    QLabel* m_text = nullptr;
    DExpressionCombo* m_addressField = nullptr;
    QLineEdit* m_address = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
