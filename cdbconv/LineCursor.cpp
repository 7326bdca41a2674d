#include "cdbconv/LineCursor.h"

#include <cstdlib>
#include <cstring>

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
    char* end = nullptr;
    value = std::strtol(m_pos, &end, base);
    m_pos = end;
    return Next();
}

char LineCursor::Token(const char* delimiters, SmallString& token)
{
    size_t length = std::strcspn(m_pos, delimiters);
    token.AssignFirst(m_pos, static_cast<int>(length));
    m_pos += length;
    return Next();
}
