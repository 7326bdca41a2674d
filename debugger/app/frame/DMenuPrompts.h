#pragma once
#include <string>

// The prompt of each menu, toolbar and key command, as the command's own string: the text before
// "\n" goes to the status bar while the item is highlighted, the text after it is the tool tip of
// its toolbar button.
namespace debrix_menu {

// The status-bar prompt of command `id`; empty when the command has none.
std::string StatusPrompt(int id);
// The tool tip of command `id`, with its first key in brackets when it has one ("Step Over (F8)");
// empty when the command has none.
std::string ToolTip(int id);

}  // namespace debrix_menu
