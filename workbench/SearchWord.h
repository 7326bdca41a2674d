#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The toolbar's search word: one search position and one last word for the whole run, shared by
// every source view. Each search goes on from the end of the last match, without regard to ASCII
// case, wrapping at the end of the text.

// A place in a text: line and column (bytes) from 0.
struct TextPoint {
    int line = 0;
    int column = 0;
    bool operator==(const TextPoint&) const = default;
};

struct SearchPosition {
    TextPoint point;       // after the last match; its line is the line count after a miss
    std::string lastWord;  // case counts when a new word is compared with it
};

extern SearchPosition theSearchPosition;

inline constexpr const char* kSearchNotFoundFormat = "Cannot find string  %s";
std::string SearchNotFoundText(const std::string& word);

// The number of lines of `text` as an editor counts them: its line ends (CR LF, LF or CR) plus one.
int TextLineCount(std::string_view text);
// The offset of `point` in `text`; a column beyond its line's end stops at the line end, a line
// beyond the last gives the text's end.
std::size_t OffsetOfPoint(std::string_view text, TextPoint point);
TextPoint PointOfOffset(std::string_view text, std::size_t offset);

// The first place at or after `from` where `word` stands in `text`, compared without regard to
// ASCII case; when there is none there, the first from the start. npos when the word is empty or
// does not occur.
std::size_t FindNoCaseWrapping(std::string_view text, std::string_view word, std::size_t from);

// The search-word command over the text of a view: true with the match's start (its length is
// the word's); false after "Cannot find string  <word>" was shown, the next search then starting
// from the top.
bool SearchWord(SearchPosition& position, std::string_view text, const std::string& word, TextPoint& matchStart);

// The bytes of `utf8` in Windows-1252, the code page of documents that are not UTF-8, so that a
// word typed in the search box finds "Grüße" there too. False, `bytes` unchanged, when `utf8` is
// not valid UTF-8 or holds a character the code page lacks.
bool EncodeWindows1252(std::string_view utf8, std::string& bytes);
