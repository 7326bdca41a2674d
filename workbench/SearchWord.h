#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Quorbel's searches: the toolbar's search word and the Find and Replace dialogs' Find Next. Their
// state is one for the whole run, shared by every source view, and lives here (theSearchState).
//
// The toolbar's search word: one search position and one last word. Each search goes on from the
// end of the last match, without regard to ASCII case, wrapping at the end of the text.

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

// What Find or Replace looked for last; Find Next (F3) goes on with it in any view.
struct FindOptions {
    std::string text;  // UTF-8, as typed
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
};

// The search state of the run: the one owner of both.
struct SearchState {
    SearchPosition toolbar;  // the toolbar's search word
    FindOptions lastFind;    // Find, Replace and Find Next
};
extern SearchState theSearchState;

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

// Find Next over a text the editor holds. `findIn(from, to)` looks for the text of the options
// between two offsets of it (downwards, or upwards when `from` > `to`), with the options' case and
// whole-word rules, and gives the match's start and end.
struct TextRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const TextRange&) const = default;
};
using FindInRange = std::function<std::optional<TextRange>(std::size_t from, std::size_t to)>;

// Downwards from the selection's end (upwards from its start) to the end (start) of the text of
// `length`; when nothing is there, once more through the whole text from the other end, so the
// search wraps. Not found, or an empty text to look for: "Cannot find string  <text>" is shown.
std::optional<TextRange> FindNextWrapping(const FindOptions& options, std::size_t selectionStart,
                                          std::size_t selectionEnd, std::size_t length, const FindInRange& findIn);

// The bytes of `utf8` in Windows-1252, the code page of documents that are not UTF-8, so that a
// word typed in the search box finds "Grüße" there too. False, `bytes` unchanged, when `utf8` is
// not valid UTF-8 or holds a character the code page lacks.
bool EncodeWindows1252(std::string_view utf8, std::string& bytes);
