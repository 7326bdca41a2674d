#include "debugger/core/MappedAddress.h"

#include <cstdio>

uint32_t MappedAddress::s_pageMask = 0xFF;
uint32_t MappedAddress::s_addressMask = 0xFFFF;
uint32_t MappedAddress::s_windowLow = 0;
uint32_t MappedAddress::s_windowHigh = 0;

MappedAddress& MappedAddress::operator+=(int n)
{
    m_address = MaskedSum(n);
    return *this;
}

void MappedAddress::Normalize()
{
    if (!IsMapped())
        m_page = 0;
    m_page &= s_pageMask;
}

int MappedAddress::Compare(const MappedAddress& other) const
{
    if (m_address < other.m_address)
        return -1;
    if (m_address > other.m_address)
        return 1;
    if (!IsMapped())
        return 0;
    const uint32_t mine = m_page & s_pageMask;
    const uint32_t theirs = other.m_page & s_pageMask;
    if (mine < theirs)
        return -1;
    return mine > theirs ? 1 : 0;
}

std::string MappedAddress::String(bool pad) const
{
    std::string text;
    if (IsMapped()) {
        char page[16];
        // No padding blank before a one-digit page: the text stands inside sentences, ranges and
        // parentheses ("C:008D - C:0364"); columns come from the padding after it.
        std::snprintf(page, sizeof page, "%X:", static_cast<unsigned>(m_page));
        text = page;
    }
    text += FormatHexNumber(m_address);
    if (pad) {
        const size_t width = static_cast<size_t>(FormatWidth());
        if (text.size() < width)
            text.append(width - text.size(), ' ');
    }
    return text;
}

int MappedAddress::FormatWidth()
{
    int width = s_addressMask < 0x10000 ? 5 : 9;
    if (UsingMapping())
        width += s_pageMask < 256 ? 3 : 5;
    return width;
}

std::string FormatHexNumber(uint32_t value)
{
    // "%04X" by hand: dumps and values format one or more of these per line.
    char digits[9];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count < 4)
        digits[count++] = '0';
    if (digits[count - 1] > '9')
        digits[count++] = '0';  // a leading letter would read as a name
    std::string text(static_cast<size_t>(count), '0');
    for (int i = 0; i < count; ++i)
        text[static_cast<size_t>(i)] = digits[count - 1 - i];
    return text;
}
