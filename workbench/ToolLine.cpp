#include "workbench/ToolLine.h"

#include <vector>

#include "workbench/ProjectInfo.h"

namespace {

// Where the shell stands at a point of the tool line: the open quotes and substitutions, the
// innermost last.
enum class Quote { Single, Double, Backquote, Substitution };

std::string DoubleQuoteEscaped(std::string_view value)
{
    std::string text;
    for (char c : value) {
        if (c == '$' || c == '`' || c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

// Characters the shell takes as they stand anywhere in an unquoted word: a value made of these alone
// needs no quotes, so ordinary paths read as they always have.
bool NeedsNoQuotes(std::string_view value)
{
    for (char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == ':' || c == '@' || c == '%';
        if (!plain)
            return false;
    }
    return true;
}

bool EndsWord(char c)
{
    return c == ' ' || c == '\t' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' ||
           c == '>';
}

class ShellContext {
public:
    // Follows the literal text of the line. The values that Insert() writes leave the context as
    // they found it, so they need not be followed.
    void Follow(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool wordStart = m_wordStart;
            m_wordStart = false;
            if (m_escaped) {
                m_escaped = false;
                continue;
            }
            if (m_comment) {
                m_comment = c != '\n';
                m_wordStart = !m_comment;
                continue;
            }
            const Quote* top = m_open.empty() ? nullptr : &m_open.back();
            if (top && *top == Quote::Single) {
                if (c == '\'')
                    m_open.pop_back();
                continue;
            }
            if (c == '\\') {
                m_escaped = true;
            } else if (top && *top == Quote::Double) {
                if (c == '"') {
                    m_open.pop_back();
                } else if (c == '`') {
                    m_open.push_back(Quote::Backquote);
                    m_wordStart = true;
                } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '(') {
                    m_open.push_back(Quote::Substitution);
                    m_wordStart = true;
                    ++i;
                }
            } else if (c == '#' && wordStart) {
                m_comment = true;
            } else if (c == '\'') {
                m_open.push_back(Quote::Single);
            } else if (c == '"') {
                m_open.push_back(Quote::Double);
            } else if (c == '`') {
                if (top && *top == Quote::Backquote)
                    m_open.pop_back();
                else
                    m_open.push_back(Quote::Backquote);
                m_wordStart = true;
            } else if (c == '(') {
                m_open.push_back(Quote::Substitution);
                m_wordStart = true;
            } else if (c == ')' && top && *top == Quote::Substitution) {
                m_open.pop_back();
            } else {
                m_wordStart = EndsWord(c) || c == '\n';
            }
        }
    }

    // `value` written for the place the line has reached.
    std::string Insert(std::string_view value)
    {
        if (value.empty())
            return "";
        m_wordStart = false;
        if (m_comment) {
            // A comment ends at a line end: one inside the value would end it early.
            std::string text(value);
            for (char& c : text)
                if (c == '\n')
                    c = ' ';
            return text;
        }
        const bool inSingle = !m_open.empty() && m_open.back() == Quote::Single;
        const bool inDouble = !m_open.empty() && m_open.back() == Quote::Double;
        auto quoted = [&](std::string_view part) {
            if (inSingle) {
                const std::string text = ShellSingleQuoted(part);
                return text.substr(1, text.size() - 2);  // the line's own quotes stand around it
            }
            if (inDouble)
                return DoubleQuoteEscaped(part);
            return NeedsNoQuotes(part) ? std::string(part) : ShellSingleQuoted(part);
        };
        std::string text = quoted(value);
        if (m_escaped) {
            // The line's "\" takes the first character written here. A line end it would drop
            // (a continued line), so one goes first; any other first character of the value
            // stands for itself escaped or not.
            text = value.front() == '\n' ? "\n" + text : value.front() + quoted(value.substr(1));
            m_escaped = false;
        }
        // Inside backquotes the shell removes one level of "\" before "\\", "`" and "$" (and before
        // "\"" when the backquotes stand in double quotes) before it reads the command.
        for (std::size_t level = m_open.size(); level-- > 0;) {
            if (m_open[level] != Quote::Backquote)
                continue;
            const bool inQuotedBackquote = level > 0 && m_open[level - 1] == Quote::Double;
            std::string escaped;
            for (char c : text) {
                if (c == '\\' || c == '`' || c == '$' || (inQuotedBackquote && c == '"'))
                    escaped += '\\';
                escaped += c;
            }
            text = std::move(escaped);
        }
        return text;
    }

private:
    std::vector<Quote> m_open;
    bool m_escaped = false;   // the last character was a "\" outside single quotes
    bool m_comment = false;   // in a "#" comment, which runs to the line end
    bool m_wordStart = true;  // the next character starts a word ("#" there starts a comment)
};

}  // namespace

std::string ShellSingleQuoted(std::string_view value)
{
    std::string text = "'";
    for (char c : value) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    text += '\'';
    return text;
}

std::string ExpandMacroText(std::string_view params, const ToolMacroValues& values, MacroQuoting quoting)
{
    static_assert(std::tuple_size_v<ToolMacroValues> == ToolMacroNames.size());
    if (params.find('%') == std::string_view::npos)
        return std::string(params);
    ShellContext shell;
    std::string result;
    std::string_view rest = params;
    while (true) {
        const std::size_t percent = rest.find('%');
        if (percent == std::string_view::npos) {
            result += rest;
            break;
        }
        std::size_t macro = 0;
        while (macro < ToolMacroNames.size() && !rest.substr(percent).starts_with(ToolMacroNames[macro]))
            ++macro;
        if (macro == ToolMacroNames.size()) {
            result += rest.substr(0, percent + 1);
            shell.Follow(rest.substr(0, percent + 1));
            rest.remove_prefix(percent + 1);
            continue;
        }
        result += rest.substr(0, percent);
        shell.Follow(rest.substr(0, percent));
        result += quoting == MacroQuoting::ForShell ? shell.Insert(values[macro]) : values[macro];
        rest.remove_prefix(percent + std::string_view(ToolMacroNames[macro]).size());
    }
    return result;
}
