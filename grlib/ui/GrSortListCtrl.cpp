/*
 * Shows rows as top-level tree items while a GrSortListState decides their order, the type-ahead
 * hits and the walks over the selection. To sort, SortByColumn copies the items into plain rows
 * with Rows, lets the state reorder the copies, and ShowRows then puts the real items into that
 * order. Copies and items are matched by the number given to AddRow, so that number should differ
 * from row to row. Qt's own sorting stays off, as it would compete with this order.
 */
#include "grlib/ui/GrSortListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include "grlib/ui/GrMessageBoxes.h"
#include "platform/Clock.h"

namespace {

// The row's number is stored once, on column 0, and is read from there whichever column is sorted.
constexpr int kDataRole = Qt::UserRole;

}  // namespace

GrSortListCtrl::GrSortListCtrl(QWidget* parent, platform::Clock* clock)
    : QTreeWidget(parent), m_state(clock ? *clock : platform::TheSystemClock())
{
    SetReportStyle();
    header()->setSectionsClickable(true);
    // The mark is the header's own arrow, as in every other list of the desktop.
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Override cursors form a stack, so each one set needs its own restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SortByColumn(column, 0);
        QApplication::restoreOverrideCursor();
    });
}

void GrSortListCtrl::SetReportStyle()
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With Qt's sorting on, a header click would also sort the items by Qt's rules, and added rows
    // would not stay at the end. It also means that setSortIndicator in ShowHeaderMarks only draws
    // the arrow.
    setSortingEnabled(false);
}

// An index outside 0 to kMaxColumns - 1 is ignored. Columns may be added in any order: index 3 in
// an empty list makes four columns, the first three with empty titles until they are added
// themselves. Adding an index again replaces its title, width and compare function.
void GrSortListCtrl::AddColumn(int index, const std::string& title, int widthChars, GrSortCompare compare)
{
    if (index < 0 || index >= GrSortListState::kMaxColumns)
        return;
    if (static_cast<int>(m_titles.size()) <= index) {
        m_titles.resize(static_cast<std::size_t>(index) + 1);
        m_givenChars.resize(static_cast<std::size_t>(index) + 1);
    }
    m_titles[static_cast<std::size_t>(index)] = title;
    m_givenChars[static_cast<std::size_t>(index)] = widthChars;
    m_state.SetColumnCompare(index, compare);
    setColumnCount(static_cast<int>(m_titles.size()));
    ShowHeaderMarks();
    const int zeroWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    setColumnWidth(index, GrSortListState::ColumnWidthPixels(widthChars, zeroWidth));
}

int GrSortListCtrl::GetColumnChars(int column) const
{
    // A stretched last column reports the width it was given: kept as stretched it would grow
    // by the list's spare room at every opening.
    if (header()->stretchLastSection() && column == columnCount() - 1 && column >= 0 &&
        column < static_cast<int>(m_givenChars.size()))
        return m_givenChars[static_cast<std::size_t>(column)];
    return GrSortListState::ColumnChars(columnWidth(column), fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

void GrSortListCtrl::ShowHeaderMarks()
{
    QStringList labels;
    for (const std::string& title : m_titles)
        labels << GrTextToQt(title);
    setHeaderLabels(labels);
    // A negative column means that no column is sorted, and the arrow is hidden.
    const int column = m_state.GetSortColumn();
    header()->setSortIndicatorShown(column >= 0);
    if (column >= 0)
        header()->setSortIndicator(column, m_state.GetSortDirection(column) > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// The tree owns the new item and puts it at the end, also when a column is sorted; sorting again
// is left to the caller. The returned position holds only until the next sort or clear.
int GrSortListCtrl::AddRow(std::int64_t data, const std::vector<std::string>& texts)
{
    auto* item = new QTreeWidgetItem(this);
    for (std::size_t i = 0; i < texts.size(); ++i)
        item->setText(static_cast<int>(i), GrTextToQt(texts[i]));
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(data));
    return indexOfTopLevelItem(item);
}

// Deletes the items but keeps the columns, their titles and the sort state.
void GrSortListCtrl::ClearRows()
{
    clear();
}

std::string GrSortListCtrl::RowText(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? GrTextFromQt(item->text(column)) : std::string();
}

// A position without a row gives -1, which looks the same as a row whose own number is -1.
std::int64_t GrSortListCtrl::RowData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kDataRole).toLongLong() : -1;
}

std::vector<GrSortListRow> GrSortListCtrl::Rows() const
{
    std::vector<GrSortListRow> rows;
    const int count = topLevelItemCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = topLevelItem(i);
        GrSortListRow row;
        row.data = item->data(0, kDataRole).toLongLong();
        for (int column = 0; column < columnCount(); ++column)
            row.texts.push_back(GrTextFromQt(item->text(column)));
        // Has to be read while the item is in the tree: taking it out in ShowRows drops its
        // selection, which is then restored from this copy.
        row.selected = item->isSelected();
        rows.push_back(std::move(row));
    }
    return rows;
}

