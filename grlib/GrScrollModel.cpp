/*
 * Holds the scroll position and selection of a text view, in character cells and without drawing
 * anything. Keys, the wheel and scroll codes end in Scroll, which computes a new first column and
 * line through Apply and limits both with ClampFirst. The limits come from extents copied out of
 * the store by ReadExtent, so a changed store has no effect on them until Update or Resize runs.
 * The selection is an anchor and a moving end in either order; SelectionFirst and SelectionLast
 * sort them for painting and copying. PaintLines and LineRuns tell the painter which lines to draw
 * and how to split them into runs.
 */
#include "grlib/GrScrollModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "grlib/GrAscii.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrTextLines.h"

namespace {

// Keys of the view. Columns: key, vertical action without and with Ctrl, horizontal action
// without and with Ctrl, then both actions with Alt; kEndScroll leaves an axis alone. With Alt a key
// scrolls as it does from the command bar, so Alt+End shows the last lines wherever the keys are.
struct KeyRow {
    GrScrollModel::Key key;
    GrScrollModel::Action vertical;
    GrScrollModel::Action verticalCtrl;
    GrScrollModel::Action horizontal;
    GrScrollModel::Action horizontalCtrl;
    GrScrollModel::Action verticalAlt;
    GrScrollModel::Action horizontalAlt;
};
using A = GrScrollModel::Action;
using K = GrScrollModel::Key;
// Ctrl+End takes the last lines and also returns to column 0, while plain End only moves to the
// right end of the text. A key may have just one row, as the lookups stop at the first match.
constexpr KeyRow kKeyRows[] = {
    {K::PageUp, A::kPageBack, A::kPageBack, A::kEndScroll, A::kEndScroll, A::kPageBack, A::kEndScroll},
    {K::PageDown, A::kPageForward, A::kPageForward, A::kEndScroll, A::kEndScroll, A::kPageForward, A::kEndScroll},
    {K::Home, A::kEndScroll, A::kStart, A::kStart, A::kStart, A::kStart, A::kEndScroll},
    {K::End, A::kEndScroll, A::kEnd, A::kEnd, A::kStart, A::kEnd, A::kEndScroll},
    {K::Left, A::kEndScroll, A::kEndScroll, A::kLineBack, A::kPageBack, A::kEndScroll, A::kLineBack},
    {K::Right, A::kEndScroll, A::kEndScroll, A::kLineForward, A::kPageForward, A::kEndScroll, A::kLineForward},
    {K::Up, A::kLineBack, A::kLineBack, A::kEndScroll, A::kEndScroll, A::kLineBack, A::kEndScroll},
    {K::Down, A::kLineForward, A::kLineForward, A::kEndScroll, A::kEndScroll, A::kLineForward, A::kEndScroll},
};

bool MatchesAt(const std::string& text, std::size_t at, const std::string& wanted, bool matchCase)
{
    // Keeps text[at + i] in range; a match may not run past the end of the line.
    if (at + wanted.size() > text.size())
        return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const char a = text[at + i];
        const char b = wanted[i];
        if (matchCase ? a != b : GrAsciiLower(a) != GrAsciiLower(b))
            return false;
    }
    return true;
}

// a x b / c rounded half away from zero, as the platform's multiply-divide rounds.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    // Integer division cuts toward zero, so half the divisor is added in the direction of the
    // sign: 60 / 120 gives (60 + 60) / 120 = 1 and -60 / 120 gives -1.
    const long long half = c / 2;
    const long long rounded = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(rounded);
}

}  // namespace

GrScrollModel::GrScrollModel(const GrTextLines* store) : m_store(store)
{
    ReadExtent();
}

void GrScrollModel::SetStore(const GrTextLines* store)
{
    m_store = store;
    // Position and selection belong to the old text and would point at unrelated cells in the new
    // one.
    m_firstColumn = 0;
    m_firstLine = 0;
    m_anchor = GrCell();
    m_end = GrCell();
    ReadExtent();
}

int GrScrollModel::CellsFor(int pixels, int cellPixels)
{
    if (cellPixels <= 0)
        return 1;
    // Counts one cell more than fit whole: 100 pixels at 16 give 116 / 16 = 7, six whole cells and
    // a partial one. ClampFirst, the page steps and FindString all take that extra cell into
    // account.
    return std::max(1, (pixels + cellPixels) / cellPixels);
}

int GrScrollModel::CellsFor(int pixels, double cellPixels)
{
    if (cellPixels <= 0)
        return 1;
    return std::max(1, static_cast<int>(std::floor((pixels + cellPixels) / cellPixels)));
}

