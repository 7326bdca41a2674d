#pragma once
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrMessageBoxes.h"

class DViewFileDialogModel;
class QCheckBox;

// The VIEW file dialog: the file chooser with the options page's two check boxes below it, both off
// whenever it opens; its runner reads them after OK.
class DViewFileDialog : public GrFileDialog {
    Q_OBJECT
public:
    DViewFileDialog(DViewFileDialogModel& model, QWidget* parent);

    QCheckBox* HexadecimalBox() const { return m_hexadecimal; }
    QCheckBox* ViewPaneBox() const { return m_viewPane; }

private:
    GrMessageBoxes m_boxes;
    QCheckBox* m_hexadecimal = nullptr;
    QCheckBox* m_viewPane = nullptr;
};
