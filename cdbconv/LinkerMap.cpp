#include "cdbconv/LinkerMap.h"

#include <istream>
#include <string>
#include <vector>

namespace {

bool IsHexNumber(std::string_view word)
{
    if (word.empty() || word.size() > 8)
        return false;
    for (char c : word) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!digit)
            return false;
    }
    return true;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos)
            break;
        size_t end = line.find_first_of(" \t\r", at);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

} // namespace

// The linker writes a symbol as its value and its name, "     00000008  _bp   _bp" (the defining
// module after them) in the wide form, "  0008  _bp" in the narrow one, and some lines begin with an
// area letter ("C:"). Older linkers put several value-name pairs on one line. A name after a word
// that is no number (a module column, a header) is not a definition.
std::optional<uint32_t> FindLinkerMapValue(std::istream& map, std::string_view symbol)
{
    std::string line;
    while (std::getline(map, line)) {
        const std::vector<std::string_view> words = Words(line);
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == symbol && IsHexNumber(words[i - 1]))
                return static_cast<uint32_t>(std::stoul(std::string(words[i - 1]), nullptr, 16));
        }
    }
    return std::nullopt;
}
