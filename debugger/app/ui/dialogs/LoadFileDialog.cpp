/*
 * Adds a page of load options under a file dialog's list and runs the result as the dialog for one
 * dialog id. The model's options hold the state: a filter or box change goes to the model first,
 * and ShowOptions() then redraws the controls from it. On OK, done() copies the controls back,
 * lets the options accept or refuse them, and only then stores the path and closes.
 */
#include "debugger/app/ui/dialogs/LoadFileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DLoadFileDialogModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

LoadFileDialog::LoadFileDialog(DLoadFileDialogModel& model, QWidget* parent)
    : GrFileDialog(model.spec.Setup(true, StrId::Load), m_boxes, parent), m_boxes(this), m_model(model)
{
    auto* page = new QGroupBox(tr("Options"), this);
    auto* pageLayout = new QVBoxLayout(page);
    auto* note = new QLabel(tr(DLoadOptionsDialogModel::kNote), page);
    note->setWordWrap(true);
    pageLayout->addWidget(note);
    auto* form = new QFormLayout;
    m_offset = new QLineEdit(page);
    auto* offsetLabel = new QLabel(tr("&Address or Offset:"), page);
    offsetLabel->setBuddy(m_offset);
    form->addRow(offsetLabel, m_offset);
    pageLayout->addLayout(form);
    m_binary = new QCheckBox(tr("&Load as binary image"), page);
    m_s2 = new QCheckBox(tr("&S2 records have linear addresses (unchecked for banked)"), page);
    pageLayout->addWidget(m_binary);
    pageLayout->addWidget(m_s2);
    // The file dialog's own grid: the page goes below its last row, across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(page, grid->rowCount(), 0, 1, grid->columnCount());

    // The options page takes room from the file list: the list keeps enough rows to choose from.
    KeepListRows();

    // The remembered offset stays; the box shows whether the binary filter is the chosen one.
    if (ChosenFilterIndex() == DLoadOptionsDialogModel::kBinaryFilterIndex)
        m_model.options.SetBinary(true);
    ShowOptions();
    // The typed offset goes into the model first, because ShowOptions() rewrites the field from
    // the model and would otherwise wipe it.
    connect(this, &QFileDialog::filterSelected, this, [this] {
        m_model.options.offsetText = GrTextFromQt(m_offset->text());
        m_model.options.FilterChanged(ChosenFilterIndex());
        ShowOptions();
    });
    // clicked comes only from the user, so the setChecked() in ShowOptions() does not call this
    // handler again.
    connect(m_binary, &QCheckBox::clicked, this, [this](bool on) {
        m_model.options.offsetText = GrTextFromQt(m_offset->text());
        m_model.options.SetBinary(on);
        ShowOptions();
    });
}

void LoadFileDialog::KeepListRows()
{
    // With a 16 pixel icon, 15 pixel text and a focus margin of 1, a row is 16 + 2 + 2 = 20
    // pixels; eight rows, a 24 pixel header and a 1 pixel frame give a minimum of 186.
    const int iconHeight = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        // The detail and the list view of the files; not the places on the left.
        if (view->objectName() != QLatin1String("treeView") && view->objectName() != QLatin1String("listView"))
            continue;
        // A row as the view draws it: the taller of its icon and its text, and the item margins.
        const int row = std::max(iconHeight, view->fontMetrics().height()) +
                        2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, view) + 2;
        int header = 0;
        if (auto* tree = qobject_cast<QTreeView*>(view); tree && !tree->isHeaderHidden())
            header = tree->header()->sizeHint().height();
        view->setMinimumHeight(header + row * kListRows + 2 * view->frameWidth());
    }
}

void LoadFileDialog::ShowOptions()
{
    m_offset->setText(GrTextToQt(m_model.options.offsetText));
    m_binary->setChecked(m_model.options.binary);
    m_s2->setChecked(m_model.options.s2Linear);
}

void LoadFileDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        m_model.options.offsetText = GrTextFromQt(m_offset->text().trimmed());
        m_model.options.binary = m_binary->isChecked();
        m_model.options.s2Linear = m_s2->isChecked();
        // Zero means accepted. On a refusal the return below skips the base class's done(), which
        // is what keeps the dialog open.
        if (const int rc = m_model.options.Accept(); rc != 0) {
            m_errorBox = GrMakeErrorBox(this, GrErrorMessage(rc, ""));
            m_errorBox->setAttribute(Qt::WA_DeleteOnClose);
            // The box deletes itself on closing, so the pointer is cleared here, or ErrorBox()
            // would hand out a dead object.
            connect(m_errorBox, &QDialog::finished, this, [this] {
                m_errorBox = nullptr;
                m_offset->setFocus(Qt::OtherFocusReason);
                m_offset->selectAll();
            });
            // open() returns at once, so the focus has to move in the finished handler and not
            // after this call.
            m_errorBox->open();
            return;
        }
        m_model.path = ChosenPath();
    }
    GrFileDialog::done(result);
}

namespace {

bool RunLoadFile(DLoadFileDialogModel& load, DebuggerWindow& window)
{
    LoadFileDialog dialog(load, window.Widget());
    const bool isOk = dialog.exec() == QDialog::Accepted;
    // Finish() runs after a cancel too and is told the outcome; it needs the dialog still alive to
    // read its path and filter.
    load.spec.Finish(isOk, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    return isOk;
}

// The comma expression makes the registration run during static initialization; the value true
// only serves as the initializer.
const bool registered = (debugger_windows::RegisterDialog(DialogId::LoadFile, &RunLoadFile), true);

}  // namespace
