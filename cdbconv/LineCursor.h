#pragma once
// The current position in one line of a debug file.
#include "cdbconv/SmallString.h"

#include <string_view>

class LineCursor {
public:
    explicit LineCursor(const char* text) : m_pos(text) {}

    // The next character, advancing; at the end of the text 0, without moving.
    char Next();
    char Peek() const { return *m_pos; }
    // Advances and answers true only when c is the next character.
    bool Expect(char c);
    // Reads a number in the base (10 or 16) as the C library's strtol does (leading white space, a
    // sign, "0x" in base 16), then moves past one more character, the delimiter, which it returns
    // (0 at the end of the text). No digits give the value 0 and leave the position before the
    // delimiter.
    char Number(int base, long& value);
    // The text up to the first character of delimiters goes to token; moves past that delimiter and
    // returns it. With no delimiter left the token is the rest of the line and 0 is returned.
    char Token(const char* delimiters, SmallString& token);
    // As above; the token views the line's own text.
    char Token(const char* delimiters, std::string_view& token);
    const char* Rest() const { return m_pos; }
    bool AtEnd() const { return *m_pos == 0; }

private:
    const char* m_pos;
};
