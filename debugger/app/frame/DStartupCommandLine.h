#pragma once
#include <string>
#include <vector>

// The debugger's command line. Only "-" and "--" introduce options, so "/home/u/prog.ihx" is a
// file. "-show" (any case) turns the traffic display on; "-settings=NAME" (any case, NAME not
// empty) names the settings. Other options are accepted and have no effect; the first plain word
// is the file to open, later ones are ignored.
struct DStartupCommandLine {
    bool show = false;
    std::string settingsName;
    std::string file;

    static DStartupCommandLine Parse(const std::vector<std::string>& arguments);
};

// The parts of an execute string that another instance (or a file manager) sends: a sequence of
// bracketed groups, each a command word with an optional argument in parentheses, such as
// [open("/home/u/prog.ihx")]. Each group becomes one command line: the word, and a blank and the
// argument when there is one. A quoted argument ends only at its closing quote, so it may hold
// ")" and "]"; inside it two double quotes in a row stand for one quote of the name. It stays
// quoted in the line as it came, so the command sees one name even with blanks or quotes in it.
std::vector<std::string> ParseExecuteString(const std::string& text);

// The execute string that opens `absolutePath`: the path quoted with its quotes doubled, so no name
// can end the group early and add a command of its own.
std::string OpenExecuteString(const std::string& absolutePath);
