#include "debugger/app/frame/DStartupCommandLine.h"

#include "grlib/GrAscii.h"
#include "grlib/GrParser.h"

DStartupCommandLine DStartupCommandLine::Parse(const std::vector<std::string>& arguments)
{
    DStartupCommandLine line;
    for (const std::string& argument : arguments) {
        if (argument.size() > 1 && argument[0] == '-') {
            const std::string flag = argument.substr(argument.compare(0, 2, "--") == 0 ? 2 : 1);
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
    size_t at = 0;
    while (at < text.size()) {
        const size_t groupStart = at;
        if (text[at] == '[')
            ++at;
        size_t end = text.find_first_of("(]", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '(') {
            ++at;
            std::string argument;
            if (at < text.size() && text[at] == '"') {
                // Up to the closing quote; a doubled quote is part of the name and stays doubled,
                // as the command's own reading of the quoted name undoubles it.
                size_t close = text.find('"', at + 1);
                while (close != std::string::npos && close + 1 < text.size() && text[close + 1] == '"')
                    close = text.find('"', close + 2);
                const size_t stop = close == std::string::npos ? text.size() : close;
                argument = "\"" + text.substr(at + 1, stop - at - 1) + "\"";
                at = close == std::string::npos ? text.size() : close + 1;
            } else {
                size_t stop = text.find(')', at);
                if (stop == std::string::npos)
                    stop = text.size();
                argument = text.substr(at, stop - at);
                at = stop;
            }
            if (at < text.size() && text[at] == ')')
                ++at;
            line += " " + argument;
        }
        if (at < text.size() && text[at] == ']')
            ++at;
        if (!line.empty())
            lines.push_back(line);
        if (at == groupStart)
            ++at;  // never stands still on a stray character
    }
    return lines;
}

std::string OpenExecuteString(const std::string& absolutePath) { return "[open(" + GrQuoted(absolutePath) + ")]"; }
