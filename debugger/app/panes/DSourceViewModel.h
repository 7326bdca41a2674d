#pragma once
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"
#include "debugger/core/TypedValue.h"
#include "grlib/GrScrollModel.h"

class DPaneContext;
class DSourceLines;

// What the source pane knows, without a window: which part of the source-line store it shows, how
// it scrolls (the store is disassembled as the pane moves), where it puts the program-counter and
// breakpoint markers, and what the line-oriented actions of its context menu do. The widget
// measures cells, paints the store and these markers, and hands keys, wheel, scroll bars, clicks
// and the context menu to this model. Commands position the pane through it headless as well.
class DSourceViewModel : public GrScrollModel {
public:
    // Once a thumb drag has made more lines than this, the rest of the drag leaves the pane alone
    // (a drag to the end of a long disassembly would otherwise disassemble the whole memory).
    static constexpr int kThumbDragLineLimit = 200;
    // The pane's size before a window measures it (and what a frame without windows shows).
    static constexpr int kDefaultVisibleLines = 25;
    static constexpr int kDefaultVisibleColumns = 80;

    // Shows `lines`, the document's source store.
    DSourceViewModel(DPaneContext& context, DSourceLines& lines);

    DSourceLines& Lines() const;
    int GetPreferredMode() const;
    int GetMode() const;
    // The store's mode change around the top line; the pane goes to the line it gives (column 0).
    // The store's result: the line, or a negative error (the position then stays).
    int SetPreferredMode(int mode);
    int SwitchMode(int mode);
    // The file from its first line; 0 or the store's error.
    int ShowFile(int file);
    // The store line that shows source line `lineNumber` goes to the top; -132 in disassembly only
    // or when the file has no such line (the position stays).
    int GotoLine(int lineNumber);
    // Brings the code at the address into view: a line already in the window only repaints, else
    // the line goes to the top. 0 or the store's error (the position then stays).
    int ShowAddress(const MappedAddress& address);
    // The store line that shows the address: its own line, or in source only the line record's
    // line of the shown file; -1 when the store shows neither.
    int LineOfAddress(const MappedAddress& address) const;
    // The caret (an empty selection) goes to the start of the line that shows the address, when
    // the store shows it: a stop puts it on the program counter's line, where the marker is.
    void PlaceCaretAt(const MappedAddress& address);
    // The current line, which the status bar names: the line of the stop, of SOURCE, of a load or
    // Goto Line, or where the user clicked, whichever came last; else the top line.
    int CurrentLine() const;
    // A click also makes the clicked line the current one.
    void MousePress(const GrCell& cell) override;
    // So does the line Find selects.
    bool FindString(const std::string& text, bool forward, bool matchCase) override;
    // Removes the breakpoint at the address, or sets one; a refusal (interface not usable, table
    // full, ...) is shown in an error box. The result code.
    int ToggleBreakpoint(const MappedAddress& address);

    // The scroll codes of GrScrollModel, with the store disassembled into the lines that come into
    // view (see the .cpp). A vertical code other than thumb track ends a thumb drag's count.
    bool Scroll(unsigned code, int position, bool doScroll = true) override;
    // The end of a thumb drag (the bar was released): the next drag counts from 0.
    void EndThumbDrag() { m_thumbLines = 0; }
    int ThumbDragLines() const { return m_thumbLines; }
    // After a resize: the store fills the window; true when lines were added.
    bool FillWindow();
    // Top line `line`, column 0, as the commands position the pane.
    void ScrollToLine(int line);

    // The markers of the visible lines: the store lines of breakpoints (table order) and of the
    // program counter. A PC with no line of its own is marked beside the source line of the shown
    // file whose code holds it (SourceLineHolding), drawn shifted by one marker width.
    struct Markers {
        std::vector<int> breakpointLines;
        int pcLine = -1;
        bool pcShifted = false;
    };
    Markers VisibleMarkers() const;
    // The display column where markers start: right after the address column, moving with
    // horizontal scrolling, never left of the window.
    int MarkerColumn() const;
    // The store line of the shown file's source line whose code holds the address: the line record
    // at the address, or the nearest one below it when both lie in the same function; -1 when none.
    int SourceLineHolding(const MappedAddress& address) const;

    // The context menu: the cell it was opened over. Client co-ordinates below 0 (a menu opened
    // from the keyboard) count as 0, so such a menu refers to the first visible line.
    void SetContextPoint(double x, double y, double charWidth, int lineHeight);
    const GrCell& ContextCell() const { return m_contextCell; }
    struct ContextMenuState {
        bool hasAddress = false;
        MappedAddress address;
        bool goUntilLine = false;
        bool setPcToLine = false;
        bool setBreakpoint = false;
        bool removeBreakpoint = false;
    };
    ContextMenuState ContextMenu() const;
    // The menu's line actions, each checking its enabling first (0 and nothing done when disabled).
    // Go Until: a temporary breakpoint at the line, then GO.
    int GoUntilContextLine();
    int SetPcToContextLine();
    int ToggleContextLineBreakpoint();
    // "Add Watch of <text>": the text parses as a typed value in the scope of the context line's
    // function, whole. The action adds a watch of that value, so a local of a function other than
    // the one running is watched as the line's function has it.
    bool CanAddWatch(const std::string& text) const;
    int AddWatch(const std::string& text);

    // A double click: in the address column, the breakpoint of the first line at or after the
    // clicked one that carries an address is toggled and the selection collapses to the cell;
    // true. Elsewhere false (the pane selects the word).
    bool DoubleClickAddressColumn(const GrCell& cell);

    // "Line 7+ in main.c" for the current line.
    std::string StatusText() const;

private:
    // The line the program-counter marker would use for the address: its own line, else the
    // source line whose code holds it; -1 when none.
    int MarkedLineOf(const MappedAddress& address) const;
    // Positioning rounds of ShowAddress before it gives up keeping the line in the window.
    static constexpr int kShowAddressRounds = 8;
    // The line lies in the window's whole lines.
    bool InWindow(int line) const;
    // The text read as a typed value, whole, with the scope of the context line's function; the
    // current scope is left as it was.
    bool ParseInContextScope(const std::string& text, TypedValue& value) const;

    DPaneContext& m_context;
    DSourceLines& m_lines;
    int m_thumbLines = 0;
    GrCell m_contextCell{0, 0};
};
