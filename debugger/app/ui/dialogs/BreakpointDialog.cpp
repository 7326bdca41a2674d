/*
 * Shows the breakpoints in a sortable list and lets the user delete, add or view them, with the
 * model doing the work. Changes go to the model first, and Refill then rebuilds the rows from it.
 * Each row carries its breakpoint's table index as data, which is how a selection finds its way
 * back to the model whatever the sort order. Column widths, sort order and window placement are
 * restored from the model's layout in the constructor and written back in the destructor.
 */
#include "debugger/app/ui/dialogs/BreakpointDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyle>
#include <QVBoxLayout>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/ui/dialogs/DialogLayout.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrColumnFit.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrSortListCtrl.h"

namespace {

constexpr int kHelpContext = 144;
// The list is never narrower than this many characters.
constexpr int kLeastListChars = 30;

// Compares the breakpoints behind two rows through their table indexes. Multiplying by the
// direction turns the order round: a result of 1 with direction -1 becomes -1.
int CompareAddressRows(const GrSortListRow& a, const GrSortListRow& b, const GrSortListState& state)
{
    const int order = DBreakpointDialogModel::CompareAddresses(static_cast<int>(a.data), static_cast<int>(b.data));
    return order * state.GetSortDirection(state.GetSortColumn());
}

}  // namespace

BreakpointDialog::BreakpointDialog(DBreakpointDialogModel& model, DebuggerWindow& window, QWidget* parent)
    : QDialog(parent), m_model(model), m_window(window)
{
    setWindowTitle(tr("Breakpoints"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Breakpoints"), this);
    m_list = new GrSortListCtrl(this);
    m_list->SetReportStyle();
    label->setBuddy(m_list);
    for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column) {
        // The address column is compared by breakpoint and not by its cell text; the other columns
        // bring no comparison of their own.
        m_list->AddColumn(column, GrLoadString(DBreakpointDialogModel::ColumnTitleId(column)),
                          m_model.ColumnChars(column),
                          column == DBreakpointDialogModel::kAddress ? &CompareAddressRows : nullptr);
    }
    // Lets eventFilter see the list's keys before the list handles them.
    m_list->installEventFilter(this);
    // Wide enough for every column at its stored width.
    int columnsWidth = 0;
    for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column) {
        // A stored width narrower than the title shows the whole title.
        const int title = m_list->fontMetrics().horizontalAdvance(m_list->headerItem()->text(column)) +
                          2 * m_list->fontMetrics().averageCharWidth();
        // A stored width of 40 pixels under a title that needs 62 becomes 62.
        m_list->setColumnWidth(column, std::max(m_list->columnWidth(column), title));
        columnsWidth += m_list->columnWidth(column);
    }
    // Counts both frame edges and a vertical scroll bar, so that the bar does not cover part of
    // the last column.
    const int listWidth = columnsWidth + 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    layout->addWidget(label);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_delete = new QPushButton(tr("&Delete"), this);
    m_deleteAll = new QPushButton(tr("De&lete All"), this);
    m_add = new QPushButton(tr("&Add..."), this);
    m_viewSource = new QPushButton(tr("&View Source"), this);
    for (QPushButton* button : {m_delete, m_deleteAll, m_add, m_viewSource})
        buttons->addWidget(button);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    layout->addLayout(middle, 1);
    m_reuse = new QCheckBox(tr("&Reuse Hardware Breakpoint"), this);
    layout->addWidget(m_reuse);
    auto* box = new QDialogButtonBox(this);
    dialog_layout::LookAsClose(box->addButton(tr("&Close"), QDialogButtonBox::RejectRole));
    QPushButton* help = box->addButton(QDialogButtonBox::Help);
    help->setText(tr("&Help"));
    layout->addWidget(box);
    m_delete->setDefault(true);

    connect(box, &QDialogButtonBox::rejected, this, &BreakpointDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_window.Frame().App().ShowHelp(kHelpContext, m_window.Frame().Ui()); });
    connect(m_delete, &QPushButton::clicked, this, &BreakpointDialog::DeleteSelected);
    connect(m_deleteAll, &QPushButton::clicked, this, &BreakpointDialog::DeleteAll);
    connect(m_add, &QPushButton::clicked, this, &BreakpointDialog::Add);
    connect(m_viewSource, &QPushButton::clicked, this, &BreakpointDialog::ViewSource);
    // Unlike the buttons, the list stays enabled when the model cannot be used, so the double
    // click has to ask for itself.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_model.CanUse())
            DeleteSelected();
    });
    connect(m_reuse, &QCheckBox::toggled, this, [this](bool on) { m_model.SetReuseHardware(on); });

    const DListLayout& stored = m_model.Layout();
    // Wide enough for every column at its stored width where the screen has the room; on a smaller
    // screen the window is fitted to it and the columns narrow into the list.
    m_list->setMinimumWidth(listWidth);
    // The large minimum set above is there just for this measurement, so that sizeHint counts the
    // whole list; the smaller one set next lets the list narrow again. The height is at least 18
    // text lines.
    const QSize wanted = sizeHint().expandedTo(QSize(0, fontMetrics().height() * 18));
    m_list->setMinimumWidth(fontMetrics().averageCharWidth() * kLeastListChars);
    GrShrinkColumnsToFit(*m_list);
    resize(wanted);
    setMinimumSize(size());
    const DWindowPlacement& place = stored.placement;
    // A stored size below the current one is raised to it: with a width of 500 now and 420 stored,
    // the window opens at 500.
    if (place.HasSize())
        setGeometry(place.x, place.y, std::max(place.width, width()), std::max(place.height, height()));
    // A stored direction of 0 counts as 1, so the list gets either 1 or -1.
    m_list->SortByColumn(stored.sortColumn, stored.sortDirection >= 0 ? 1 : -1);
    const bool usable = m_model.CanUse();
    for (QWidget* control : {static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_deleteAll),
                             static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_viewSource),
                             static_cast<QWidget*>(m_reuse)})
        control->setEnabled(usable);
    Refill(0);
}

