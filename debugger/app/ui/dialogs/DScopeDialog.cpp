// "Set File and Function Scope": the files and functions with their address ranges; OK makes the
// chosen one the current scope.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>

#include <algorithm>
#include <memory>
#include <QPushButton>
#include <QVBoxLayout>

#include "debugger/app/ui/dialogs/DScopeDialog.h"

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DScopeListModel.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrColumnFit.h"
#include "grlib/ui/GrSortListCtrl.h"

namespace {

// Lists the model's rows and, on accept, hands the selected row's data to DScopeListModel. The
// column layout is read from `stored` in the constructor and written back in the destructor, so it
// is kept after Cancel as well as after OK. The connections name QDialog's slots, but accept is
// virtual and so reaches the override here.
class DScopeDialog : public QDialog {
public:
    // Over `model`; without one the dialog makes its own.
    DScopeDialog(DScopeListModel* model, DListLayout& stored, QWidget* parent)
        : QDialog(parent),
          m_owned(model ? nullptr : std::make_unique<DScopeListModel>()),
          m_model(model ? *model : *m_owned),
          m_stored(stored),
          m_list(new GrSortListCtrl(this))
    {
        // Must come before the columns are added, since their widths and the sort order are taken
        // from the loaded values.
        stored.Load();
        setWindowTitle(QObject::tr("Set File and Function Scope"));
        auto* layout = new QVBoxLayout(this);
        auto* scope = new QLabel(QString::fromStdString(m_model.ScopeText()), this);
        // A long scope text wraps rather than widen the window past a small screen.
        scope->setWordWrap(true);
        layout->addWidget(scope);
        layout->addWidget(m_list);
        m_list->setObjectName("scopeList");
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int column = 0; column < DScopeListModel::kColumnCount; ++column) {
            m_list->AddColumn(column, GrLoadString(DScopeListModel::ColumnTitleId(column)),
                              stored.columnChars[static_cast<size_t>(column)],
                              column == DScopeListModel::kAddressRange ? &DScopeListModel::CompareRanges : nullptr);
        }
        // Each row carries its data along, so accept can find the right entry after sorting has
        // moved it.
        for (const GrSortListRow& row : m_model.Rows())
            m_list->AddRow(row.data, row.texts);
        // Sorting comes before the selection below, so the entry selected at the start is the one
        // on top in the sorted order.
        m_list->SortByColumn(stored.sortColumn, stored.sortDirection);
        if (m_list->RowCount() > 0) {
            m_list->setCurrentItem(m_list->topLevelItem(0));
            m_list->topLevelItem(0)->setSelected(true);
        }
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QObject::tr("&Set Scope"), QDialogButtonBox::AcceptRole)->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);
        // Enabled, with its page, by the main window; the text as every dialog's Help button.
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        help->setText(QObject::tr("&Help"));
        help->setEnabled(false);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
        // The widths are added up before the columns are shrunk, so the window is sized for their
        // full width. A sum of 550 gives a width of 590; a sum of 200 gives 240, which is raised
        // to 420.
        int width = 0;
        for (int column = 0; column < DScopeListModel::kColumnCount; ++column)
            width += m_list->columnWidth(column);
        GrShrinkColumnsToFit(*m_list);
        resize(std::max(width + 40, 420), 360);
        m_list->setFocus(Qt::OtherFocusReason);
    }
    // The list is still alive here, as child widgets are deleted only later, in the base
    // destructor. The fitting is undone before the widths are read, so that the shrunken widths
    // are not what gets stored.
    ~DScopeDialog() override
    {
        GrUnfitColumns(*m_list);
        DListLayout& stored = m_stored;
        for (int column = 0; column < DScopeListModel::kColumnCount; ++column)
            stored.columnChars[static_cast<size_t>(column)] = m_list->GetColumnChars(column);
        // A negative sort column is stored as column 0, which keeps it usable as a column index
        // for the direction asked next.
        stored.sortColumn = std::max(0, m_list->State().GetSortColumn());
        stored.sortDirection = m_list->State().GetSortDirection(stored.sortColumn);
    }
    // Set Scope and a double click both end here. With no row selected, as in an empty list, the
    // dialog still closes as accepted but no scope is passed on.
    void accept() override
    {
        const int row = m_list->GetNextSelected(-1);
        if (row >= 0)
            DScopeListModel::Accept(m_list->RowData(row));
        QDialog::accept();
    }
    GrSortListCtrl* List() const { return m_list; }

private:
    // Has to stay declared before m_model: members are initialised in declaration order, and
    // m_model may refer to the object held here.
    std::unique_ptr<DScopeListModel> m_owned;
    DScopeListModel& m_model;
    // Written to in the destructor, so the layout must outlive the dialog.
    DListLayout& m_stored;
    GrSortListCtrl* m_list;
};

// The dialog lives on the stack, so its layout is already written back when the caller gets the
// result.
bool RunScopeDialog(DScopeListModel& model, DebuggerWindow& window)
{
    DScopeDialog dialog(&model, window.Frame().DialogMemory().ScopeList(), window.Widget());
    return dialog.exec() == QDialog::Accepted;
}

const bool registered = (debugger_windows::RegisterDialog(DialogId::Scope, &RunScopeDialog), true);

}  // namespace

// The null model makes the dialog create and own one. The layout is written back only when the
// returned dialog is deleted, by its owner or with its parent widget.
QDialog* CreateScopeDialog(DebuggerWindow& window)
{
    return new DScopeDialog(nullptr, window.Frame().DialogMemory().ScopeList(), window.Widget());
}
