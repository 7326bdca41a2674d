#pragma once
#include <array>
#include <string>
#include <string_view>

// The expansion of the % macros in a tool's parameters, as plain text or for the shell that runs
// the tool line.

// The values of ToolMacroNames, in that order.
using ToolMacroValues = std::array<std::string, 6>;

// Replaces the macros in `params` in one pass, left to right: at each "%" the first of
// ToolMacroNames that the text there starts with (case counts) gives its value; a "%" that starts
// none is kept. Values are never scanned again. The values go in as they stand.
std::string ExpandMacroText(std::string_view params, const ToolMacroValues& values);

// The tool line for "/bin/sh -c": `command` (taken as it stands, never expanded), a blank, and
// `params` with the macros replaced as ExpandMacroText does, but each value written so that the
// shell reads it back unchanged, as data, wherever the line puts it. The line is followed as the
// shell reads it (quotes, backquotes, "$( )" and "( )", "${ }" with its word, "case" patterns,
// comments and here-documents), and each value is quoted for its place: outside quotes in single
// quotes ("'" written as "'\''"; a value of letters, digits and "/._-+:@%" that starts no command
// word stands bare), inside double quotes with "\" before "$", "`", "\"" and "\\", inside the word
// of a "${ }" within double quotes in a pair of double quotes of its own, in a here-document with
// "\" before "$", "`" and "\\" (as it stands when the delimiter is quoted), and inside backquotes
// escaped once more. So a file named "x$(touch p).a51" reaches the tool as its own text and runs
// nothing, and "%Path%Title.%Ext" stays one word whether the line quotes it or not. An empty value
// outside quotes adds nothing, as it always has.
//
// Where no quoting can be trusted the line is refused rather than guessed at: a macro in an
// arithmetic expansion "$(( ))", in "$'...'", in the name or an operator of a "${ }" other than
// "-", "=", "?", "+" (with or without ":"), "#" and "%", right after a "$", in the delimiter of a
// here-document, after a backslash inside backquotes, or wherever the line's own quoting cannot be
// followed (a quote or substitution it never closes counts as open to the end); and a value with a
// line end in a here-document, or one that would end it. False then, with `refusal` saying why.
bool ExpandToolLineForShell(std::string_view command, std::string_view params, const ToolMacroValues& values,
                            std::string& line, std::string& refusal);

// `value` in single quotes for the shell ("it's" becomes "'it'\''s'").
std::string ShellSingleQuoted(std::string_view value);
