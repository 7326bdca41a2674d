#pragma once
#include <string>
#include <string_view>

// The text of the word-help popup, the same in the IDE (WordHelp on a selected keyword) and in
// the lexer editor (its help-text test): the word, ":\t " and the help text, where each "|" of
// the help starts a new line. With three or more pieces an empty line follows the first piece:
//   word:\t first\n\n\t second\n\t third
// with two: word:\t first\n\t second. A help text with 50 or more "|" gives
// "error in helpstring" alone.
std::string WordHelpText(std::string_view word, std::string_view help);

// The title of the popup.
inline constexpr const char* kWordHelpTitle = "help";
