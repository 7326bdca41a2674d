#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The expansion of the % macros in a tool's parameters, as plain text or for the shell that runs
// the tool line.

// The values of ToolMacroNames, in that order.
using ToolMacroValues = std::array<std::string, 6>;

// The environment variables that carry the values of ToolMacroNames to the tool's shell, in that
// order.
inline constexpr std::array<const char*, 6> kToolMacroVariables = {
    "QUORBEL_APPDIR", "QUORBEL_PROJDIR", "QUORBEL_MAINFILE", "QUORBEL_PATH", "QUORBEL_TITLE", "QUORBEL_EXT",
};

// Replaces the macros in `params` in one pass, left to right: at each "%" the first of
// ToolMacroNames that the text there starts with (case counts) gives its value; a "%" that starts
// none is kept. Values are never scanned again. The values go in as they stand: this is the text
// the output window shows, never the text a shell reads.
std::string ExpandMacroText(std::string_view params, const ToolMacroValues& values);

// The variables of kToolMacroVariables with `values`, byte for byte: what the tool's shell gets
// in its environment besides the program's own.
std::vector<std::pair<std::string, std::string>> ToolLineEnvironment(const ToolMacroValues& values);

// The tool line for "/bin/sh -c": `command` (taken as it stands, never expanded), a blank, and
// `params` with each macro replaced by a reference to its variable (kToolMacroVariables), never by
// its value. The text the shell reads is so the user's own text and ASCII references, whatever the
// values hold and whatever the locale; the values reach the shell only in its environment
// (ToolLineEnvironment) and are expanded there as data. Each reference is written for its place:
// "${V}" in double quotes and in a here-document, "\"${V}\"" outside quotes and in the word of a
// "${ }", "'\"${V}\"'" in single quotes (closing and opening them again). An empty value adds
// nothing, as the text expansion does; in a comment a macro adds nothing.
//
// A macro is refused, false with `refusal` naming it and saying why, where the shell would read
// the value as code again or where no reference can stand, whatever the value holds: in arithmetic
// ("$(( ))", "$[ ]", "(( ))", "let", an array subscript, "${name:offset}"), in a "[[ ]]" with a
// number comparison or "-v", in the arguments of "eval" and "trap", where bash takes it as a
// variable's name ("read", "unset", "printf -v", "test -v", a name of "declare" or "export" ...), in
// the script of a shell's "-c" (also a shell that another program starts) or a here-document a shell
// reads, among a shell's options, in the name of the command to run, right after "$" or "$NAME", in
// the name or an unknown form of a "${ }", in "$'...'", in a here-document's end word or a
// here-document whose end word is quoted, in backquotes whose text holds a backslash the shell takes
// out, and anywhere in a line whose reading this program cannot follow (a backslash before a line
// end, a here-string, an alias, a case form it does not know, a byte of a multi-byte character
// before a quoting character).
bool ExpandToolLineForShell(std::string_view command, std::string_view params, const ToolMacroValues& values,
                            std::string& line, std::string& refusal);