BreakpointDialog::~BreakpointDialog()
{
    // Undoes the fitting done in the constructor before the widths are read; otherwise columns
    // narrowed for a small screen would be stored that way.
    GrUnfitColumns(*m_list);
    DListLayout& stored = m_model.Layout();
    for (int column = 0; column < DBreakpointDialogModel::kColumnCount; ++column)
        m_model.SetColumnChars(column, m_list->GetColumnChars(column));
    stored.sortColumn = m_list->State().GetSortColumn();
    stored.sortDirection = m_list->State().GetSortDirection(stored.sortColumn);
    const QRect rect = geometry();
    stored.placement = {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Selects the row at position `select`, or the last one if there are fewer: with 3 rows, a request
// for 3 picks row 2. An empty list gets no selection.
void BreakpointDialog::Refill(int select)
{
    m_model.Fill();
    m_list->ClearRows();
    // setChecked would otherwise emit toggled, and its handler would write the value back to the
    // model as if the user had clicked.
    m_reuse->blockSignals(true);
    m_reuse->setVisible(m_model.ReuseHardwareVisible());
    m_reuse->setChecked(m_model.ReuseHardwareChecked());
    m_reuse->blockSignals(false);
    for (const DBreakpointDialogModel::Row& row : m_model.Rows())
        m_list->AddRow(row.tableIndex, std::vector<std::string>(std::begin(row.cells), std::end(row.cells)));
    // Sorting comes before the selection, because `select` is a position in the list as shown.
    m_list->SortByColumn(-1, 0);
    if (m_list->RowCount() > 0) {
        const int row = std::min(select, m_list->RowCount() - 1);
        m_list->setCurrentItem(m_list->topLevelItem(row));
    }
    m_list->setFocus();
}

void BreakpointDialog::DeleteSelected()
{
    // Taken before the rows are rebuilt, so that the selection lands on the row that moves up into
    // the gap. With nothing selected it is -1, and Refill gets 0.
    const int first = m_list->GetNextSelected(-1);
    std::vector<int> indexes;
    // The walk passes from one selected row's table index to the next and ends at a negative
    // value. The model then gets all the indexes in one call.
    for (int64_t data = m_list->GetNextSelectedData(-1); data >= 0; data = m_list->GetNextSelectedData(data))
        indexes.push_back(static_cast<int>(data));
    m_model.Delete(indexes);
    Refill(std::max(first, 0));
}

void BreakpointDialog::DeleteAll()
{
    m_model.DeleteAll();
    Refill(0);
}

void BreakpointDialog::Add()
{
    // The row count is read before the rebuild: with 4 rows, Refill aims at the fifth and falls
    // back to the last. When the model reports false, the list and its selection stay as they are.
    if (m_model.Add())
        Refill(m_list->RowCount());
}

void BreakpointDialog::ViewSource()
{
    // Only the first selected row counts, and -1 means there is none.
    const int row = m_list->GetNextSelected(-1);
    if (!m_model.CanUse() || row < 0)
        return;
    m_model.ViewSource(static_cast<int>(m_list->RowData(row)));
}

// Gives the list keys for deleting and adding. Returning true keeps the list from handling the key
// as well; while the model cannot be used, both keys pass through to it.
bool BreakpointDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && m_model.CanUse()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteSelected();
            return true;
        }
        if (key == Qt::Key_Insert) {
            Add();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// exec blocks until the dialog closes. The dialog's destructor then writes the layout into the
// model, so the model has to outlive this call; the result is true however the dialog was closed.
bool RunBreakpoints(DBreakpointDialogModel& model, DebuggerWindow& window)
{
    BreakpointDialog dialog(model, window, window.Widget());
    dialog.exec();
    return true;
}

// Registered during static initialization, so the window code can open the dialog by its id
// without naming this class.
const bool registered = (debugger_windows::RegisterDialog(DialogId::Breakpoints, &RunBreakpoints), true);

}  // namespace