// `rows` must hold the same rows as the list, in a new order. The last loop pairs ordered[i] with
// rows[i], and an item that no row names would not be put back.
void GrSortListCtrl::ShowRows(const std::vector<GrSortListRow>& rows)
{
    // Items are moved, not rebuilt, so that their data and any decoration stay with them.
    std::vector<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.push_back(takeTopLevelItem(0));
    std::vector<bool> used(items.size(), false);
    QList<QTreeWidgetItem*> ordered;
    for (const GrSortListRow& row : rows) {
        // With items 7, 9, 4 and rows 4, 7, 9, the first row finds items[2], the next items[0],
        // then items[1]. `used` lets two rows with the same number take two different items. The
        // search is linear for each row, so the cost grows with the square of the row count.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (used[i] || items[i]->data(0, kDataRole).toLongLong() != row.data)
                continue;
            used[i] = true;
            ordered << items[i];
            break;
        }
    }
    addTopLevelItems(ordered);
    QTreeWidgetItem* lastSelected = nullptr;
    for (int i = 0; i < ordered.size(); ++i) {
        // Works only now that the items are back, since an item outside a tree cannot be selected.
        ordered[i]->setSelected(rows[static_cast<std::size_t>(i)].selected);
        if (rows[static_cast<std::size_t>(i)].selected)
            lastSelected = ordered[i];
    }
    if (lastSelected)
        scrollToItem(lastSelected);
}

bool GrSortListCtrl::SortByColumn(int column, int direction)
{
    // The state changes first, because both the header arrow and the sort below read the column
    // and direction from it. When it refuses, the list stays as it was.
    if (!m_state.SortByColumn(column, direction))
        return false;
    ShowHeaderMarks();
    std::vector<GrSortListRow> rows = Rows();
    m_state.Sort(rows);
    ShowRows(rows);
    return true;
}

int GrSortListCtrl::GetNextSelected(int after) const
{
    // Each of these walks copies all rows and their texts first, so stepping through a large
    // selection one call at a time is costly.
    return GrSortListState::NextSelected(Rows(), after);
}

int GrSortListCtrl::GetPrevSelected(int before) const
{
    return GrSortListState::PrevSelected(Rows(), before);
}

std::int64_t GrSortListCtrl::GetNextSelectedData(std::int64_t below) const
{
    return GrSortListState::NextSelectedData(Rows(), below);
}

void GrSortListCtrl::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // One printable ASCII character, 0x20 to 0x7E, without Ctrl or Alt; Shift is allowed. Any
    // other key is passed to TypeAhead as 0, so the state still sees it and can decline it.
    const bool isCharacter = text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() < 0x7F &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const char character = isCharacter ? static_cast<char>(text.at(0).unicode()) : 0;
    const int current = GetNextSelected(-1);
    const int column = m_state.SearchColumn();
    const int found = m_state.TypeAhead(character, current, RowCount(),
                                        [this, column](int item) { return RowText(item, column); });
    // Declined keys, such as those that move the selection, get the tree's usual handling.
    if (found == GrSortListState::kKeyNotHandled) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    if (found == GrSortListState::kBeep) {
        QApplication::beep();
        return;
    }
    QTreeWidgetItem* item = topLevelItem(found);
    clearSelection();
    item->setSelected(true);
    // NoUpdate moves the current item without touching the selection just made, so the arrow keys
    // continue from the row that was found.
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    scrollToItem(item);
}
