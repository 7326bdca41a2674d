/*
 * Turns execute strings into command groups and builds such strings. The parser makes one pass
 * with a single position, at, which ReadQuoted also moves forward, so quoted text is never
 * searched for brackets. Missing closing characters are tolerated: the end of the text closes
 * whatever is open.
 */
#include "grlib/GrExecuteString.h"

#include "grlib/GrParser.h"

namespace {

// The text between the quotes that start at `at`, doubled quotes read as one; `at` moves past the
// closing quote (to the end when it is missing).
std::string ReadQuoted(const std::string& text, size_t& at)
{
    std::string argument;
    for (++at; at < text.size(); ++at) {
        if (text[at] != '"') {
            argument += text[at];
            continue;
        }
        // The pair is tested before the single quote is taken as the end: "a""b" gives a"b, and
        // both characters of the pair are skipped.
        if (at + 1 < text.size() && text[at + 1] == '"') {
            argument += '"';
            ++at;
            continue;
        }
        ++at;
        break;
    }
    return argument;
}

}  // namespace

std::vector<GrExecuteGroup> GrParseExecuteString(const std::string& text)
{
    std::vector<GrExecuteGroup> groups;
    size_t at = 0;
    while (at < text.size()) {
        const size_t groupStart = at;
        if (text[at] == '[')
            ++at;
        // The command word needs no opening bracket, so the plain text open gives a group with
        // that command and no argument.
        size_t end = text.find_first_of("(]", at);
        if (end == std::string::npos)
            end = text.size();
        GrExecuteGroup group;
        group.command = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '(') {
            ++at;
            group.hasArgument = true;
            if (at < text.size() && text[at] == '"') {
                group.quoted = true;
                group.argument = ReadQuoted(text, at);
            } else {
                // Without quotes the first ")" ends the argument, and quotes further in are
                // ordinary characters.
                size_t stop = text.find(')', at);
                if (stop == std::string::npos)
                    stop = text.size();
                group.argument = text.substr(at, stop - at);
                at = stop;
            }
            if (at < text.size() && text[at] == ')')
                ++at;
        }
        if (at < text.size() && text[at] == ']')
            ++at;
        // "[]" is dropped here, while "[()]" stays as a group with an empty command and an empty
        // argument.
        if (!group.command.empty() || group.hasArgument)
            groups.push_back(std::move(group));
        if (at == groupStart)
            ++at;  // never stands still on a stray character
    }
    return groups;
}

std::string GrExecuteString(const std::string& command, const std::string& argument)
{
    // The command goes in unchanged, so it must hold neither "(" nor "]", where the parser would
    // end the word.
    return "[" + command + "(" + GrQuoted(argument) + ")]";
}
