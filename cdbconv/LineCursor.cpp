#include "cdbconv/LineCursor.h"

#include <climits>

namespace {

// The value of c as a digit of base (10 or 16), or -1.
int DigitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16) {
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
    }
    return -1;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the text before the first character of delimiters (or before the end).
size_t SpanBefore(const char* text, const char* delimiters)
{
    const char* p = text;
    if (delimiters[0] != 0 && delimiters[1] == 0) {
        const char d = delimiters[0];
        while (*p != 0 && *p != d)
            ++p;
        return static_cast<size_t>(p - text);
    }
    for (; *p != 0; ++p) {
        for (const char* d = delimiters; *d != 0; ++d)
            if (*p == *d)
                return static_cast<size_t>(p - text);
    }
    return static_cast<size_t>(p - text);
}

} // namespace

char LineCursor::Next()
{
    char c = *m_pos;
    if (c != 0)
        ++m_pos;
    return c;
}

bool LineCursor::Expect(char c)
{
    if (*m_pos != c || c == 0)
        return false;
    ++m_pos;
    return true;
}

char LineCursor::Number(int base, long& value)
{
    // The rules of strtol, written out: a number is read on every record, and the library call
    // (locale and all) was a good part of the converter's time.
    const char* p = m_pos;
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2], 16) >= 0)
        p += 2;
    const char* digits = p;
    unsigned long magnitude = 0;
    bool overflow = false;
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    // A digit may follow while the value is below cutoff, or at it with a digit up to lastDigit.
    // Divisions by the two constant bases cost no division instruction.
    const unsigned long radix = base == 16 ? 16 : 10;
    const unsigned long cutoff = base == 16 ? limit / 16 : limit / 10;
    const unsigned long lastDigit = base == 16 ? limit % 16 : limit % 10;
    for (int d; (d = DigitValue(*p, base)) >= 0; ++p) {
        const unsigned long digit = static_cast<unsigned long>(d);
        if (magnitude > cutoff || (magnitude == cutoff && digit > lastDigit))
            overflow = true;
        else
            magnitude = magnitude * radix + digit;
    }
    if (p == digits) {
        value = 0;   // no number: the position stays where it was
        return Next();
    }
    if (overflow)
        value = negative ? LONG_MIN : LONG_MAX;
    else
        value = negative ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
    m_pos = p;
    return Next();
}

char LineCursor::Token(const char* delimiters, SmallString& token)
{
    size_t length = SpanBefore(m_pos, delimiters);
    token.AssignFirst(m_pos, static_cast<int>(length));
    m_pos += length;
    return Next();
}

char LineCursor::Token(const char* delimiters, std::string_view& token)
{
    size_t length = SpanBefore(m_pos, delimiters);
    token = std::string_view(m_pos, length);
    m_pos += length;
    return Next();
}
