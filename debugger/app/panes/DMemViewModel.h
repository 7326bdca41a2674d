#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"

class FrameUi;

// The memory window without its pixels: layout in character cells, the bytes shown and the
// previous read for change marking, the cursor, the address box's history and the option "Update
// after run". The widget measures its font, passes its size in cells, and draws the row texts.
// Reads happen only in Refresh, which the widget calls on resize, on request, after a run and on
// the timed refresh, never while painting.
class DMemViewModel {
public:
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxBytesPerRow = 16;
    static constexpr int kBufferSize = kMaxRows * kMaxBytesPerRow;
    static constexpr int kHistorySize = 20;

    enum class Key { Tab, PageUp, PageDown, Home, End, Left, Right, Up, Down };
    // What a key or click asks of the widget besides repainting.
    enum class Focus { Pane, AddressBox, NextPane, Unhandled };
    // The outcome of a typed character.
    enum class Typed { Written, Moved, Ignored, Beep, Failed };
    // What the vertical scroll bar reports; the bar itself never moves (it only offers its arrows
    // and page areas), so a drag of its thumb is Other.
    enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Other };
    // The bar's fixed range, page and thumb position.
    static constexpr int kScrollMaximum = 99;
    static constexpr int kScrollPage = 20;
    static constexpr int kScrollPosition = 40;

    explicit DMemViewModel(FrameUi& ui);

    // ---- layout ----
    // Characters of the address column (MappedAddress::FormatWidth).
    static int AddressWidth();
    // The data area's size in character cells; bytes per row and rows follow (with their clamps).
    // True when the layout changed: the next Refresh reads.
    bool SetAreaCells(int columns, int lines);
    // The layout of the last read, which is what is drawn and what clicks and keys work on.
    int Rows() const { return m_rows; }
    int BytesPerRow() const { return m_bytesPerRow; }
    // First column of the hex part and of the character part.
    int HexStart() const { return AddressWidth() + 2; }
    int HexEnd() const { return HexStart() + m_bytesPerRow * 3 + m_bytesPerRow / 4; }
    int CharStart() const { return HexEnd() + 2; }
    int HexColumn(int byte, int digit) const { return HexStart() + byte * 3 + byte / 4 + digit; }
    int CharColumn(int byte) const { return CharStart() + byte; }

    // ---- reading ----
    // Reads when the layout changed or a reread was requested; true when it read.
    bool Refresh();
    void RequestReread() { m_rereadNeeded = true; }
    bool RereadNeeded() const { return m_rereadNeeded; }
    bool ReadFailed() const { return m_readFailed; }

    // ---- what is drawn ----
    // The column header: for 16 bytes per row the low hex digit of each column's address (drawn half
    // a cell further right), else "+%X" offsets; the text starts at HexStart().
    std::string HeaderText() const;
    bool HeaderShiftedHalfCell() const { return m_bytesPerRow == kMaxBytesPerRow; }
    // The whole line of a row: address, hex part, character part.
    std::string RowText(int row) const;
    // Drawn in the highlight colour: the read failed, or the byte differs from the previous read.
    bool ByteChanged(int row, int byte) const;
    uint8_t Byte(int row, int byte) const { return m_data[static_cast<size_t>(row * m_bytesPerRow + byte)]; }

    // ---- address ----
    const MappedAddress& StartAddress() const { return m_start; }
    bool AddressValid() const { return m_addressValid; }
    bool AddressSet() const { return m_addressSet; }
    // MEM and the keys that scroll: stores the address normalised, shows its text in the box,
    // requests a reread and brings the pane to the front (FrameUi::UpdateViews with hint 0).
    void SetAddress(const MappedAddress& address);
    // Called after SetAddress has notified the frame: the headless runner prints the rows there.
    void SetShown(std::function<void()> shown) { m_shown = std::move(shown); }
    // Called after each byte the user typed was written to the target: the watches read it there.
    void SetWritten(std::function<void()> written) { m_written = std::move(written); }
    const std::string& AddressText() const { return m_addressText; }
    void SetAddressText(const std::string& text) { m_addressText = text; }
    const std::vector<std::string>& History() const { return m_history; }
    // Enter in the box and the Read button: parses the box's text; an error is shown in a box and
    // returned (the widget gives the box the focus), else the text goes to the history's front.
    int GoToTypedAddress();

    // ---- interface state ----
    // The window's controls, its caret and its reads need an interface that can talk now.
    static bool InterfaceWorks();
    // The widget reports what it last saw; when the interface has come to work and the last read
    // of a set address failed, the rows it left as "??" are read again. True when a reread was
    // requested.
    bool FollowInterfaceState(bool works);

    // ---- refresh triggers ----
    // After a run (force false) or on request: a reread when forced or "update after run" is on,
    // and the box is not empty. True when a reread was requested.
    bool RefreshAfterRun(bool force);
    // The main window's timer: a forced refresh while the pane is visible and has an address.
    bool TimedRefresh(bool visible);
    bool UpdateAfterRun() const { return m_updateAfterRun; }
    // The check box: stores the option in the profile at once.
    void SetUpdateAfterRun(bool on);
    // Profile "Memory Window" / "Update After Run".
    void RegistryData(bool storing);

    // ---- cursor ----
    int CursorRow() const { return m_cursorRow; }
    int CursorByte() const { return m_cursorByte; }
    int CursorDigit() const { return m_cursorDigit; }
    bool CursorInCharacters() const { return m_inCharacters; }
    int CursorColumn() const;
    // A left click on data cell (column, row): the cursor goes there; AddressBox when left of the hex part.
    Focus Click(int column, int row);
    // A key with its repeat count.
    Focus PressKey(Key key, bool shift, bool ctrl, int repeat = 1);
    // The scroll bar's line and page actions act as Up, Down, Page Up and Page Down once.
    Focus Scroll(ScrollAction action);
    // A typed character; writes the one byte it changes at once. A failed write shows its message
    // and requests a reread, so the true value comes back.
    Typed TypeCharacter(char c);

private:
    void ClampCursor();
    void MoveRight();
    void MoveLeft(bool ctrl);
    void ScrollRows(int rows);
    Typed WriteByte(int index, uint8_t value);

    FrameUi& m_ui;
    bool m_updateAfterRun = false;
    bool m_inCharacters = false;
    MappedAddress m_start;
    std::array<uint8_t, kBufferSize> m_data{};
    MappedAddress m_snapshotAddress;
    std::array<uint8_t, kBufferSize> m_snapshot{};
    // The layout of the last read, and the one the area asks for.
    int m_rows = 0;
    int m_bytesPerRow = kMaxBytesPerRow;
    int m_newRows = 1;
    int m_newBytesPerRow = kMaxBytesPerRow;
    int m_cursorRow = 0;
    int m_cursorByte = 0;
    int m_cursorDigit = 0;
    bool m_rereadNeeded = false;
    bool m_readFailed = false;
    bool m_addressSet = false;
    bool m_addressValid = false;
    bool m_interfaceWorked = false;
    std::string m_addressText;
    std::vector<std::string> m_history;
    std::function<void()> m_shown;
    std::function<void()> m_written;
};
