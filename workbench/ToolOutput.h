#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The output of a tool as the output window shows it. A tool's bytes arrive in pieces of any
// size; each piece becomes one change of the shown text:
// - a backspace (8) removes the last character of the piece's text so far, or, when the piece
//   has none left, one more character of the text already shown (so "abc" then "\bd" shows "abd");
// - a UTF-8 sequence split between two pieces is held back until it is whole, so it is shown as
//   one character; bytes that are not UTF-8 (Windows-1252 output, say) are shown as Latin-1;
// - carriage returns are dropped: lines end at the line feed, CR LF or LF alike.
// The shown text is UTF-8; a "character" is one code point.

struct OutputChange {
    std::size_t eraseCount = 0;  // characters to remove from the end of the shown text first
    std::string text;            // then appended (UTF-8)

    bool operator==(const OutputChange&) const = default;
};

class ToolOutputDecoder {
public:
    // The change for the next piece of the tool's bytes.
    OutputChange Feed(std::string_view bytes);
    // The change for the bytes still held back at the end of a run (an unfinished sequence is
    // shown as Latin-1); nothing when none are held.
    OutputChange Flush();
    // Forgets the held-back bytes: a new run starts.
    void Reset() { m_held.clear(); }

private:
    void Decode(std::string_view bytes, bool atEnd, OutputChange& change);
    std::string m_held;  // the start of a UTF-8 sequence whose rest has not arrived yet
};

// Removes the last `count` characters (code points) of the UTF-8 text `text`; fewer when it holds
// fewer. Returns how many were removed.
std::size_t EraseLastCharacters(std::string& text, std::size_t count);

// Applies `change` to `shown` as the output window does.
void ApplyOutputChange(std::string& shown, const OutputChange& change);
