#include "workbench/SyntaxColouring.h"

#include <array>
#include <string>

#include "workbench/AsciiText.h"

namespace {

// The special characters as a table of 256 flags, rebuilt when the settings' text changes.
class SpecialSet {
public:
    const SpecialSet& Refreshed()
    {
        if (m_source != theIdeLexer.specialChars) {
            m_source = theIdeLexer.specialChars;
            m_flags.fill(false);
            for (char c : m_source)
                m_flags[static_cast<unsigned char>(c)] = true;
        }
        return *this;
    }
    bool Contains(char c) const { return m_flags[static_cast<unsigned char>(c)]; }

private:
    std::string m_source;
    std::array<bool, 256> m_flags{};
};

SpecialSet g_specialSet;

bool IsHexLetter(char c)
{
    const char lower = GrAsciiLower(c);
    return lower >= 'a' && lower <= 'f';
}

bool IsHexDigit(char c)
{
    return IsAsciiDigit(c) || IsHexLetter(c);
}

bool StartsWith(std::string_view text, const std::string& marker)
{
    return !marker.empty() && text.substr(0, marker.size()) == marker;
}

// The colour of a new block in state `state`.
ColourIndex StateColour(unsigned state)
{
    const IdeLexerSettings& s = theIdeLexer;
    if (state & (kInLineComment | kInBlockComment))
        return MakeColourIndex(s.comments);
    if (state & kInString)
        return MakeColourIndex(s.strings);
    if (state & kInCharacter)
        return MakeColourIndex(s.characters);
    return MakeColourIndex(s.plain);
}

}  // namespace

int LineCommentAt(std::string_view text)
{
    const IdeLexerSettings& s = theIdeLexer;
    if (StartsWith(text, s.commentLine))
        return static_cast<int>(s.commentLine.size());
    if (StartsWith(text, s.commentLine2))
        return static_cast<int>(s.commentLine2.size());
    return 0;
}

bool ScanNumber(std::string_view text, int& length)
{
    const SpecialSet& special = g_specialSet.Refreshed();
    const auto tokenLength = static_cast<std::size_t>(length);
    const std::string_view token = text.substr(0, tokenLength);
    if (token.size() > 2 && token[0] == '0' && token[1] == 'x') {
        std::size_t digits = 0;
        while (2 + digits < token.size() && IsHexDigit(token[2 + digits]))
            ++digits;
        length = static_cast<int>(2 + digits);
        return true;
    }
    bool afterPoint = false;
    bool afterHexLetter = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (IsAsciiDigit(c))
            continue;
        if (IsHexLetter(c)) {
            if (afterPoint)
                return false;
            afterHexLetter = true;
            continue;
        }
        if (c == '.') {
            if (afterPoint || afterHexLetter)
                return false;
            afterPoint = true;
            continue;
        }
        if (c == 'h' && i > 0 && !afterPoint) {
            const bool atEnd = i + 1 >= text.size();
            const char next = atEnd ? '\0' : text[i + 1];
            if (atEnd || next == ' ' || next == '\t' || next == '\r' || next == '\n' || special.Contains(next)) {
                length = static_cast<int>(i + 1);
                return true;
            }
        }
        return false;
    }
    return true;
}

unsigned ColourLine(unsigned previousState, std::string_view line, std::vector<TextBlock>* blocks)
{
    if (line.empty())
        return previousState & kInBlockComment;
    const IdeLexerSettings& s = theIdeLexer;
    const SpecialSet& special = g_specialSet.Refreshed();
    const std::size_t length = line.size();
    unsigned state = previousState;
    bool newBlock = true;
    auto append = [blocks](std::size_t column, ColourIndex colour) {
        if (blocks)
            blocks->push_back({static_cast<int>(column), colour});
    };
    for (std::size_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (newBlock) {
            append(i, StateColour(state));
            newBlock = false;
        }
        if (state & kInBlockComment) {
            // The "*" may be the character at i itself: "/**/" closes at once.
            std::size_t j = i + 1;
            while (j < length && !(line[j - 1] == '*' && line[j] == '/'))
                ++j;
            if (j >= length)
                return kInBlockComment;
            state = 0;
            i = j;
            newBlock = true;
            continue;
        }
        if (c == '/' && i + 1 < length && line[i + 1] == '*') {
            append(i, MakeColourIndex(s.comments));
            state = kInBlockComment;
            ++i;
            continue;
        }
        if (LineCommentAt(line.substr(i)) > 0) {
            append(i, MakeColourIndex(s.comments));
            return 0;
        }
        if (state & kInString) {
            if (c == s.stringDelimiter) {
                state &= ~kInString;
                newBlock = true;
            }
            continue;
        }
        if (s.stringDelimiter != '\0' && c == s.stringDelimiter) {
            append(i, MakeColourIndex(s.strings));
            state |= kInString;
            continue;
        }
        if (state & kInCharacter) {
            if (c == s.charDelimiter) {
                state &= ~kInCharacter;
                newBlock = true;
            }
            continue;
        }
        if (s.charDelimiter != '\0' && c == s.charDelimiter) {
            append(i, MakeColourIndex(s.characters));
            state |= kInCharacter;
            continue;
        }
        if (!blocks)
            continue;
        if (special.Contains(c)) {
            append(i, MakeColourIndex(s.special));
            newBlock = true;
            continue;
        }
        // Inside a word nothing is looked up: "xmov" holds no keyword "mov".
        if (i > 0 && (IsAsciiLetterOrDigit(line[i - 1]) || line[i - 1] == '_'))
            continue;
        std::size_t tokenEnd = i;
        while (tokenEnd < length && !special.Contains(line[tokenEnd]))
            ++tokenEnd;
        int matched = static_cast<int>(tokenEnd - i);
        TextStyle keyword;
        if (FindKeyword(line.data() + i, matched, keyword)) {
            append(i, MakeColourIndex(keyword));
        } else if (matched = static_cast<int>(tokenEnd - i); ScanNumber(line.substr(i), matched)) {
            append(i, MakeColourIndex(s.numbers));
        } else {
            continue;
        }
        i += static_cast<std::size_t>(matched) - 1;
        newBlock = true;
    }
    return state & kInBlockComment;
}
