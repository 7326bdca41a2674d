/*
 * Builds the popup text from a word and its help, in one of three layouts chosen by the number of
 * bars.
 */
#include "workbench/WordHelp.h"

#include <algorithm>
#include <vector>

namespace {
// The popup keeps room for 50 pieces.
constexpr std::size_t kMaxBars = 49;
}  // namespace

std::string WordHelpText(std::string_view word, std::string_view help)
{
    const auto bars = static_cast<std::size_t>(std::count(help.begin(), help.end(), '|'));
    if (bars > kMaxBars)
        return "error in helpstring";
    std::string text = std::string(word) + ":\t ";
    if (bars == 0)
        return text + std::string(help);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t bar = help.find('|'); bar != std::string_view::npos; bar = help.find('|', start)) {
        pieces.push_back(help.substr(start, bar - start));
        start = bar + 1;
    }
    // The text after the last bar, possibly empty. At least one bar was found, so there are two or
    // more pieces and pieces[1] exists below.
    pieces.push_back(help.substr(start));
    text += pieces[0];
    if (pieces.size() == 2)
        return text + "\n\t " + std::string(pieces[1]);
    text += "\n\n\t ";
    text += pieces[1];
    for (std::size_t i = 2; i < pieces.size(); ++i) {
        text += "\n\t ";
        text += pieces[i];
    }
    return text;
}
