/*
 * Keeps a block of target memory in m_data and turns it into text rows, cursor moves and
 * single-byte writes. SetAreaCells and SetAddress only record what is wanted; Refresh then reads
 * the block, adopts the new layout and keeps the earlier bytes in m_snapshot for change marking.
 * The row and header texts come from these buffers without touching the target. Keys and scroll
 * actions move the cursor within the rows and, at an edge, go through SetAddress, which asks for
 * the next read. Typed characters pass through WriteByte, which updates buffer and target
 * together.
 */
#include "debugger/app/panes/DMemViewModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrProfileStore.h"

namespace {

constexpr char kSection[] = "Memory Window";
constexpr char kUpdateAfterRunKey[] = "Update After Run";
constexpr char kHex[] = "0123456789ABCDEF";

MappedAddress Plus(MappedAddress address, int n)
{
    address += n;
    return address;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

DMemViewModel::DMemViewModel(FrameUi& ui) : m_ui(ui)
{
    // Until SetAddress is called m_addressValid stays false, so Refresh reads nothing and the rows
    // show question marks.
    m_start.SetDumbAddress();
}

int DMemViewModel::AddressWidth()
{
    return MappedAddress::FormatWidth();
}

bool DMemViewModel::SetAreaCells(int columns, int lines)
{
    // A byte takes three cells in the hex part and one in the character part; the 4 beside the
    // address width stands for the two gaps of two cells. With an address width of 9, 60 columns
    // give (60 - 13) / 4 = 11 bytes. A very narrow area gives zero or less and is clamped to 1.
    m_newBytesPerRow = std::clamp((columns - (AddressWidth() + 4)) / 4, 1, kMaxBytesPerRow);
    m_newRows = std::clamp(lines, 1, kMaxRows);
    return m_newBytesPerRow != m_bytesPerRow || m_newRows != m_rows;
}

bool DMemViewModel::Refresh()
{
    // m_rows starts at 0 and the wanted rows are at least 1, so the first call gets past this test
    // without a request.
    if (m_newRows == m_rows && m_newBytesPerRow == m_bytesPerRow && !m_rereadNeeded)
        return false;
    // Changes are marked against the previous read of the same place.
    if (m_start == m_snapshotAddress)
        m_snapshot = m_data;
    // The clamps in SetAreaCells keep this at 64 x 16 = 1024 at most, the size of m_data.
    const int count = m_newRows * m_newBytesPerRow;
    if (m_addressValid) {
        const int rc = DModel::HasCommInterface() ? DModel::TargetComm().ReadMemory(m_start, m_data.data(), count)
                                                  : GrError::CannotInitComms;
        m_readFailed = rc != 0;
    }
    // A new place, or more bytes than before: nothing is marked.
    if (m_start != m_snapshotAddress || count > m_rows * m_bytesPerRow) {
        // The snapshot has nothing to compare the extra bytes with. Going from 8 to 10 rows of 16
        // asks for 160 bytes where 128 were held, so the fresh data becomes its own snapshot. With
        // fewer bytes the old snapshot still fits, because an index is an offset from m_start
        // whatever the row length.
        m_snapshotAddress = m_start;
        m_snapshot = m_data;
    }
    // Adopted only now: the comparison above needs the size of the previous read.
    m_rows = m_newRows;
    m_bytesPerRow = m_newBytesPerRow;
    m_rereadNeeded = false;
    // A smaller layout could leave the cursor outside the rows, and TypeCharacter uses it as an
    // index into m_data.
    ClampCursor();
    return true;
}

std::string DMemViewModel::HeaderText() const
{
    std::string text(static_cast<size_t>(HexEnd() - HexStart()), ' ');
    for (int byte = 0; byte < m_bytesPerRow; ++byte) {
        // Three cells per byte plus one blank after each group of four: byte 5 starts at 15 + 1 =
        // 16.
        const size_t at = static_cast<size_t>(byte * 3 + byte / 4);
        if (m_bytesPerRow == kMaxBytesPerRow) {
            // The start need not be a multiple of 16: from 0x1238, byte 9 is at 0x1241 and its
            // column is headed 1.
            text[at] = kHex[(m_start.Address() + static_cast<uint32_t>(byte)) % 16];
        } else {
            text[at] = '+';
            text[at + 1] = kHex[byte & 0xF];
        }
    }
    return text;
}

std::string DMemViewModel::RowText(int row) const
{
    std::string line(static_cast<size_t>(CharStart() + m_bytesPerRow), ' ');
    // After a failed read the addresses are still shown and only the values turn to question
    // marks.
    const bool showValues = m_addressValid && !m_readFailed;
    const std::string address = m_addressValid ? Plus(m_start, row * m_bytesPerRow).String(true)
                                               : std::string(static_cast<size_t>(AddressWidth()), '?');
    // Replaces as many characters as it inserts, cutting a longer address to the column width. The
    // line keeps its length, so the columns computed below stay right.
    line.replace(0, std::min(address.size(), static_cast<size_t>(AddressWidth())), address, 0,
                 static_cast<size_t>(AddressWidth()));
    for (int byte = 0; byte < m_bytesPerRow; ++byte) {
        const uint8_t value = Byte(row, byte);
        const size_t hex = static_cast<size_t>(HexColumn(byte, 0));
        line[hex] = showValues ? kHex[value >> 4] : '?';
        line[hex + 1] = showValues ? kHex[value & 0xF] : '?';
        line[static_cast<size_t>(CharColumn(byte))] = showValues && GrIsPrintable(value) ? static_cast<char>(value) : '.';
    }
    return line;
}

bool DMemViewModel::ByteChanged(int row, int byte) const
{
    const size_t index = static_cast<size_t>(row * m_bytesPerRow + byte);
    return m_readFailed || m_data[index] != m_snapshot[index];
}

void DMemViewModel::SetAddress(const MappedAddress& address)
{
    // Nothing is read here. The reread flag is set before the views are told, so a Refresh made
    // during that call already reads the new place, and m_shown runs after it.
    m_addressSet = true;
    m_addressValid = true;
    m_start = address;
    m_start.Normalize();
    m_addressText = m_start.String(false);
    m_rereadNeeded = true;
    m_ui.UpdateViews(0, this);
    if (m_shown)
        m_shown();
}

int DMemViewModel::GoToTypedAddress()
{
    DParser parser(m_addressText.c_str());
    MappedAddress address;
    // Only a negative result is an error; the address and the history then stay as they were.
    if (int rc = parser.GetMappedAddress(&address); rc < 0) {
        m_ui.ErrorMessage(GrErrorMessage(rc, ""));
        return rc;
    }
    const std::string text = m_addressText;
    // An entry that differs only in case is moved to the front with its new spelling: "1f00"
    // replaces "1F00". Otherwise the oldest entry makes room once there are 20, so the list never
    // grows past that. It keeps the typed text, while SetAddress puts the formatted address in the
    // box.
    auto same = std::find_if(m_history.begin(), m_history.end(), [&](const std::string& e) { return GrEqualNoCase(e, text); });
    if (same != m_history.end())
        m_history.erase(same);
    else if (m_history.size() >= static_cast<size_t>(kHistorySize))
        m_history.pop_back();
    m_history.insert(m_history.begin(), text);
    SetAddress(address);
    return 0;
}

bool DMemViewModel::RefreshAfterRun(bool force)
{
    // Forcing overrides the option but not the empty box.
    if ((!force && !m_updateAfterRun) || m_addressText.empty())
        return false;
    m_rereadNeeded = true;
    return true;
}

bool DMemViewModel::InterfaceWorks()
{
    return DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

bool DMemViewModel::FollowInterfaceState(bool works)
{
    // Acts on the change from not working to working only. The state is stored before the early
    // return, so calling again with the same value requests nothing.
    const bool cameToWork = works && !m_interfaceWorked;
    m_interfaceWorked = works;
    // Only rows that could not be read: after a run the option "Update after run" decides.
    if (!cameToWork || !m_addressSet || !m_readFailed)
        return false;
    m_rereadNeeded = true;
    return true;
}

DMemViewModel::Focus DMemViewModel::Scroll(ScrollAction action)
{
    // Going through PressKey means a line step moves the cursor first and scrolls only from the
    // edge row.
    switch (action) {
    case ScrollAction::LineUp: return PressKey(Key::Up, false, false);
    case ScrollAction::LineDown: return PressKey(Key::Down, false, false);
    case ScrollAction::PageUp: return PressKey(Key::PageUp, false, false);
    case ScrollAction::PageDown: return PressKey(Key::PageDown, false, false);
    case ScrollAction::Other: break;
    }
    return Focus::Unhandled;
}

bool DMemViewModel::TimedRefresh(bool visible)
{
    return visible && m_addressSet && RefreshAfterRun(true);
}

void DMemViewModel::SetUpdateAfterRun(bool on)
{
    m_updateAfterRun = on;
    RegistryData(true);
}

void DMemViewModel::RegistryData(bool storing)
{
    GrProfileStore* profile = GrProfileStore::Current();
    if (!profile)
        return;
    if (storing) {
        profile->WriteInteger(kSection, kUpdateAfterRunKey, m_updateAfterRun ? 1 : 0);
        return;
    }
    int value = 0;
    // A missing entry leaves the option at its present value.
    if (profile->ReadInteger(kSection, kUpdateAfterRunKey, value))
        m_updateAfterRun = value != 0;
}

int DMemViewModel::CursorColumn() const
{
    if (m_inCharacters)
        return CharColumn(m_cursorByte);
    return HexColumn(m_cursorByte, m_cursorDigit);
}

void DMemViewModel::ClampCursor()
{
    // Before the first Refresh m_rows is 0. The max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    m_cursorRow = std::clamp(m_cursorRow, 0, std::max(m_rows - 1, 0));
    m_cursorByte = std::clamp(m_cursorByte, 0, std::max(m_bytesPerRow - 1, 0));
}

DMemViewModel::Focus DMemViewModel::Click(int column, int row)
{
    // The row moves even when the click lands on the address column and the focus goes to the
    // address box.
    m_cursorRow = std::clamp(row, 0, std::max(m_rows - 1, 0));
    const int hexStart = HexStart();
    const int hexEnd = HexEnd();
    const int lastByte = m_bytesPerRow - 1;
    if (column < hexStart)
        return Focus::AddressBox;
    if (column < hexEnd) {
        // A group of four bytes takes 13 cells: 4 x 3 and the blank between groups.
        const int cell = column - hexStart;
        // Takes out the blanks between groups so that three cells make a byte. Cell 14 gives 14 -
        // 1 = 13, which is byte 4, second digit. The blank after a byte counts as its second
        // digit, but the cell between groups, 12, gives the first digit of byte 4.
        const int inGroups = cell - cell / 13;
        m_inCharacters = false;
        m_cursorByte = inGroups / 3;
        m_cursorDigit = inGroups % 3 == 0 ? 0 : 1;
        // With 16 bytes per row the last cell, 51, gives 51 - 3 = 48 and so byte 16, one too many.
        if (m_cursorByte > lastByte) {   // the blanks after the last byte
            m_cursorByte = lastByte;
            m_cursorDigit = 1;
        }
    } else if (column < hexEnd + 2) {
        m_inCharacters = false;
        m_cursorByte = lastByte;
        m_cursorDigit = 1;
    } else if (column < hexEnd + 2 + m_bytesPerRow) {
        m_inCharacters = true;
        m_cursorByte = column - hexEnd - 2;
        m_cursorDigit = 0;
    } else {
        m_inCharacters = true;
        m_cursorByte = lastByte;
        m_cursorDigit = 0;
    }
    return Focus::Pane;
}

void DMemViewModel::ScrollRows(int rows)
{
    if (!m_addressSet)
        return;
    // Scrolling changes the start address itself, so the box's text follows and a reread is
    // requested. A negative count moves towards lower addresses.
    SetAddress(Plus(m_start, rows * m_bytesPerRow));
}

void DMemViewModel::MoveRight()
{
    // Goes to the first digit of the next byte, wrapping to the next row. From the last byte of
    // the last row the memory scrolls by one row and the cursor stays in the last row.
    m_cursorDigit = 0;
    if (++m_cursorByte < m_bytesPerRow)
        return;
    m_cursorByte = 0;
    if (++m_cursorRow < m_rows)
        return;
    m_cursorRow = std::max(m_rows - 1, 0);
    ScrollRows(1);
}

void DMemViewModel::MoveLeft(bool ctrl)
{
    // In the hex part a plain step back lands on the second digit of the previous byte; with Ctrl
    // it lands on the first.
    m_cursorDigit = !m_inCharacters && !ctrl ? 1 : 0;
    if (--m_cursorByte >= 0)
        return;
    m_cursorByte = m_bytesPerRow - 1;
    if (--m_cursorRow >= 0)
        return;
    m_cursorRow = 0;
    ScrollRows(-1);
}

DMemViewModel::Focus DMemViewModel::PressKey(Key key, bool shift, bool ctrl, int repeat)
{
    const int n = std::max(repeat, 1);
    switch (key) {
    case Key::Tab:
        // Tab goes from hex to characters to the next pane; with Shift it goes from characters to
        // hex to the address box.
        m_cursorDigit = 0;
        if (!m_inCharacters) {
            if (shift)
                return Focus::AddressBox;
            m_inCharacters = true;
            return Focus::Pane;
        }
        if (shift) {
            m_inCharacters = false;
            return Focus::Pane;
        }
        return Focus::NextPane;
    case Key::PageUp:
        ScrollRows(-m_rows);
        return Focus::Pane;
    case Key::PageDown:
        ScrollRows(m_rows);
        return Focus::Pane;
    case Key::Home:
        m_cursorByte = 0;
        m_cursorDigit = 0;
        if (ctrl)
            m_cursorRow = 0;
        return Focus::Pane;
    case Key::End:
        m_cursorByte = std::max(m_bytesPerRow - 1, 0);
        m_cursorDigit = 0;
        if (ctrl)
            m_cursorRow = std::max(m_rows - 1, 0);
        return Focus::Pane;
    case Key::Left:
        for (int i = 0; i < n; ++i) {
            // In the hex part a plain Left first goes from the second digit to the first and only
            // then to the previous byte. Ctrl steps by whole bytes.
            if (!m_inCharacters && m_cursorDigit == 1 && !ctrl)
                m_cursorDigit = 0;
            else
                MoveLeft(ctrl);
        }
        return Focus::Pane;
    case Key::Right:
        for (int i = 0; i < n; ++i) {
            if (!m_inCharacters && m_cursorDigit == 0 && !ctrl)
                m_cursorDigit = 1;
            else
                MoveRight();
        }
        return Focus::Pane;
    case Key::Up:
        // If the n steps do not fit above the cursor, all of them become scrolling and the cursor
        // row stays: row 2 with n = 5 scrolls five rows back and remains on row 2. Down mirrors
        // this at the bottom.
        if (m_cursorRow - n < 0)
            ScrollRows(-n);
        else
            m_cursorRow -= n;
        return Focus::Pane;
    case Key::Down:
        if (m_cursorRow + n > m_rows - 1)
            ScrollRows(n);
        else
            m_cursorRow += n;
        return Focus::Pane;
    }
    return Focus::Unhandled;
}

DMemViewModel::Typed DMemViewModel::WriteByte(int index, uint8_t value)
{
    // The snapshot is left alone, so a typed value that differs from it is highlighted at once.
    m_data[static_cast<size_t>(index)] = value;
    const MappedAddress at(m_start.Page(), m_start.MaskedSum(index));
    const int rc = DModel::HasCommInterface() ? DModel::TargetComm().WriteMemory(at, &value, 1) : GrError::CannotInitComms;
    if (rc == 0) {
        if (m_written)
            m_written();
        return Typed::Written;
    }
    m_ui.ErrorMessage(GrErrorMessage(rc, ""));
    m_rereadNeeded = true;
    return Typed::Failed;
}

DMemViewModel::Typed DMemViewModel::TypeCharacter(char c)
{
    if (c == '\t')
        return Typed::Ignored;
    // Covers the time before an address is set or a first Refresh has given the window any rows.
    if (!m_addressValid || m_rows <= 0)
        return Typed::Beep;
    const int index = m_cursorRow * m_bytesPerRow + m_cursorByte;
    const uint8_t old = m_data[static_cast<size_t>(index)];
    if (m_inCharacters) {
        const Typed result = WriteByte(index, static_cast<uint8_t>(c));
        // The cursor advances only after a successful write, so a failed byte can be typed again
        // in place.
        if (result == Typed::Written)
            MoveRight();
        return result;
    }
    // Reached only in the hex part, since the character part has already stored a blank as a byte.
    // Here it skips to the next byte without writing.
    if (c == ' ') {
        MoveRight();
        return Typed::Moved;
    }
    if (c == '\b') {
        // Two half-byte steps make one whole byte: from the second digit of byte 5 to its first,
        // then to the second digit of byte 4.
        PressKey(Key::Left, false, false, 2);
        return Typed::Moved;
    }
    const int digit = HexDigitValue(c);
    if (digit < 0)
        return Typed::Beep;
    if (m_cursorDigit == 0) {
        // The first digit replaces the high half and keeps the low one: typing A over 3C writes AC
        // at once. A following 5 then writes A5 through the branch below and moves on.
        const Typed result = WriteByte(index, static_cast<uint8_t>((digit << 4) | (old & 0x0F)));
        m_cursorDigit = 1;
        return result;
    }
    const Typed result = WriteByte(index, static_cast<uint8_t>((old & 0xF0) | digit));
    if (result == Typed::Written)
        MoveRight();
    return result;
}
