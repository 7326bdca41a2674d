#pragma once
#include <string>
#include <vector>

// Execute strings: what one instance of a program hands another (and what a file manager may
// send): a sequence of bracketed groups, each a command word with an optional argument in
// parentheses, such as [open("/home/u/prog.ihx")]. A quoted argument ends only at its closing
// quote, so it may hold ")", "]", line ends and tabs; inside it two double quotes in a row stand
// for one. Debrix51 and Quorbel both hand over their files so.

struct GrExecuteGroup {
    std::string command;
    std::string argument;      // without its quotes, doubled quotes read as one
    bool hasArgument = false;  // the group had parentheses
    bool quoted = false;       // the argument was in double quotes (a missing closing quote at the end is no error)
    bool operator==(const GrExecuteGroup&) const = default;
};

// The groups of `text` in order; one with neither a command word nor parentheses is left out.
std::vector<GrExecuteGroup> GrParseExecuteString(const std::string& text);

// The group that gives `command` the argument `argument`, quoted so that no argument can end the
// group early and add a group of its own: [command("argument")].
std::string GrExecuteString(const std::string& command, const std::string& argument);
