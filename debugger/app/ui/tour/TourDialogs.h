#pragma once
#include <memory>

class DialogModel;
class QDialog;
class QWidget;

// A dialog that a step of the Debrix51 screenshot tour shows without blocking, with its model:
// both live until the step closes them.
namespace tour_dialogs {

// Shows `dialog` modelessly (deleted when closed) and keeps `model` alive; returns the dialog.
QWidget* Show(std::unique_ptr<DialogModel> model, QDialog* dialog);
// Closes the dialog shown last and drops its model.
void Close();

}  // namespace tour_dialogs
