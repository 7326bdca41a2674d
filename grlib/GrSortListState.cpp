/*
 * Orders the rows of a column list and finds the item that typed letters name, while the rows stay
 * with the caller. SortByColumn records the sort column and its direction; Sort then orders the
 * rows through Compare, and the header functions read the same two values for the mark. A click
 * therefore takes two calls: SortByColumn and, when it returns true, Sort. TypeAhead keeps its own
 * text and last key time and does not look at the sort column, so `textOf` has to supply that
 * column's text.
 */
#include "grlib/GrSortListState.h"

#include <algorithm>

#include "grlib/GrAscii.h"
#include "platform/Clock.h"

namespace {

bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const std::string& TextOf(const GrSortListRow& row, int column)
{
    static const std::string kEmpty;
    if (column < 0 || column >= static_cast<int>(row.texts.size()))
        return kEmpty;
    return row.texts[static_cast<std::size_t>(column)];
}

}  // namespace

// "ab" and "AB" fold to the same text, so the bytes decide: 'A' (65) is below 'a' (97) and "AB"
// comes first.
int GrCompareListText(const std::string& a, const std::string& b)
{
    if (const int folded = GrCompareNoCase(a, b); folded != 0)
        return folded;
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

GrSortListState::GrSortListState(platform::Clock& clock)
    : m_clock(clock)
{
    m_direction.fill(-1);
}

bool GrSortListState::SetColumnCompare(int index, GrSortCompare compare)
{
    if (index < 0 || index >= kMaxColumns)
        return false;
    m_compare[static_cast<std::size_t>(index)] = compare;
    return true;
}

// Clicks on columns 2, 2, 0 and 2 give column 2 direction 1, then -1, then column 0 gets 1, and
// column 2 starts again at 1 although -1 was stored.
bool GrSortListState::SortByColumn(int column, int direction)
{
    if (column >= kMaxColumns || column < -1)
        return false;
    if (column >= 0) {
        int& stored = m_direction[static_cast<std::size_t>(column)];
        if (direction != 0)
            stored = direction > 0 ? 1 : -1;  // a restored layout keeps its stored direction
        else if (column != m_sortColumn)
            stored = 1;  // a click on another column starts ascending
        else
            stored = -stored;
        m_sortColumn = column;
    }
    return m_sortColumn >= 0;
}

int GrSortListState::GetSortDirection(int column) const
{
    if (column < 0 || column >= kMaxColumns)
        return -1;
    return m_direction[static_cast<std::size_t>(column)];
}

char GrSortListState::HeaderMark(int column) const
{
    if (column < 0 || column != m_sortColumn)
        return ' ';
    return GetSortDirection(column) > 0 ? '<' : '>';
}

std::string GrSortListState::HeaderText(int column, const std::string& title) const
{
    return HeaderMark(column) + title;
}

int GrSortListState::Compare(const GrSortListRow& a, const GrSortListRow& b) const
{
    if (m_sortColumn < 0)
        return 0;
    const std::size_t column = static_cast<std::size_t>(m_sortColumn);
    if (GrSortCompare compare = m_compare[column])
        return compare(a, b, *this);
    return GrCompareListText(TextOf(a, m_sortColumn), TextOf(b, m_sortColumn)) * m_direction[column];
}

bool GrSortListState::Sort(std::vector<GrSortListRow>& rows) const
{
    if (m_sortColumn < 0)
        return false;
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const GrSortListRow& a, const GrSortListRow& b) { return Compare(a, b) < 0; });
    return true;
}

bool GrSortListState::MatchesPrefix(const std::string& text, const std::string& prefix)
{
    std::size_t start = 0;
    while (start < text.size() && IsWhite(text[start]))
        ++start;
    return GrStartsWithNoCase(std::string_view(text).substr(start), prefix);
}

int GrSortListState::TypeAhead(char character, int current, int itemCount,
                               const std::function<std::string(int item)>& textOf)
{
    if (character == 0) {
        m_lastKeyMs.reset();
        return kKeyNotHandled;
    }
    const std::uint64_t nowMs = m_clock.TickMs();
    // The gap runs from the previous key, not the first one: keys at 1000, 1250 and 1500 ms build
    // one text of three characters, while a gap of 300 starts a new text.
    const bool continues = m_lastKeyMs && nowMs - *m_lastKeyMs < kTypeAheadMs;
    m_lastKeyMs = nowMs;
    if (!continues) {
        // A new text is not tried on the current item, so the same letter typed at a slow pace
        // steps through the items that begin with it.
        m_typeAheadText.assign(1, character);
    } else {
        m_typeAheadText += character;
        // The longer text still fits the selected item: stay on it.
        if (current >= 0 && current < itemCount && MatchesPrefix(textOf(current), m_typeAheadText))
            return current;
    }
    if (current < 0 || current >= itemCount)
        return kBeep;
    // From the item below the current one, wrapping at the end, up to (not including) itself.
    for (int step = 1; step < itemCount; ++step) {
        // With current 3 of 5 items the order is 4, 0, 1, 2.
        const int item = (current + step) % itemCount;
        if (MatchesPrefix(textOf(item), m_typeAheadText))
            return item;
    }
    return kBeep;
}

int GrSortListState::ColumnWidthPixels(int widthChars, int zeroWidthPixels)
{
    return (widthChars + 2) * zeroWidthPixels;
}

int GrSortListState::ColumnChars(int widthPixels, int zeroWidthPixels)
{
    if (zeroWidthPixels <= 0)
        return 0;
    // Undoes ColumnWidthPixels: 10 characters at 8 pixels are 96 pixels, and 96 / 8 - 2 is 10
    // again. A width under two digits comes out negative.
    return widthPixels / zeroWidthPixels - 2;
}

int GrSortListState::NextSelected(const std::vector<GrSortListRow>& rows, int after)
{
    const int count = static_cast<int>(rows.size());
    for (int i = after < 0 ? 0 : after + 1; i < count; ++i)
        if (rows[static_cast<std::size_t>(i)].selected)
            return i;
    return -1;
}

int GrSortListState::PrevSelected(const std::vector<GrSortListRow>& rows, int before)
{
    const int count = static_cast<int>(rows.size());
    for (int i = (before < 0 || before > count) ? count - 1 : before - 1; i >= 0; --i)
        if (rows[static_cast<std::size_t>(i)].selected)
            return i;
    return -1;
}

// Passing each result back as `below` walks selected data 5, 9 and 2 as 9, 5, 2 and then -1. Stop
// there, since a negative `below` starts again at the top.
std::int64_t GrSortListState::NextSelectedData(const std::vector<GrSortListRow>& rows, std::int64_t below)
{
    std::int64_t best = -1;
    for (const GrSortListRow& row : rows) {
        if (!row.selected || (below >= 0 && row.data >= below))
            continue;
        if (best < 0 || row.data > best)
            best = row.data;
    }
    return best;
}
