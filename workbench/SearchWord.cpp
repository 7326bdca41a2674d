#include "workbench/SearchWord.h"

#include <algorithm>
#include <iterator>

#include "workbench/AsciiText.h"
#include "workbench/WorkbenchUi.h"

SearchState theSearchState;

namespace {

// The length of the line end at `i`, 0 when none starts there.
std::size_t LineEndAt(std::string_view text, std::size_t i)
{
    if (text[i] == '\n')
        return 1;
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

bool MatchesNoCaseAt(std::string_view text, std::string_view word, std::size_t at)
{
    for (std::size_t k = 0; k < word.size(); ++k)
        if (GrAsciiLower(text[at + k]) != GrAsciiLower(word[k]))
            return false;
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from, std::size_t lastStart)
{
    for (std::size_t at = from; at <= lastStart; ++at)
        if (MatchesNoCaseAt(text, word, at))
            return at;
    return std::string_view::npos;
}

}  // namespace

std::string SearchNotFoundText(const std::string& word)
{
    return "Cannot find string  " + word;
}

int TextLineCount(std::string_view text)
{
    int lines = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = LineEndAt(text, i);
        lines += end ? 1 : 0;
        i += end ? end : 1;
    }
    return lines;
}

std::size_t OffsetOfPoint(std::string_view text, TextPoint point)
{
    std::size_t i = 0;
    for (int line = 0; line < point.line; ++line) {
        while (i < text.size() && LineEndAt(text, i) == 0)
            ++i;
        if (i >= text.size())
            return text.size();
        i += LineEndAt(text, i);
    }
    for (int column = 0; column < point.column && i < text.size() && LineEndAt(text, i) == 0; ++column)
        ++i;
    return i;
}

TextPoint PointOfOffset(std::string_view text, std::size_t offset)
{
    TextPoint point;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size() && i < offset;) {
        const std::size_t end = LineEndAt(text, i);
        if (end == 0) {
            ++i;
            continue;
        }
        i += end;
        if (i > offset)
            break;
        ++point.line;
        lineStart = i;
    }
    point.column = static_cast<int>((offset < text.size() ? offset : text.size()) - lineStart);
    return point;
}

std::size_t FindNoCaseWrapping(std::string_view text, std::string_view word, std::size_t from)
{
    if (word.empty() || word.size() > text.size())
        return std::string_view::npos;
    const std::size_t lastStart = text.size() - word.size();
    if (from <= lastStart)
        if (const std::size_t found = FindNoCase(text, word, from, lastStart); found != std::string_view::npos)
            return found;
    return FindNoCase(text, word, 0, from <= lastStart ? from : lastStart);
}

bool SearchWord(SearchPosition& position, std::string_view text, const std::string& word, TextPoint& matchStart)
{
    if (position.point.line == TextLineCount(text) || word != position.lastWord) {
        position.point = {};
        position.lastWord = word;
    }
    const std::size_t found = FindNoCaseWrapping(text, word, OffsetOfPoint(text, position.point));
    if (found == std::string_view::npos) {
        ShowWorkbenchMessage(SearchNotFoundText(word));
        position.point.line = TextLineCount(text);
        return false;
    }
    position.lastWord = word;
    matchStart = PointOfOffset(text, found);
    position.point = {matchStart.line, matchStart.column + static_cast<int>(word.size())};
    return true;
}

std::optional<TextRange> FindNextWrapping(const FindOptions& options, std::size_t selectionStart,
                                          std::size_t selectionEnd, std::size_t length, const FindInRange& findIn)
{
    std::optional<TextRange> found;
    if (!options.text.empty()) {
        found = options.down ? findIn(selectionEnd, length) : findIn(selectionStart, 0);
        if (!found)
            found = options.down ? findIn(0, length) : findIn(length, 0);
    }
    if (!found)
        ShowWorkbenchMessage(SearchNotFoundText(options.text));
    return found;
}

namespace {

// Columns: byte 0x80 + index, its character (0: the byte stands for none).
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The next character of `text` from `offset` (moved past it); false for a malformed sequence.
bool NextCodePoint(std::string_view text, std::size_t& offset, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || offset + static_cast<std::size_t>(length) > text.size())
        return false;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[offset + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3F);
    }
    offset += static_cast<std::size_t>(length);
    return true;
}

}  // namespace

bool EncodeWindows1252(std::string_view utf8, std::string& bytes)
{
    std::string result;
    for (std::size_t offset = 0; offset < utf8.size();) {
        char32_t code = 0;
        if (!NextCodePoint(utf8, offset, code))
            return false;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            result += static_cast<char>(code);
            continue;
        }
        const char32_t* high = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), code);
        if (high == std::end(kWindows1252High))
            return false;
        result += static_cast<char>(0x80 + (high - std::begin(kWindows1252High)));
    }
    bytes = std::move(result);
    return true;
}
