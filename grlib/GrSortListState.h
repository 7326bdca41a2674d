#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Clock;
}

class GrSortListState;

// One item of a sortable list as the sort and selection rules see it: its item data (the
// caller's index or key), the text of each column and whether it is selected.
struct GrSortListRow {
    std::int64_t data = 0;
    std::vector<std::string> texts;
    bool selected = false;
};

// A column's comparison: negative, 0 or positive for a before, equal to or after b. A column's
// own function applies the direction itself (it gets the state to read it); the default text
// comparison is multiplied by the sort column's direction.
using GrSortCompare = int (*)(const GrSortListRow& a, const GrSortListRow& b, const GrSortListState& state);

// The sort state and the type-ahead search of a report-style list whose columns sort when their
// header is clicked and which finds an item by typing its first letters. The list widget keeps
// the items and draws the header marks; this class decides.
class GrSortListState {
public:
    static constexpr int kMaxColumns = 32;
    // Keys that come closer together than this extend the type-ahead text.
    static constexpr std::uint64_t kTypeAheadMs = 300;
    // Results of TypeAhead besides an item index.
    static constexpr int kBeep = -1;
    static constexpr int kKeyNotHandled = -2;

    // `clock` gives the key times of the type-ahead search; it must outlive the state.
    explicit GrSortListState(platform::Clock& clock);

    // Sets column `index`'s comparison (null: the default text comparison). False for an index
    // outside 0..31.
    bool SetColumnCompare(int index, GrSortCompare compare);

    // A header click is SortByColumn(column, 0). For column >= 0 it becomes the sort column:
    // direction 1 or -1 sets its direction (a dialog restoring its stored layout); direction 0
    // sorts a column other than the sort column ascending and reverses the sort column. Column -1 keeps the state, so a re-sort after the items changed. Returns true when
    // there is a sort column (then Sort the items), false otherwise. Columns outside 0..31 are
    // refused (false, nothing changed).
    bool SortByColumn(int column, int direction);
    int GetSortColumn() const { return m_sortColumn; }
    // 1 ascending, -1 descending; -1 for a column never sorted and for an index out of range.
    int GetSortDirection(int column) const;

    // The first character of a column's header: '<' ascending or '>' descending on the sort
    // column, a blank elsewhere (the place of the mark).
    char HeaderMark(int column) const;
    // The header text of a column: its mark followed by its title.
    std::string HeaderText(int column, const std::string& title) const;

    // Compares two rows by the sort column (equal when there is none).
    int Compare(const GrSortListRow& a, const GrSortListRow& b) const;
    // Sorts rows by the sort column; rows that compare equal keep their order. Returns false,
    // leaving the rows alone, when there is no sort column.
    bool Sort(std::vector<GrSortListRow>& rows) const;

    // The type-ahead search for one key. `character` is the key's character (0 for a key without
    // one: the type-ahead time is forgotten and kKeyNotHandled returned). `current` is the first
    // selected item (-1 for none), `textOf(item)` the item's text in the sort column (column 0
    // before the first sort). Returns the item to make the only selected one (may be `current`),
    // or kBeep when none matches or nothing was selected.
    int TypeAhead(char character, int current, int itemCount,
                  const std::function<std::string(int item)>& textOf);
    const std::string& TypeAheadText() const { return m_typeAheadText; }
    // The column whose texts type-ahead matches.
    int SearchColumn() const { return m_sortColumn < 0 ? 0 : m_sortColumn; }

    // True when `text`, without leading white space, begins with `prefix` (ASCII case folding).
    static bool MatchesPrefix(const std::string& text, const std::string& prefix);

    // Column widths are stored in characters: a column is as wide as widthChars + 2 zero digits.
    static int ColumnWidthPixels(int widthChars, int zeroWidthPixels);
    static int ColumnChars(int widthPixels, int zeroWidthPixels);

    // Selection walks over the rows' selected flags.
    // The first selected row after `after` (from the start when negative); -1 when none.
    static int NextSelected(const std::vector<GrSortListRow>& rows, int after);
    // The first selected row before `before`, going up (from the last when negative); -1 when none.
    static int PrevSelected(const std::vector<GrSortListRow>& rows, int before);
    // The largest data among the selected rows that is smaller than `below` (no limit when
    // negative); -1 when none. Callers delete selected table entries from the highest down.
    static std::int64_t NextSelectedData(const std::vector<GrSortListRow>& rows, std::int64_t below);

private:
    platform::Clock& m_clock;
    int m_sortColumn = -1;
    std::array<int, kMaxColumns> m_direction;
    std::array<GrSortCompare, kMaxColumns> m_compare{};
    std::string m_typeAheadText;
    std::optional<std::uint64_t> m_lastKeyMs;
};

// The default text comparison: ASCII case folding first, then the bytes, so the order never
// depends on the locale and equal-looking texts still order the same way every time.
int GrCompareListText(const std::string& a, const std::string& b);
