/*
 * Stores a text pane's lines as bytes in a deque and writes to them like a terminal or in whole
 * pieces. Print feeds PutChar, and PutChar and PutHex hand their output to Append; all of them
 * open lines through NewLine, which applies the line limit and tells the listener. The current
 * line and the output column are state shared by these writers, and SetLimits empties the store.
 * Reading works in display columns found by walking cells, while the wrapping in Append and PutHex
 * counts bytes.
 */
#include "grlib/GrTextLines.h"

#include "grlib/GrHelpers.h"

#include <algorithm>

namespace {

constexpr int kTerminalTabStop = 8;  // PutChar's tab stop, whatever the display tab size

bool IsIdentifierChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

void GrTextLines::SetLimits(int maxLines, int lineWidth)
{
    m_maxLines = std::max(maxLines, 0);
    m_lineWidth = std::max(lineWidth, 0);
    Clear();
}

void GrTextLines::Clear()
{
    m_lines.clear();
    // At this call the lines are already gone, but CurrentLine, Column and TextWidth still give
    // their values from before the clear.
    if (m_listener)
        m_listener->Cleared(*this);
    m_currentLine = -1;
    m_column = 0;
    m_textWidth = m_lineWidth;
}

void GrTextLines::NewLine(int at)
{
    // Reported before anything moves: the listener gets a reference to the stored line itself, and
    // with a limit of 1 that very line is dropped below.
    if (m_listener && m_currentLine >= 0 && m_currentLine < GetLineCount())
        m_listener->LineFinished(*this, m_lines[static_cast<size_t>(m_currentLine)]);
    m_column = 0;
    int index = at >= 0 ? at : m_currentLine + 1;
    std::string recycled;
    // With a limit of 3 and three lines held, index 3 becomes 2, the front line goes, and the new
    // line is pushed behind the two that remain.
    if (m_maxLines > 0 && index >= m_maxLines) {
        index = m_maxLines - 1;
        if (!m_lines.empty()) {
            // The oldest line's buffer serves the new line: a full store scrolls without allocating.
            recycled = std::move(m_lines.front());
            recycled.clear();
            m_lines.pop_front();
        }
    }
    if (static_cast<size_t>(index) > m_lines.size())
        m_lines.resize(static_cast<size_t>(index));  // a line far past the end: the gap is empty lines
    // The resize has made the index at most the line count, so the new line goes either at the end
    // or in front of the line that now holds the index.
    if (static_cast<size_t>(index) == m_lines.size())
        m_lines.push_back(std::move(recycled));
    else
        m_lines.insert(m_lines.begin() + index, std::move(recycled));
    m_currentLine = index;
}

void GrTextLines::SetTabSize(int size)
{
    // A size of at least 1 keeps the tab arithmetic from dividing by zero. A refused size leaves
    // the old one in force.
    if (size >= 1 && size <= 79)
        m_tabSize = size;
}

std::string GrTextLines::GetLine(int index) const
{
    if (index < 0 || index >= GetLineCount())
        return std::string();
    return m_lines[static_cast<size_t>(index)];
}

void GrTextLines::Append(const std::string& text)
{
    if (m_currentLine < 0 || m_currentLine >= GetLineCount())
        NewLine(m_currentLine < 0 ? 0 : -1);
    std::string* line = &m_lines[static_cast<size_t>(m_currentLine)];
    // A piece longer than the width on an empty line stays there: a new line would leave a blank one.
    if (m_lineWidth > 0 && !line->empty() && line->size() + text.size() > static_cast<size_t>(m_lineWidth)) {
        NewLine(-1);
        // NewLine may have dropped the front line and has added one, so the pointer must be taken
        // again from the new index.
        line = &m_lines[static_cast<size_t>(m_currentLine)];
    }
    *line += text;
    // Without a line width this grows with the longest line in bytes and stays there until Clear,
    // even when characters are rubbed out.
    if (m_lineWidth == 0)
        m_textWidth = std::max(m_textWidth, static_cast<int>(line->size()));
}

void GrTextLines::Print(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        PutChar(*p);
}

// The column moves with the bytes written here; a piece given straight to Append does not advance
// it, though a new line started there resets it.
void GrTextLines::PutChar(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative; the cast gives the range 0..255.
    unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
    case 7:
        if (m_bell)
            m_bell();
        return;
    case 8:
    case 127:
        if (m_currentLine < 0 || m_currentLine >= GetLineCount())
            return;
        // Rubbing out stops at the start of the line: an empty line stays as it is and is not
        // joined to the one before.
        if (std::string& line = m_lines[static_cast<size_t>(m_currentLine)]; !line.empty())
            line.pop_back();
        if (m_column > 0)
            --m_column;
        return;
    case 13:
        return;  // lines end with LF only, so CR LF gives one new line
    case 9: {
        // Counted before writing: a blank that wraps resets the column, and counting to the stop afresh
        // would never end with a line width below 8.
        int blanks = kTerminalTabStop - m_column % kTerminalTabStop;
        // Column 5 gets 3 blanks and column 8 gets 8. They go through PutChar, so they wrap like
        // other output.
        for (int i = 0; i < blanks; ++i)
            PutChar(' ');
        return;
    }
    case 10:
        NewLine(-1);
        return;
    default:
        break;
    }
    if (!GrIsPrintable(byte))
        return;
    // The wrap waits for a printable byte that no longer fits. With width 4, "abcd" followed by LF
    // therefore gives one new line, not two.
    if (m_lineWidth > 0 && m_column >= m_lineWidth)
        NewLine(-1);
    Append(std::string(1, c));
    ++m_column;
}

