/*
 * Holds one dialog and its model in static storage between Show and Close, so the model outlives
 * the call that opened the dialog.
 */
#include "debugger/app/ui/tour/TourDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "debugger/core/DialogModel.h"

namespace tour_dialogs {
namespace {

struct OpenDialog {
    std::unique_ptr<DialogModel> model;
    // Turns null once the dialog is deleted, so Close skips one the user already closed.
    QPointer<QDialog> dialog;
};

OpenDialog& Current()
{
    static OpenDialog open;
    return open;
}

}  // namespace

QWidget* Show(std::unique_ptr<DialogModel> model, QDialog* dialog)
{
    Current().model = std::move(model);
    Current().dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void Close()
{
    if (Current().dialog)
        Current().dialog->close();
    QApplication::processEvents();
    Current().model.reset();
}

}  // namespace tour_dialogs
