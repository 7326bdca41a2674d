#pragma once
#include <array>
#include <string>
#include <string_view>

// The expansion of the % macros in a tool's parameters, as plain text or for the shell that runs
// the tool line.

// How an inserted value is written.
enum class MacroQuoting {
    AsText,    // as it stands
    ForShell,  // so that "/bin/sh -c" reads it back unchanged, as data, wherever it stands
};

// The values of ToolMacroNames, in that order.
using ToolMacroValues = std::array<std::string, 6>;

// Replaces the macros in `params` in one pass, left to right: at each "%" the first of
// ToolMacroNames that the text there starts with (case counts) gives its value; a "%" that starts
// none is kept. Values are never scanned again.
//
// ForShell follows the shell's quoting through the parameters and writes each value for the place
// it stands in: outside quotes as it stands when it holds only letters, digits and "/._-+,:@%",
// else in single quotes, inside double quotes with "\" before "$", "`",
// "\"" and "\\", inside single quotes with each "'" written as "'\''", and inside backquotes
// escaped once more for each level. So a file named "x$(touch p).a51" or a folder with a blank
// reaches the tool as its own text and runs nothing, and "%Path%Title.%Ext" stays one word whether
// the line quotes it or not. An empty value outside quotes adds nothing, as it always has.
std::string ExpandMacroText(std::string_view params, const ToolMacroValues& values, MacroQuoting quoting);

// `value` in single quotes for the shell ("it's" becomes "'it'\''s'").
std::string ShellSingleQuoted(std::string_view value);
