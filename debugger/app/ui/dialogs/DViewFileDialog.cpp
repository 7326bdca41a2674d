// The VIEW file dialog: the file chooser with the options page's two check boxes below it.
#include <QCheckBox>
#include <QGridLayout>

#include "debugger/app/dialogs/DViewFileDialogModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrFileDialogSpec.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrMessageBoxes.h"

namespace {

bool RunViewFileDialog(DialogModel& model, DebuggerWindow& window)
{
    auto& view = static_cast<DViewFileDialogModel&>(model);
    GrMessageBoxes messages(window.Widget());
    GrFileDialogSetup setup = view.Spec().Setup(true, 0);
    setup.title = view.Title();
    GrFileDialog dialog(setup, messages, window.Widget());
    auto* hexadecimal = new QCheckBox(QObject::tr("View as &Hexadecimal bytes"), &dialog);
    auto* viewPane = new QCheckBox(QObject::tr("Show in &View pane"), &dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(hexadecimal, row, 0, 1, -1);
        grid->addWidget(viewPane, row + 1, 0, 1, -1);
    }
    const bool isOk = dialog.exec() == QDialog::Accepted;
    view.Spec().Finish(isOk, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    if (!isOk)
        return false;
    view.path = dialog.ChosenPath();
    view.hexadecimal = hexadecimal->isChecked();
    view.viewPane = viewPane->isChecked();
    return true;
}

const bool registered = (debugger_windows::RegisterDialog(DialogId::ViewFile, &RunViewFileDialog), true);

}  // namespace
