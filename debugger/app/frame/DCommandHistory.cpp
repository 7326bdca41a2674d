#include "debugger/app/frame/DCommandHistory.h"

#include <algorithm>
#include <cctype>

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool DCommandHistory::Add(const std::string& line)
{
    if (line.empty())
        return false;
    auto same = std::find_if(m_lines.begin(), m_lines.end(),
                             [&line](const std::string& entry) { return EqualIgnoringCase(entry, line); });
    if (same != m_lines.end())
        m_lines.erase(same);
    // The oldest goes before the new line comes in, so the list never holds more than the capacity.
    while (static_cast<int>(m_lines.size()) >= kCapacity)
        m_lines.pop_back();
    m_lines.insert(m_lines.begin(), line);
    return true;
}