void GrScrollModel::ReadExtent()
{
    // The widest line, not the store's wrap width: a view scrolled to the right end still shows the
    // end of its longest line rather than empty columns.
    m_extentColumns = m_store ? m_store->WidestLine() : 0;
    m_extentLines = m_store ? m_store->GetLineCount() : 0;
}

bool GrScrollModel::ShowsEnd()
{
    // A trial run of the jump to the end: if it would not move the view, the end is already
    // showing. It measures against the extents of the last ReadExtent, so callers ask before they
    // refresh them. As the jump also goes to column 0, a view scrolled to the right does not
    // follow the end.
    return m_followEnd && m_store && m_store->GetLineCount() > 0 &&
           !Scroll(Code(kStart, kEnd), 0, false);
}

void GrScrollModel::Resize(int visibleColumns, int visibleLines)
{
    // Asked before the window size and extents change; afterwards the old position would no longer
    // count as the end.
    const bool showedEnd = ShowsEnd();
    m_visibleColumns = std::max(1, visibleColumns);
    m_visibleLines = std::max(1, visibleLines);
    ReadExtent();
    if (showedEnd)
        Scroll(Code(kStart, kEnd), 0);
    else
        ScrollTo(m_firstColumn, m_firstLine);  // a larger window may leave room past the end
}

bool GrScrollModel::Update(const GrTextLines* changed)
{
    // A notice about another store is ignored. Null means a plain refresh, which keeps the
    // selection unless the store is empty, and returns false.
    if (changed && changed != m_store)
        return false;
    // With 100 lines, 7 visible and the first line at 94, the end is showing. After ten more lines
    // the view moves to 104; asked after ReadExtent, the answer would be no and the view would
    // stay behind.
    const bool showedEnd = ShowsEnd();
    ReadExtent();
    if (showedEnd)
        Scroll(Code(kStart, kEnd), 0);
    else
        ScrollTo(m_firstColumn, m_firstLine);  // the store may have shrunk
    // The selected cells may hold other text now, so the selection collapses onto its anchor.
    if (changed)
        m_end = m_anchor;
    // An emptied store holds nothing to select or copy.
    if (m_extentLines == 0)
        m_anchor = m_end = GrCell();
    return changed != nullptr;
}

int GrScrollModel::ClampFirst(int position, int extent, int visible) const
{
    return std::max(0, std::min(position, extent - visible + 1));
}

int GrScrollModel::MaxFirstLine() const
{
    // Asks for a position far past the end, so the clamp returns the limit itself.
    return ClampFirst(INT_MAX / 2, m_extentLines, m_visibleLines);
}

int GrScrollModel::MaxFirstColumn() const
{
    return ClampFirst(INT_MAX / 2, m_extentColumns, m_visibleColumns);
}

int GrScrollModel::Apply(unsigned action, int current, int position, int visible, int extent)
{
    switch (action) {
    case kLineBack:
        return current - 1;
    case kLineForward:
        return current + 1;
    case kPageBack:
        // A page is the count of whole rows, visible - 1, so the partly shown row comes up whole
        // at the top after a page forward.
        return current + 1 - visible;
    case kPageForward:
        return current + visible - 1;
    case kThumbTrack:
        return position;
    case kStart:
        return 0;
    case kEnd:
        // Past the last valid position on purpose; Scroll clamps it.
        return extent;
    default:
        return current;
    }
}

bool GrScrollModel::Scroll(unsigned code, int position, bool doScroll)
{
    // The low byte holds the horizontal action and the next byte the vertical one. Both axes share
    // `position`, so a caller that tracks one axis should give the other kEndScroll.
    const unsigned horizontal = code & 0xFF;
    const unsigned vertical = (code >> 8) & 0xFF;
    int column = Apply(horizontal, m_firstColumn, position, m_visibleColumns, m_extentColumns);
    int line = m_firstLine;
    if (vertical < kEndScroll)
        line = Apply(vertical, m_firstLine, position, m_visibleLines, m_extentLines);
    column = ClampFirst(column, m_extentColumns, m_visibleColumns);
    line = ClampFirst(line, m_extentLines, m_visibleLines);
    // The result tells whether the view moves, or would move when doScroll is false.
    if (column == m_firstColumn && line == m_firstLine)
        return false;
    if (doScroll) {
        m_firstColumn = column;
        m_firstLine = line;
    }
    return true;
}

void GrScrollModel::ScrollTo(int firstColumn, int firstLine)
{
    m_firstColumn = ClampFirst(firstColumn, m_extentColumns, m_visibleColumns);
    m_firstLine = ClampFirst(firstLine, m_extentLines, m_visibleLines);
}

