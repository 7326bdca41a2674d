/*
 * Builds the file chooser for VIEW, puts two option check boxes under its file list, and registers
 * a runner for DialogId::ViewFile. The runner shows the dialog modally, reports the outcome to the
 * model's spec, and on OK copies the path and both check states into the model.
 */
#include "debugger/app/ui/dialogs/DViewFileDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "debugger/app/dialogs/DViewFileDialogModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrFileDialogSpec.h"

namespace {

GrFileDialogSetup ViewSetup(DViewFileDialogModel& model)
{
    GrFileDialogSetup setup = model.Spec().Setup(true, 0);
    setup.title = model.Title();
    return setup;
}

}  // namespace

DViewFileDialog::DViewFileDialog(DViewFileDialogModel& model, QWidget* parent)
    : GrFileDialog(ViewSetup(model), m_boxes, parent), m_boxes(parent)
{
    // The options page below the file list, as LOAD's dialog has its own.
    auto* page = new QGroupBox(tr("Options"), this);
    auto* pageLayout = new QVBoxLayout(page);
    m_hexadecimal = new QCheckBox(tr("View as &Hexadecimal bytes"), page);
    m_viewPane = new QCheckBox(tr("Show in &View pane"), page);
    pageLayout->addWidget(m_hexadecimal);
    pageLayout->addWidget(m_viewPane);
    // The page needs the base dialog to be laid out as a grid. Row rowCount() lies below all
    // existing rows, and spanning columnCount() makes the page as wide as the dialog.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(page, grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

bool RunViewFileDialog(DViewFileDialogModel& view, DebuggerWindow& window)
{
    DViewFileDialog dialog(view, window.Widget());
    const bool isOk = dialog.exec() == QDialog::Accepted;
    // Finish is told of a cancel as well as an OK, so it has to stay ahead of the early return.
    view.Spec().Finish(isOk, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    if (!isOk)
        return false;
    view.path = dialog.ChosenPath();
    view.hexadecimal = dialog.HexadecimalBox()->isChecked();
    view.viewPane = dialog.ViewPaneBox()->isChecked();
    return true;
}

// The comma expression yields true once RegisterDialog has run, so initialising this constant
// performs the registration.
const bool registered = (debugger_windows::RegisterDialog(DialogId::ViewFile, &RunViewFileDialog), true);

}  // namespace
