#pragma once
#include <string>
#include <vector>

// The command bar's list of typed lines, most recent first, at most kCapacity lines. A line equal
// to one in the list, ignoring case, replaces it at the top in the case last typed.
class DCommandHistory {
public:
    static constexpr int kCapacity = 20;

    // Puts `line` at the top; an empty line changes nothing. Returns false for an empty line.
    bool Add(const std::string& line);
    const std::vector<std::string>& Lines() const { return m_lines; }
    int Count() const { return static_cast<int>(m_lines.size()); }
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};
