#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grlib/GrUtf8.h"

// The text behind a text pane: lines of bytes (without line ends), an optional limit on the number of
// lines (the oldest goes when a new one would pass it) and an optional line width (output wraps there).
// Text comes as whole pieces appended to the current line, or byte by byte like on a terminal. A line may
// hold the colour switch bytes 1, 2 and 3 (normal, highlight, mixed colour of what follows); like every
// control byte but the tab they take no display column. A display column holds one character: a valid
// UTF-8 sequence, or else a single byte read as Latin-1 (GrUtf8.h).
class GrTextLines {
public:
    // Told of each line as it is finished (a new line starts after it) and of every Clear; a reader that
    // writes the text elsewhere then needs no copy of the store and loses no line to the line limit.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void LineFinished(const GrTextLines& store, const std::string& line) = 0;
        virtual void Cleared(const GrTextLines& store) = 0;
    };

    GrTextLines() = default;
    virtual ~GrTextLines() = default;

    // Both limits (0: none), then Clear.
    virtual void SetLimits(int maxLines, int lineWidth);
    // No lines, no current line; the text width becomes the line width.
    virtual void Clear();
    // Column 0, and an empty line inserted at `at` (for a negative `at` after the current line), which
    // becomes the current line. At the line limit the oldest line goes first.
    virtual void NewLine(int at);

    // Accepted for 1..79 only.
    void SetTabSize(int size);
    int TabSize() const { return m_tabSize; }
    // The width the view scrolls over: the line width when one is set, else the longest appended line.
    int TextWidth() const { return m_textWidth; }
    // The display columns of the widest line held (tabs expanded, switch bytes taking none): how far
    // a view can scroll to the right and still show text.
    int WidestLine() const;
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Index that Append and PutChar write to; -1 while there is no line.
    int CurrentLine() const { return m_currentLine; }
    // Output column of PutChar in the current line.
    int Column() const { return m_column; }
    int MaxLines() const { return m_maxLines; }
    int LineWidth() const { return m_lineWidth; }
    // A copy of line `index`; empty outside 0 .. count - 1.
    std::string GetLine(int index) const;
    // Line `index` itself, without a copy; `index` must lie in 0 .. count - 1.
    const std::string& LineAt(int index) const { return m_lines[static_cast<size_t>(index)]; }

    // Adds `text` to the current line (making line 0 when there is none). With a line width, a piece that
    // would pass it goes whole onto a new line, unless the current line is still empty.
    void Append(const std::string& text);
    void Print(const char* text);
    // Terminal-like output of one byte: BEL rings, BS and DEL rub out, CR is ignored, TAB moves to the
    // next multiple of 8, LF starts a new line, printable bytes are written (wrapping at the line width),
    // every other byte is dropped.
    void PutChar(char c);
    // The byte as two upper-case hex digits and a blank; a new line first when a positive `wrapWidth`
    // would be passed.
    void PutHex(unsigned char byte, int wrapWidth);

    // Walks the display cells of `line`: `cell(column, bytes, colorIndex)` for each, where `bytes` is a
    // blank inside a tab or one character's bytes, and `colorIndex` what the last switch byte chose (1
    // before any). The walk stops early when `cell` returns false.
    template <typename CellFn>
    void ForEachCell(const std::string& line, CellFn&& cell) const;

    // The character shown at display column `column` (tabs expanded with the tab size): a blank inside a
    // tab, 0 beyond the end of the line; the first byte of a character of several bytes.
    char CharAt(const std::string& line, int column) const;
    char CharAt(int lineIndex, int column) const;
    // The characters from (firstLine, firstColumn) up to, not including, (lastLine, lastColumn) by display
    // column, tabs as blanks and switch bytes dropped; over several lines each line ends with CR LF, the
    // last one included. Returns the length of `text`.
    int GetRangeText(std::string& text, int firstLine, int firstColumn, int lastLine, int lastColumn) const;
    // `endColumn` becomes the first column at or after `column` that holds no identifier character
    // (0-9, A-Z, a-z, _); `column` moves back to the start of the identifier that holds it, and stays when
    // the character at `column` is none.
    void GetWordAt(int line, int& column, int& endColumn) const;
    // `text` with every tab replaced by blanks up to the next multiple of the tab size (in characters).
    std::string ExpandTabs(const char* text) const;

    // What a BEL byte does: the pane's owner rings the bell. Nothing when unset.
    void SetBell(std::function<void()> bell) { m_bell = std::move(bell); }
    // One listener at most; null removes it.
    void SetListener(Listener* listener) { m_listener = listener; }

protected:
    std::deque<std::string>& Lines() { return m_lines; }

private:
    // A deque: at the line limit the oldest line goes from the front without moving the others, and
    // growing never copies the lines already held.
    std::deque<std::string> m_lines;
    int m_tabSize = 8;
    int m_maxLines = 0;
    int m_lineWidth = 0;
    int m_textWidth = 0;
    int m_currentLine = -1;
    int m_column = 0;
    std::function<void()> m_bell;
    Listener* m_listener = nullptr;
};

template <typename CellFn>
void GrTextLines::ForEachCell(const std::string& line, CellFn&& cell) const
{
    int column = 0;
    int color = 1;
    for (std::size_t at = 0; at < line.size();) {
        const GrChar c = GrDecodeChar(line, at);
        const std::string_view bytes(line.data() + at, static_cast<std::size_t>(c.byteCount));
        at += static_cast<std::size_t>(c.byteCount);
        if (c.code == '\t') {
            for (const int next = (column / m_tabSize + 1) * m_tabSize; column < next; ++column) {
                if (!cell(column, std::string_view(" "), color))
                    return;
            }
        } else if (GrIsPrintableChar(c.code)) {
            if (!cell(column++, bytes, color))
                return;
        } else if (c.code >= 1 && c.code <= 3) {
            color = static_cast<int>(c.code);
        }
    }
}
