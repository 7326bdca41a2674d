#pragma once
#include <QTreeWidget>

#include <string>
#include <vector>

#include "grlib/GrSortListState.h"

namespace platform {
class Clock;
}

// A report-style list whose columns sort when their header is clicked (a second click reverses
// the order; the header's arrow shows the column and its direction), and which finds an item by typing
// its first letters. The rules are GrSortListState's; this control keeps the rows and draws them.
class GrSortListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit GrSortListCtrl(QWidget* parent = nullptr, platform::Clock* clock = nullptr);

    // Full-row selection of several rows, no tree decoration.
    void SetReportStyle();
    // A column at `index` titled `title`, as wide as
    // widthChars + 2 zero digits; `compare` null sorts by text.
    void AddColumn(int index, const std::string& title, int widthChars, GrSortCompare compare = nullptr);
    // The width of a column in characters, as the list dialogs store it.
    int GetColumnChars(int column) const;

    // Adds a row with its item data and the text of each column; returns its position.
    int AddRow(std::int64_t data, const std::vector<std::string>& texts);
    void ClearRows();
    int RowCount() const { return topLevelItemCount(); }
    std::string RowText(int row, int column) const;
    std::int64_t RowData(int row) const;

    // Sorts as GrSortListState::SortByColumn does and shows the header marks; column -1 sorts
    // again after the rows changed. Keeps the selection and shows the last selected row.
    bool SortByColumn(int column, int direction);
    const GrSortListState& State() const { return m_state; }

    // Selection walks over the rows in their shown order.
    int GetNextSelected(int after) const;
    int GetPrevSelected(int before) const;
    std::int64_t GetNextSelectedData(std::int64_t below) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<GrSortListRow> Rows() const;
    void ShowRows(const std::vector<GrSortListRow>& rows);
    void ShowHeaderMarks();

    GrSortListState m_state;
    std::vector<std::string> m_titles;
    // The width each column was given, in characters: the last column stretches over the rest of
    // the list, and its stretched width is not what it was given.
    std::vector<int> m_givenChars;
};