bool GrScrollModel::KeyPress(Key key, bool ctrl)
{
    for (const KeyRow& row : kKeyRows) {
        if (row.key != key)
            continue;
        // The result of Scroll is dropped: a key in the table counts as handled even when the view
        // is already at its limit.
        Scroll(Code(ctrl ? row.horizontalCtrl : row.horizontal, ctrl ? row.verticalCtrl : row.vertical), 0);
        return true;
    }
    return false;
}

unsigned GrScrollModel::AltKeyCode(Key key)
{
    for (const KeyRow& row : kKeyRows) {
        if (row.key == key)
            return Code(row.horizontalAlt, row.verticalAlt);
    }
    // A code that moves neither axis, so passing it to Scroll for an unlisted key is harmless.
    return Code(kEndScroll, kEndScroll);
}

bool GrScrollModel::AltKeyPress(Key key)
{
    Scroll(AltKeyCode(key), 0);
    return true;
}

int GrScrollModel::WheelLines(int delta, int linesPerNotch) const
{
    // Tested before the multiplication because kPagePerNotch is a marker, not a line count.
    if (linesPerNotch == kPagePerNotch)
        return delta > 0 ? -m_visibleLines : (delta < 0 ? m_visibleLines : 0);
    // A positive delta moves toward the start: one notch of 120 at 3 lines gives -3, and a delta
    // of 40 gives -1.
    const int count = -MulDiv(delta, linesPerNotch, 120);
    return std::clamp(count, -m_visibleLines, m_visibleLines);
}

bool GrScrollModel::Wheel(int delta, int linesPerNotch)
{
    if (linesPerNotch == 0)
        return false;
    // Sent as a thumb position, so the target gets the same clamping as any other scroll.
    return Scroll(Code(kEndScroll, kThumbTrack), m_firstLine + WheelLines(delta, linesPerNotch));
}

GrCell GrScrollModel::PointToCell(double x, double y, double charWidth, int lineHeight) const
{
    GrCell cell;
    // floor, not a cast alone: x = -3 with 8-pixel characters must give column -1, left of the
    // window, where a cast would give 0.
    const int column = charWidth > 0 ? static_cast<int>(std::floor(x / charWidth)) : 0;
    const int line = lineHeight > 0 ? static_cast<int>(std::floor(static_cast<double>(y) / lineHeight)) : 0;
    // A drag may leave the window; the cell stays within the text's first line and column.
    cell.column = std::max(0, column + m_firstColumn);
    cell.line = std::max(0, line + m_firstLine);
    return cell;
}

void GrScrollModel::MousePress(const GrCell& cell)
{
    // Anchor and end start out equal; MouseMove then moves only the end, so the selection grows
    // from the pressed cell in either direction.
    m_anchor = cell;
    m_end = cell;
}

void GrScrollModel::MouseMove(const GrCell& cell)
{
    m_end = cell;
}

void GrScrollModel::DoubleClick(const GrCell& cell)
{
    m_end = cell;
    if (!m_store)
        return;
    int column = cell.column;
    int endColumn = column;
    // Both columns start at the clicked cell and are replaced by the bounds of the word, the end
    // being the column after it.
    m_store->GetWordAt(cell.line, column, endColumn);
    m_anchor = {column, cell.line};
    m_end = {endColumn, cell.line};
}

GrCell GrScrollModel::SelectionFirst() const
{
    return GrCellBefore(m_end, m_anchor) ? m_end : m_anchor;
}

GrCell GrScrollModel::SelectionLast() const
{
    return GrCellBefore(m_end, m_anchor) ? m_anchor : m_end;
}

bool GrScrollModel::IsSelected(int line, int column) const
{
    if (!HasSelection())
        return false;
    const GrCell cell{column, line};
    // The first cell is included and the last is not: an anchor at column 5 and an end at column 2
    // of one line select columns 2, 3 and 4.
    return !GrCellBefore(cell, SelectionFirst()) && GrCellBefore(cell, SelectionLast());
}

bool GrScrollModel::ClearSelection()
{
    if (!HasSelection())
        return false;
    m_end = m_anchor;
    return true;
}

void GrScrollModel::SelectAll()
{
    m_anchor = {0, 0};
    // The end lies on the line after the last one, so the last line is selected in full;
    // SelectedText pulls it back for the copy.
    m_end = {m_store ? m_store->TextWidth() : 0, m_store ? m_store->GetLineCount() : 0};
}

void GrScrollModel::SetSelection(const GrCell& anchor, const GrCell& end)
{
    m_anchor = anchor;
    m_end = end;
}

