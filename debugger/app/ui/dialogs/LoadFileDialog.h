#pragma once
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrMessageBoxes.h"

class DLoadFileDialogModel;
class QCheckBox;
class QLineEdit;
class QMessageBox;

// LOAD's file dialog: the dialog memory's file dialog with the options page below the file list
// (address or offset, load as binary image, linear S2 records). The binary box follows the chosen
// filter; the page checks the offset after the file dialog's own checks and keeps the dialog open
// when it refuses it.
class LoadFileDialog : public GrFileDialog {
    Q_OBJECT
public:
    LoadFileDialog(DLoadFileDialogModel& model, QWidget* parent);
    // The file list shows at least this many rows beside the options page.
    static constexpr int kListRows = 8;

    QLineEdit* OffsetEdit() const { return m_offset; }
    QCheckBox* BinaryBox() const { return m_binary; }
    QCheckBox* S2Box() const { return m_s2; }
    QMessageBox* ErrorBox() const { return m_errorBox; }

    void done(int result) override;

private:
    void ShowOptions();
    void KeepListRows();

    GrMessageBoxes m_boxes;
    DLoadFileDialogModel& m_model;
    QLineEdit* m_offset = nullptr;
    QCheckBox* m_binary = nullptr;
    QCheckBox* m_s2 = nullptr;
    QMessageBox* m_errorBox = nullptr;
};
