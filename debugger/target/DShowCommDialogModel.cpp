/*
 * Collects traffic text, tracks the column to wrap hex bytes, and notifies the attached observer
 * after each change.
 */
#include "debugger/target/DShowCommDialogModel.h"

#include <cstdio>

DShowCommDialogModel::~DShowCommDialogModel()
{
    if (m_observer)
        m_observer->TrafficGone();
}

void DShowCommDialogModel::Clear()
{
    m_text.clear();
    if (m_observer)
        m_observer->TrafficChanged();
}

// The text "\r\nAB" leaves the column at 2, whatever it was before.
bool DShowCommDialogModel::ShowText(const std::string& text)
{
    if (m_closedByUser)
        return false;
    // A text that begins with CR starts a new line; its CR LF takes no column.
    if (!text.empty() && text[0] == '\r')
        m_column = static_cast<int>(text.size()) - 2;
    else
        m_column += static_cast<int>(text.size());
    Append(text);
    return true;
}

void DShowCommDialogModel::ShowHex(unsigned char byte)
{
    if (m_closedByUser)
        return;
    // Tested before writing: at column 74 a byte still fits and moves it to 77, and the next one
    // wraps and ends at 6.
    if (m_column > kHexWrapColumn) {
        Append("\r\n   ");
        m_column = 3;
    }
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", byte);
    Append(hex);
    m_column += 3;
}

void DShowCommDialogModel::Append(const std::string& text)
{
    // Trimming precedes the append: 65001 characters shrink to 32512, the 11 of the marker
    // included.
    if (m_text.size() > kTrimAbove)
        m_text.replace(0, kLostCount, kLostText);
    m_text += text;
    if (m_observer)
        m_observer->TrafficChanged();
}
