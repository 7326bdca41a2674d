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
// A macro is refused, false with `refusal` naming it, saying why and what to write instead, where
// a shell would read the value as code again or where no reference can stand. The verdict depends
// on the line alone: never on what the values hold, nor on whether they are empty (a "\" before a
// macro goes with it either way). Refused: arithmetic ("$(( ))", "$[ ]", "(( ))", "let", an array
// subscript, "${name:offset}"), a "[[ ]]" with a number comparison or "-v", the arguments of "eval",
// "trap", "compgen" and "complete" and of a command named by an expansion ("$X", "$SHELL"), where
// bash takes it as a variable's name ("read", "unset", "printf -v", "test -v", a name of "declare" or
// "export" ...), a value given to a variable a shell reads as code (BASH_ENV, ENV, PS0 to PS4,
// PROMPT_COMMAND) or one bash evaluates as arithmetic (made an integer or a name reference anywhere
// on the line, or bash's own RANDOM, OPTIND ...), the script of a shell's "-c", a word among a
// shell's options (wherever the shell's name stands, whatever program starts it, up to its script)
// unless it starts with text other than "-" or with a folder macro (%AppDir, %ProjDir, %MainFile,
// %Path: full paths when not empty), a line that pipes text into a shell or writes a file that it
// then runs, a here-document a shell reads, the name of the command to run (unless it starts with
// %AppDir or %ProjDir and holds no other value), right after "$" or "$NAME", the name or an unknown
// form of a "${ }", "$'...'", a here-document's end word or a here-document whose end word is quoted,
// backquotes whose text holds a backslash the shell takes out, and anywhere in a line whose reading
// this program cannot follow (a backslash before a line end, a here-string, an alias, a case form it
// does not know, a byte of a multi-byte character that is not UTF-8 before a quoting character).
bool ExpandToolLineForShell(std::string_view command, std::string_view params, const ToolMacroValues& values,
                            std::string& line, std::string& refusal);