std::string GrScrollModel::SelectedText() const
{
    std::string text;
    if (!m_store || !HasSelection())
        return text;
    const GrCell first = SelectionFirst();
    GrCell last = SelectionLast();
    // Select All ends below the last line: the copy ends with the last line, not an empty one
    // after it.
    if (last.line >= m_store->GetLineCount() && m_store->GetLineCount() > 0 && first.line < last.line) {
        last.line = m_store->GetLineCount() - 1;
        // The old end column belonged to the line below, so the last line is taken to its end
        // instead.
        last.column = INT_MAX;
    }
    m_store->GetRangeText(text, first.line, first.column, last.line, last.column);
    return text;
}

bool GrScrollModel::FindString(const std::string& text, bool forward, bool matchCase)
{
    if (!m_store || text.empty())
        return false;
    int line = m_firstLine;
    int column = 0;
    if (HasSelection()) {
        // A repeated search continues from the last hit. Forward it starts after the hit, backward
        // one column before its start, so the same hit is not found again. Without a selection it
        // starts at column 0 of the top visible line.
        line = forward ? m_end.line : m_anchor.line;
        column = forward ? m_end.column : m_anchor.column - 1;
    }
    const int lineCount = m_store->GetLineCount();
    const int step = forward ? 1 : -1;
    const int textCells = GrCharCount(text);
    for (bool firstLine = true; line >= 0 && line < lineCount; line += step, firstLine = false) {
        std::string display;
        m_store->GetRangeText(display, line, 0, line, INT_MAX);
        // Columns count characters: `starts` holds the byte offset of each.
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < display.size(); at += static_cast<std::size_t>(GrDecodeChar(display, at).byteCount))
            starts.push_back(at);
        // The last column where the text still fits: 10 characters and a text of 3 give 7. Shorter
        // lines are skipped.
        const int lastStart = static_cast<int>(starts.size()) - textCells;
        if (lastStart < 0)
            continue;
        // The starting column applies only to the first line searched; later lines are searched
        // whole, from the end that the direction requires.
        const int from = firstLine ? column : (forward ? 0 : lastStart);
        int at = forward ? std::max(0, from) : std::min(from, lastStart);
        for (; at >= 0 && at <= lastStart; at += step) {
            if (MatchesAt(display, starts[static_cast<std::size_t>(at)], text, matchCase))
                break;
        }
        // The loop ran off the line without a hit. This also covers a backward search from column
        // 0, which starts at -1 and goes straight to the line above.
        if (at < 0 || at > lastStart)
            continue;
        m_anchor = {at, line};
        m_end = {at + textCells, line};
        int firstVisibleLine = m_firstLine;
        int firstVisibleColumn = m_firstColumn;
        if (line < m_firstLine || line + 1 >= m_firstLine + m_visibleLines)
            firstVisibleLine = line;
        if (at < m_firstColumn || at + 1 >= m_firstColumn + m_visibleColumns)
            firstVisibleColumn = at;
        ScrollTo(firstVisibleColumn, firstVisibleLine);
        return true;
    }
    return false;
}

void GrScrollModel::PaintLines(int clipTop, int clipHeight, int lineHeight, int& first, int& last) const
{
    const int height = std::max(1, lineHeight);
    const int lineCount = m_store ? m_store->GetLineCount() : 0;
    first = std::max(0, clipTop / height + m_firstLine);
    // `last` is one past the final line to draw and never exceeds the line count.
    last = std::min(lineCount, first + clipHeight / height + 1);
    // A clip area wholly below the text gives an empty range rather than a reversed one.
    if (last < first)
        last = first;
}

std::vector<GrTextRun> GrScrollModel::LineRuns(int line, int firstColumn, int columnCount) const
{
    std::vector<GrTextRun> runs;
    if (!m_store || line < 0 || line >= m_store->GetLineCount())
        return runs;
    const int endColumn = firstColumn + std::max(0, columnCount);
    const bool anySelection = HasSelection();
    int runEnd = 0;  // the column after the last run
    m_store->ForEachCell(m_store->LineAt(line), [&](int column, std::string_view bytes, int color) {
        if (column >= endColumn)
            return false;  // nothing more to draw in the window
        if (column < firstColumn)
            return true;
        const bool selected = anySelection && IsSelected(line, column);
        // A run ends where the color or selection state changes or a column is missing. Six cells
        // of one color with columns 2 and 3 selected give runs at columns 0, 2 and 4.
        if (runs.empty() || runs.back().colorIndex != color || runs.back().selected != selected || runEnd != column)
            runs.push_back({column, std::string(), color, selected});
        // A cell may add several bytes but takes one column, so runEnd counts cells and not the
        // length of the text.
        runs.back().text += bytes;
        runEnd = column + 1;
        return true;
    });
    return runs;
}
