#pragma once
#include <string>
#include <vector>

#include "grlib/GrUtf8.h"

class GrTextLines;

// A cell of a text view: display column and line, both from 0.
struct GrCell {
    int column = -1;
    int line = -1;
    friend bool operator==(const GrCell&, const GrCell&) = default;
};

// Text order: line first, then column.
constexpr bool GrCellBefore(const GrCell& a, const GrCell& b)
{
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// A piece of one line drawn in one colour pair: the display columns from `column` on hold `text`
// (tabs expanded to blanks, switch bytes left out, one character per column); `colorIndex` is the
// pane colour (1 normal, 2 highlight, 3 mixed) that the switch bytes before it chose.
struct GrTextRun {
    int column = 0;
    std::string text;
    int colorIndex = 1;
    bool selected = false;
    // The display columns the run covers.
    int Cells() const { return GrCharCount(text); }
    friend bool operator==(const GrTextRun&, const GrTextRun&) = default;
};

// What a scrolling text view knows about its text: which part of the line store it shows (first
// visible line and column, the number of visible cells), the selection in cells, and whether it
// follows the end of a growing text. The widget measures cells in pixels, paints what LineRuns
// says and hands keys, wheel turns and mouse cells to this class, which decides everything else.
class GrScrollModel {
public:
    // Scroll actions, one per axis: the low byte of a scroll code is the horizontal action, the
    // high byte the vertical one.
    enum Action : unsigned {
        kLineBack = 0,
        kLineForward = 1,
        kPageBack = 2,
        kPageForward = 3,
        kThumbPosition = 4,  // the final thumb position: no action (tracking already moved it)
        kThumbTrack = 5,     // the given position
        kStart = 6,
        kEnd = 7,
        kEndScroll = 8,  // no action
    };
    static constexpr unsigned Code(Action horizontal, Action vertical) { return horizontal | (vertical << 8); }

    enum class Key { PageUp, PageDown, Home, End, Left, Right, Up, Down };

    // A wheel setting that asks for a page per notch.
    static constexpr int kPagePerNotch = -1;

    // `store` is not owned; it must outlive the model or be replaced first.
    explicit GrScrollModel(const GrTextLines* store = nullptr);
    virtual ~GrScrollModel() = default;

    void SetStore(const GrTextLines* store);
    const GrTextLines* Store() const { return m_store; }

    // On at construction: a view that shows the end of its text keeps showing it as lines come.
    void SetFollowEnd(bool follow) { m_followEnd = follow; }
    bool FollowEnd() const { return m_followEnd; }

    // Cells that fit `pixels`, a partial cell counted: (pixels + cell) / cell.
    static int CellsFor(int pixels, int cellPixels);
    static int CellsFor(int pixels, double cellPixels);
    // The client area in cells (at least 1 each way). The extent is read again and a view that
    // showed the end keeps showing it; the selection stays.
    void Resize(int visibleColumns, int visibleLines);
    int VisibleColumns() const { return m_visibleColumns; }
    int VisibleLines() const { return m_visibleLines; }

    // The document changed. `changed` names the store that did, or null for all. A change of
    // another store does nothing and returns false. Otherwise the extent is read again; a view
    // that showed the end (follow end on, at least one line, a scroll to the bottom-left end would
    // not move) scrolls to the new end; a change that names this store collapses the selection to
    // its anchor. Returns true when `changed` named this store.
    bool Update(const GrTextLines* changed);

    // The extent the scroll ranges use: the store's text width and line count at the last Update
    // or Resize.
    int ExtentColumns() const { return m_extentColumns; }
    int ExtentLines() const { return m_extentLines; }
    int FirstColumn() const { return m_firstColumn; }
    int FirstLine() const { return m_firstLine; }
    // The largest first line and column that scrolling allows.
    int MaxFirstLine() const;
    int MaxFirstColumn() const;

    // Applies the action of each axis of `code` (a vertical action of 8 or more is not looked at);
    // `position` is the thumb position of kThumbTrack. The new position is clamped to at most
    // extent - visible cells + 1, then to at least 0. Returns true when it changes; only then, and
    // only with `doScroll`, it is kept.
    // A pane that makes its text as it scrolls (the source pane) supplies its own rules.
    virtual bool Scroll(unsigned code, int position, bool doScroll = true);
    // The view's keys (Ctrl read at the time of the key). False for a key the view does not use,
    // which then goes on to the main window.
    bool KeyPress(Key key, bool ctrl);
    // A key with Alt held scrolls as the same key does from the command bar: the pages, the top and
    // the bottom of the text, a line or a column.
    bool AltKeyPress(Key key);
    static unsigned AltKeyCode(Key key);
    // One turn of the wheel: `delta` in eighths of a degree (120 a notch, positive away from the
    // user), `linesPerNotch` the desktop's setting (kPagePerNotch for a page). False when the
    // setting is 0 (the wheel gets default handling) or nothing moved.
    bool Wheel(int delta, int linesPerNotch);
    // The line count a wheel turn moves the first visible line by (negative: up).
    int WheelLines(int delta, int linesPerNotch) const;

    // The cell under a client point, given the cell size in pixels; never negative.
    GrCell PointToCell(double x, double y, double charWidth, int lineHeight) const;

    // Mouse: a press sets anchor and end to the cell, moving with the button held and the
    // release move the end; a double click selects the identifier that holds the cell.
    virtual void MousePress(const GrCell& cell);
    void MouseMove(const GrCell& cell);
    void MouseRelease(const GrCell& cell) { MouseMove(cell); }
    void DoubleClick(const GrCell& cell);

    const GrCell& Anchor() const { return m_anchor; }
    const GrCell& End() const { return m_end; }
    bool HasSelection() const { return !(m_anchor == m_end); }
    // The earlier and the later of anchor and end in text order.
    GrCell SelectionFirst() const;
    GrCell SelectionLast() const;
    bool IsSelected(int line, int column) const;
    // The end goes to the anchor; true when the selection was not empty.
    bool ClearSelection();
    void SelectAll();
    void SetSelection(const GrCell& anchor, const GrCell& end);

    // The selected text (tabs as blanks, switch bytes dropped, CR LF after every line of a
    // selection over several lines); empty without a selection. What Copy puts on the clipboard.
    std::string SelectedText() const;
    bool CanCopy() const { return HasSelection(); }

    // Searches from the selection (forward: from its end; backward: one column before its anchor;
    // no selection: column 0 of the first visible line) through the following or preceding lines,
    // without wrapping around. A match becomes the selection and is scrolled into view; false,
    // with the selection unchanged, when no line holds `text` (or `text` is empty). Without
    // `matchCase` ASCII letters compare without regard to case.
    virtual bool FindString(const std::string& text, bool forward, bool matchCase);

    // The lines a paint of the clip rows [clipTop, clipTop + clipHeight) in pixels covers:
    // [first, last) as store line indexes, within the store.
    void PaintLines(int clipTop, int clipHeight, int lineHeight, int& first, int& last) const;
    // The runs of line `line` that lie within the display columns [firstColumn, firstColumn +
    // columnCount); a run breaks where the colour or the selection changes. Each line starts in
    // colour 1.
    std::vector<GrTextRun> LineRuns(int line, int firstColumn, int columnCount) const;

protected:
    // The store's size read again into the extent.
    void ReadExtent();
    // Sets the first visible cell as it is, without clamping.
    void SetFirstCell(int firstColumn, int firstLine)
    {
        m_firstColumn = firstColumn;
        m_firstLine = firstLine;
    }

private:
    int ClampFirst(int position, int extent, int visible) const;
    static int Apply(unsigned action, int current, int position, int visible, int extent);
    bool ShowsEnd();
    void ScrollTo(int firstColumn, int firstLine);

    const GrTextLines* m_store = nullptr;
    bool m_followEnd = true;
    int m_visibleColumns = 1;
    int m_visibleLines = 1;
    int m_extentColumns = 0;
    int m_extentLines = 0;
    int m_firstColumn = 0;
    int m_firstLine = 0;
    GrCell m_anchor;
    GrCell m_end;
};
