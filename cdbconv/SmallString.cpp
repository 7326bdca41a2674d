/*
 * Copies, joins and cuts text: AssignFirst replaces its own string, while Plus and Left return new
 * ones.
 */
#include "cdbconv/SmallString.h"

#include <cstring>

void SmallString::AssignFirst(const char* text, int n)
{
    if (!text || n < 1) {
        m_text.clear();
        return;
    }
    // Looks at no more than n characters, so text may lack a terminating zero.
    m_text.assign(text, strnlen(text, static_cast<size_t>(n)));
}

SmallString SmallString::Plus(const char* text) const
{
    SmallString result(*this);
    result.Append(text);
    return result;
}

SmallString SmallString::Left(int pos) const
{
    SmallString result;
    if (pos >= Length())
        result.m_text = m_text;
    else if (pos > 0)
        result.m_text = m_text.substr(0, static_cast<size_t>(pos));
    return result;
}
