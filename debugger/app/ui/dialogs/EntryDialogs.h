#pragma once
#include <QDialog>

class DAddressDialogModel;
class DOutputToPortDialogModel;
class DAnimateDialogModel;
class DEntryDialogModel;
class DExpressionCombo;
class DNumberDialogModel;
class DRecordCommandsDialogModel;
class DebuggerWindow;
class GrHistoryCombo;
class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QMessageBox;
class QToolButton;

// The frame of every entry dialog: label-field rows, then the button row. OK hands the fields to the
// model; a field the model refuses keeps the dialog open, shows the message in an error box and gets
// the focus back when the box closes.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    EntryDialog(DEntryDialogModel& model, QWidget* parent);

    QDialogButtonBox* Buttons() const { return m_buttons; }
    // The error box of the last refused OK while it is open (null otherwise).
    QMessageBox* ErrorBox() const { return m_errorBox; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    QFormLayout* Form() const { return m_form; }
    // The fields into the model.
    virtual void Collect() = 0;
    // The widget of a model field, for the focus after a refusal.
    virtual QWidget* FieldWidget(int field) = 0;

private:
    DEntryDialogModel& m_model;
    QFormLayout* m_form = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QMessageBox* m_errorBox = nullptr;
    bool m_focusPlaced = false;
};

// "Goto Line", "Set Delay Between Commands From File", "Tab Size".
class NumberDialog : public EntryDialog {
    Q_OBJECT
public:
    NumberDialog(DNumberDialogModel& model, QWidget* parent);
    QLineEdit* ValueEdit() const { return m_value; }

protected:
    void Collect() override;
    QWidget* FieldWidget(int field) override;

private:
    DNumberDialogModel& m_model;
    QLineEdit* m_value = nullptr;
};

// "Address" and "Expression", and below them "Address Range" and "Output to Port".
class AddressDialog : public EntryDialog {
    Q_OBJECT
public:
    AddressDialog(DAddressDialogModel& model, QWidget* parent);
    GrHistoryCombo* ExpressionBox() const { return m_expression; }
    QToolButton* SymbolButton() const;

protected:
    void Collect() override;
    QWidget* FieldWidget(int field) override;

private:
    DAddressDialogModel& m_model;
    DExpressionCombo* m_field = nullptr;
    GrHistoryCombo* m_expression = nullptr;
};

class OutputToPortDialog : public AddressDialog {
    Q_OBJECT
public:
    OutputToPortDialog(DOutputToPortDialogModel& model, QWidget* parent);
    GrHistoryCombo* SecondBox() const { return m_second; }

protected:
    void Collect() override;
    QWidget* FieldWidget(int field) override;

private:
    DOutputToPortDialogModel& m_model;
    GrHistoryCombo* m_second = nullptr;
};

// "Record Commands".
class RecordCommandsDialog : public EntryDialog {
    Q_OBJECT
public:
    RecordCommandsDialog(DRecordCommandsDialogModel& model, DebuggerWindow& window, QWidget* parent);
    GrHistoryCombo* FileBox() const { return m_file; }
    QCheckBox* BreakpointsBox() const { return m_breakpoints; }
    QCheckBox* WatchesBox() const { return m_watches; }
    QCheckBox* SymbolsBox() const { return m_symbols; }

protected:
    void Collect() override;
    QWidget* FieldWidget(int field) override;

private:
    void Browse();

    DRecordCommandsDialogModel& m_model;
    DebuggerWindow& m_window;
    GrHistoryCombo* m_file = nullptr;
    QCheckBox* m_breakpoints = nullptr;
    QCheckBox* m_watches = nullptr;
    QCheckBox* m_symbols = nullptr;
};

// "Animate": delay and steps, and three picture buttons that choose the step command.
class AnimateDialog : public EntryDialog {
    Q_OBJECT
public:
    AnimateDialog(DAnimateDialogModel& model, QWidget* parent);
    QLineEdit* DelayEdit() const { return m_delay; }
    QLineEdit* StepsEdit() const { return m_steps; }
    // 0 step into, 1 step over, 2 instructions.
    QToolButton* StepButton(int index) const { return m_stepButtons[index]; }

protected:
    void Collect() override;
    QWidget* FieldWidget(int field) override;

private:
    DAnimateDialogModel& m_model;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_steps = nullptr;
    QToolButton* m_stepButtons[3] = {};
};
