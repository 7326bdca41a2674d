#pragma once
#include <QList>

class QFormLayout;
class QPushButton;

// Layout rules shared by the dialogs, so the same kind of dialog looks the same.
namespace dialog_layout {

// Gives the label column of every form the same width, counted from the left edge of the widget
// the forms share, so that fields line up across group boxes and loose rows alike. Call it once
// the forms hold their rows and sit in their group boxes.
void AlignFieldColumns(const QList<QFormLayout*>& forms);

// Every dialog's Close button looks the same, whatever its role: the text "&Close" and, where the
// style puts pictures on dialog buttons, the style's Close picture.
void LookAsClose(QPushButton* button);

}  // namespace dialog_layout
