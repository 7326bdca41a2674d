#include "debugger/app/frame/DCommandHistory.h"

#include <algorithm>

#include "grlib/GrAscii.h"

bool DCommandHistory::Add(const std::string& line)
{
    if (line.empty())
        return false;
    auto same = std::find_if(m_lines.begin(), m_lines.end(),
                             [&line](const std::string& entry) { return GrEqualNoCase(entry, line); });
    if (same != m_lines.end())
        m_lines.erase(same);
    // The oldest goes before the new line comes in, so the list never holds more than the capacity.
    while (static_cast<int>(m_lines.size()) >= kCapacity)
        m_lines.pop_back();
    m_lines.insert(m_lines.begin(), line);
    return true;
}
