#pragma once
#include <QDialog>

class CMainFrame;
class DDefineSymbolDialogModel;
class DDefineWatchDialogModel;
class DExpressionCombo;
class DModifyWatchDialogModel;
class DSymbolListModel;
class DebuggerWindow;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The watch and symbol dialogs. Each draws its engine model (debugger/app/dialogs/DWatchDialogModels.h);
// on OK the model validates, and an error keeps the dialog open with its text shown under the
// fields and the field concerned focused.

class DAddWatchDialog : public QDialog {
    Q_OBJECT
public:
    DAddWatchDialog(DDefineWatchDialogModel& model, CMainFrame& frame, QWidget* parent);
    void accept() override;
    DExpressionCombo* Expression() const { return m_expression; }
    QComboBox* DataType() const { return m_dataType; }
    QLabel* ErrorLabel() const { return m_error; }

private:
    DDefineWatchDialogModel& m_model;
    DExpressionCombo* m_expression;
    QComboBox* m_dataType;
    QLabel* m_error;
};

class DDefineSymbolDialog : public QDialog {
    Q_OBJECT
public:
    DDefineSymbolDialog(DDefineSymbolDialogModel& model, CMainFrame& frame, QWidget* parent);
    void accept() override;
    QLineEdit* NameEdit() const { return m_name; }
    DExpressionCombo* Value() const { return m_value; }
    QLabel* ErrorLabel() const { return m_error; }

private:
    DDefineSymbolDialogModel& m_model;
    QLineEdit* m_name;
    DExpressionCombo* m_value;
    QComboBox* m_dataType;
    QButtonGroup* m_kind;
    QLabel* m_error;
};

class DModifyWatchDialog : public QDialog {
    Q_OBJECT
public:
    DModifyWatchDialog(DModifyWatchDialogModel& model, QWidget* parent);
    // Write: the value is written, or the error shown with the value selected again.
    void accept() override;
    QLineEdit* ValueEdit() const { return m_value; }
    QLabel* ErrorLabel() const { return m_error; }

private:
    DModifyWatchDialogModel& m_model;
    QLineEdit* m_value;
    QLabel* m_error;
};

// Symbols and, in its picking form, Select Symbol.
class DSymbolListDialog : public QDialog {
    Q_OBJECT
public:
    DSymbolListDialog(DSymbolListModel& model, DebuggerWindow& window, QWidget* parent);
    ~DSymbolListDialog() override;
    QTreeWidget* List() const { return m_list; }
    QPushButton* SetScopeButton() const { return m_setScope; }
    // Fills the list from the model with `row` selected.
    void Refill(int row);
    std::vector<int> SelectedRows() const;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch();
    void ViewSource();
    void DeleteSelected();
    void AddSymbol();
    void SetScope();
    void UpdateButtons();

    DSymbolListModel& m_model;
    DebuggerWindow& m_window;
    QLabel* m_scope;
    QCheckBox* m_showAll;
    QTreeWidget* m_list;
    QLabel* m_count;
    QPushButton* m_watch = nullptr;
    QPushButton* m_viewSource = nullptr;
    QPushButton* m_setScope = nullptr;
};
