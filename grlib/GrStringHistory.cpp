#include "grlib/GrStringHistory.h"

#include <algorithm>

GrStringHistory::GrStringHistory(int capacity)
    : m_entries(static_cast<std::size_t>(std::max(capacity, 0)))
{
}

void GrStringHistory::Add(const std::string& text)
{
    // A history without places keeps nothing (there is no last entry to drop).
    if (text.empty() || m_entries.empty())
        return;
    auto same = std::find(m_entries.begin(), m_entries.end(), text);
    if (same == m_entries.end())
        same = m_entries.end() - 1;
    // Shift the entries before the dropped one down by one place and put the text in front.
    std::move_backward(m_entries.begin(), same, same + 1);
    m_entries.front() = text;
}

const std::string& GrStringHistory::Entry(int index) const
{
    static const std::string kEmpty;
    if (index < 0 || index >= Capacity())
        return kEmpty;
    return m_entries[static_cast<std::size_t>(index)];
}

std::vector<std::string> GrStringHistory::Items() const
{
    std::vector<std::string> items;
    for (const std::string& entry : m_entries)
        if (!entry.empty())
            items.push_back(entry);
    return items;
}

std::string GrStringHistory::MostRecent(bool use) const
{
    return use ? Entry(0) : std::string();
}

void GrStringHistory::Exchange(bool saving, std::string& text)
{
    if (saving)
        Add(text);
    text = Entry(0);
}
