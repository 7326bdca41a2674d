/*
 * Turns the debugger's argument list into settings and a file name, and translates execute strings
 * to and from plain command lines. ParseExecuteString relies on the group parser for brackets and
 * quotes and rebuilds each line with its quoting intact.
 */
#include "debugger/app/frame/DStartupCommandLine.h"

#include "grlib/GrAscii.h"
#include "grlib/GrExecuteString.h"
#include "grlib/GrParser.h"

DStartupCommandLine DStartupCommandLine::Parse(const std::vector<std::string>& arguments)
{
    DStartupCommandLine line;
    for (const std::string& argument : arguments) {
        if (argument.size() > 1 && argument[0] == '-') {
            const std::string flag = argument.substr(argument.compare(0, 2, "--") == 0 ? 2 : 1);
            // Matching uses the lower-case copy, while the settings name is cut from the original
            // spelling, so "-Settings=Lab" yields "Lab". "settings=" has 9 characters; requiring
            // 10 leaves out an empty name.
            const std::string folded = GrAsciiLowerCopy(flag);
            if (folded == "show")
                line.show = true;
            else if (flag.size() >= 10 && folded.compare(0, 9, "settings=") == 0)
                line.settingsName = flag.substr(9);
            continue;
        }
        if (line.file.empty() && !argument.empty())
            line.file = argument;
    }
    return line;
}

std::vector<std::string> ParseExecuteString(const std::string& text)
{
    std::vector<std::string> lines;
    for (const GrExecuteGroup& group : GrParseExecuteString(text)) {
        std::string line = group.command;
        // A quoted argument stays quoted, as the command's own reading of the name undoes it.
        if (group.hasArgument)
            line += " " + (group.quoted ? GrQuoted(group.argument) : group.argument);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string OpenExecuteString(const std::string& absolutePath) { return GrExecuteString("open", absolutePath); }