void GrTextLines::PutHex(unsigned char byte, int wrapWidth)
{
    static const char kDigits[] = "0123456789ABCDEF";
    // The 3 is the two digits and the blank. With a width of 48, sixteen bytes fill a line exactly
    // and the seventeenth starts the next.
    if (wrapWidth > 0 && m_currentLine >= 0 && m_currentLine < GetLineCount() &&
        m_lines[static_cast<size_t>(m_currentLine)].size() + 3 > static_cast<size_t>(wrapWidth))
        NewLine(-1);
    Append(std::string{kDigits[byte >> 4], kDigits[byte & 0x0F], ' '});
}

char GrTextLines::CharAt(const std::string& line, int column) const
{
    // A column left of the line lies inside the first tab's blanks, when the line has a tab.
    if (column < 0)
        return line.find('\t') == std::string::npos ? 0 : ' ';
    char shown = 0;
    // Columns come in rising order, so the walk can stop at the first one not below the target. A
    // line that ends earlier leaves the result 0. With tab size 8, "\tx" gives a blank at column 3
    // and x at column 8.
    ForEachCell(line, [&](int j, std::string_view bytes, int) {
        if (j < column)
            return true;
        if (j == column)
            shown = bytes.front();
        return false;
    });
    return shown;
}

char GrTextLines::CharAt(int lineIndex, int column) const
{
    if (lineIndex < 0 || lineIndex >= GetLineCount())
        return 0;
    return CharAt(m_lines[static_cast<size_t>(lineIndex)], column);
}

namespace {

// The display columns of `line` when it is plain ASCII (tabs and switch bytes included); -1 when it
// holds a byte the full character walk must judge.
int AsciiLineCells(const std::string& line, int tabSize)
{
    int column = 0;
    for (const char byte : line) {
        const auto c = static_cast<unsigned char>(byte);
        // Must agree with ForEachCell: with tab size 8, "ab\tc" goes from 2 to 8 to 9. Other
        // control bytes below 0x20 match no branch and add nothing.
        if (c == '\t')
            column = (column / tabSize + 1) * tabSize;
        else if (c >= 0x20 && c <= 0x7E)
            ++column;
        else if (c >= 0x7F)
            return -1;
    }
    return column;
}

}  // namespace

int GrTextLines::WidestLine() const
{
    int widest = 0;
    for (const std::string& line : m_lines) {
        int cells = AsciiLineCells(line, m_tabSize);
        if (cells < 0) {
            cells = 0;
            ForEachCell(line, [&cells](int column, std::string_view, int) {
                // Columns rise during the walk, so the last one visited, plus one, is the width.
                cells = column + 1;
                return true;
            });
        }
        widest = std::max(widest, cells);
    }
    return widest;
}

// With lines "abc" and "def", the range (0, 1) to (1, 2) gives "bc\r\nde\r\n" and returns 8. A
// first line after the last gives empty text and 0.
int GrTextLines::GetRangeText(std::string& text, int firstLine, int firstColumn, int lastLine, int lastColumn) const
{
    text.clear();
    bool severalLines = firstLine != lastLine;
    for (int index = firstLine; index <= lastLine; ++index) {
        const int from = index == firstLine ? firstColumn : 0;
        const bool toEnd = index != lastLine;
        // A line index outside the store adds no characters, but in a range of several lines it
        // still adds its CR LF.
        if (index >= 0 && index < GetLineCount()) {
            ForEachCell(m_lines[static_cast<size_t>(index)], [&](int j, std::string_view bytes, int) {
                if (!toEnd && j >= lastColumn)
                    return false;
                if (j >= from)
                    text += bytes;
                return true;
            });
        }
        if (severalLines)
            text += "\r\n";
    }
    return static_cast<int>(text.size());
}

// CharAt gives 0 outside the line, which is no identifier character, so the scan to the right
// needs no length check. In "x = foo1;" column 5 yields start 4 and end 8.
void GrTextLines::GetWordAt(int line, int& column, int& endColumn) const
{
    endColumn = column;
    while (IsIdentifierChar(CharAt(line, endColumn)))
        ++endColumn;
    // Here both columns are equal, which the caller sees as an empty word.
    if (!IsIdentifierChar(CharAt(line, column)))
        return;
    while (column > 0 && IsIdentifierChar(CharAt(line, column - 1)))
        --column;
}

// Null gives an empty string. Characters other than tabs count as one column here, control bytes
// included, unlike in ForEachCell.
std::string GrTextLines::ExpandTabs(const char* text) const
{
    const std::string_view in(text ? text : "");
    std::string out;
    int column = 0;
    for (std::size_t at = 0; at < in.size();) {
        const GrChar c = GrDecodeChar(in, at);
        if (c.code == '\t') {
            // With tab size 4, the tab in "ab\tc" becomes 2 blanks; a tab already on a stop
            // becomes 4.
            const int blanks = m_tabSize - column % m_tabSize;
            out.append(static_cast<size_t>(blanks), ' ');
            column += blanks;
        } else {
            out.append(in.substr(at, static_cast<std::size_t>(c.byteCount)));
            ++column;
        }
        at += static_cast<std::size_t>(c.byteCount);
    }
    return out;
}
