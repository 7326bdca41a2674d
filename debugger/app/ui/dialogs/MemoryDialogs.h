/*
 * Declares three dialogs over command models: register change, memory editing and region commands.
 * Each keeps a reference to the model given to its constructor, so the model must outlive the
 * dialog. The register and region dialogs override accept() to put their own step in the path of
 * OK, while the memory editor overrides keyPressEvent() instead. The inline getters hand out the
 * dialogs' own widgets, which callers must not delete.
 */
#pragma once
#include <QDialog>

class CMainFrame;
class DChangeRegisterDialogModel;
class DMemoryEditModel;
class DMemoryRegionDialogModel;
class QButtonGroup;
class QComboBox;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Change Register": the changeable registers and a value box with the register-value history.
class DChangeRegisterDialog : public QDialog {
    Q_OBJECT
public:
    DChangeRegisterDialog(DChangeRegisterDialogModel& model, QWidget* parent);
    QListWidget* List() const { return m_list; }
    QComboBox* ValueBox() const { return m_value; }
    void accept() override;

private:
    DChangeRegisterDialogModel& m_model;
    QListWidget* m_list;
    QComboBox* m_value;
};

// "Edit Memory": typed values read, written and stepped through, with a log of every position.
class DMemoryEditDialog : public QDialog {
    Q_OBJECT
public:
    DMemoryEditDialog(DMemoryEditModel& model, CMainFrame& frame, QWidget* parent);
    QComboBox* AddressBox() const { return m_address; }
    QComboBox* TypeBox() const { return m_type; }
    QLineEdit* ValueEdit() const { return m_value; }
    QPlainTextEdit* LogView() const { return m_log; }
    QPushButton* Button(int which) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowModel();
    void Act(int which);

    DMemoryEditModel& m_model;
    QComboBox* m_address;
    QComboBox* m_type;
    QLineEdit* m_value;
    QPlainTextEdit* m_log;
    QCheckBox* m_skipRead;
    QCheckBox* m_nextAfterWrite;
    // Has no initializer here, unlike m_showing, so the constructor must set all five entries
    // before Button() or a key press can use them.
    QPushButton* m_buttons[5];
    bool m_showing = false;
};

// The region dialogs of COPY, FILL, CHECKSUM, DUMP and SAVE.
class DMemoryRegionDialog : public QDialog {
    Q_OBJECT
public:
    DMemoryRegionDialog(DMemoryRegionDialogModel& model, CMainFrame& frame, QWidget* parent);
    QComboBox* AddressBox() const { return m_address; }
    QComboBox* SizeBox() const { return m_size; }
    QComboBox* ThirdBox() const { return m_third; }
    void accept() override;

private:
    DMemoryRegionDialogModel& m_model;
    QComboBox* m_address;
    QComboBox* m_size;
    // Starts null, as does m_format, so a region dialog built without a third box returns null
    // from ThirdBox(); test the result before using it.
    QComboBox* m_third = nullptr;
    QButtonGroup* m_format = nullptr;
};
