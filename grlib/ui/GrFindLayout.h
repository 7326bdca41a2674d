#pragma once

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;

// The one layout of the suite's find dialogs (a debugger pane's Find, the editor's Find and
// Replace): the text fields in a form at the top left; under them the "Options" group, which
// holds Match case and the dialog's other check boxes, beside the "Direction" group where the
// dialog has one; and every button in one column at the right, from the top.
struct GrFindLayout {
    QFormLayout* fields = nullptr;
    QGroupBox* options = nullptr;
    QVBoxLayout* optionList = nullptr;   // the check boxes, in reading order
    QHBoxLayout* groups = nullptr;       // the options group and the direction group
    QVBoxLayout* column = nullptr;       // the left column, for a status line under the groups
    QDialogButtonBox* buttons = nullptr;  // vertical
};

// Lays `dialog` out; the dialog adds its rows, check boxes and buttons.
GrFindLayout GrMakeFindLayout(QDialog& dialog);
// Adds the "Direction" group with the two buttons beside the options.
QGroupBox* GrAddFindDirection(GrFindLayout& layout, QRadioButton* up, QRadioButton* down);
