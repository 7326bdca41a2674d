#pragma once
#include <QDialog>

#include "grlib/GrFontAndColor.h"

class QColorDialog;
class QDialogButtonBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// The font dialog of a pane: face and size only, fixed-pitch faces only, captioned with the
// pane's section ("Source Window"). Styles and effects are not offered: a pane draws one font in
// character cells.
class GrFontDialog : public QDialog {
    Q_OBJECT
public:
    GrFontDialog(const GrFontAndColor& settings, QWidget* parent = nullptr);

    QString FaceName() const;
    int PointSize() const;
    // What OK does: keeps face and size in `settings` and writes "Font" and "Size".
    void ApplyTo(GrFontAndColor& settings) const;

    QFontComboBox* FaceBox() const { return m_face; }
    QSpinBox* SizeBox() const { return m_size; }
    QDialogButtonBox* Buttons() const { return m_buttons; }

private:
    void ShowSample();

    QFontComboBox* m_face = nullptr;
    QSpinBox* m_size = nullptr;
    QLabel* m_sample = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

// Runs the font dialog (modal); on OK the settings change and are written. Returns the dialog's
// result (QDialog::Accepted or Rejected).
int GrEditFont(GrFontAndColor& settings, QWidget* parent);
// Runs a colour dialog for colour `index` (1..colour count) captioned "<section> <value name>";
// on OK the colour is kept and written as 0x00BBGGRR. An index without a colour returns
// QDialog::Rejected at once.
int GrEditColor(GrFontAndColor& settings, int index, QWidget* parent);
// The colour dialog GrEditColor runs, preset and captioned; null for an index without a colour.
QColorDialog* GrMakeColorDialog(const GrFontAndColor& settings, int index, QWidget* parent);
