#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/AsciiText.h"
#include "workbench/LexerColours.h"

// The IDE's side of lexer definitions: the lexer settings that colour every source view (colours
// held as RGB values), the keyword buckets, the reading of lexer files, the built-in definition
// and the keyword and help lookups. Process-wide state of the user-interface thread.

struct TextStyle {
    Rgb colour = 0;
    int bold = 0;  // 0 or 1 as read; any non-zero value draws bold
};

struct IdeLexerSettings {
    Rgb background = 0;
    TextStyle plain;
    TextStyle numbers;
    TextStyle special;
    TextStyle strings;
    TextStyle characters;
    TextStyle comments;
    // Always ends with blank, CR, LF and tab once set through SetIdeSpecialChars.
    std::string specialChars;
    char stringDelimiter = '\0';  // NUL: none
    char charDelimiter = '\0';
    std::string commentLine;
    std::string commentLine2;
    // Read and kept; the colouring uses the fixed markers "/*" and "*/".
    std::string commentBlockStart;
    std::string commentBlockEnd;
};

// The settings in use; empty (all black, no delimiters or markers) until a lexer is loaded.
extern IdeLexerSettings theIdeLexer;

// Sets the special characters to `text` followed by blank, CR, LF and tab.
void SetIdeSpecialChars(const std::string& text);

// One keyword as the colouring looks it up.
struct KeywordEntry {
    std::string word;       // as read from the lexer file
    std::string lowerWord;  // the same in lower case; every comparison uses it
    std::string help;       // "" when the section has no help texts
    Rgb colour = 0;         // of the word's section
    int bold = 0;           // of the word's section
};

// 27 buckets by first character (KeywordBucketOf), each in descending order without regard to
// case; a word added again goes in front of its older entries, so it is found first.
using KeywordBucketArray = std::array<std::vector<KeywordEntry>, kKeywordBucketCount>;
const KeywordBucketArray& KeywordBuckets();

// Reads [`section`] into the lexer settings: 1, or 0 for a missing file ("can't find <path>"
// when `showMessages`) or a file without "Version" (no message). The location rule applies to
// `file`.
int ReadLexerMain(const std::string& file, int showMessages, const std::string& section);
// Reads a whole lexer file into the settings and adds its words to the buckets (never emptying
// them): 1, or 0 when the main section fails, [SECTIONS] "count" is 0 or missing, or a section
// name is empty (checked before any word is added; no message for either).
int ReadLexerSections(const std::string& file, int showMessages, const std::string& mainSection);
// Why `file` cannot serve as a lexer, in a sentence that names the file (its path after the
// location rule) and what is wrong; "" when ReadLexerSections would read it.
std::string LexerFileProblem(const std::string& file, const std::string& mainSection);
// A project's lexer in place of the one in use: the keywords are emptied first, so the words of
// the lexer used before never colour the project. A file that cannot be read is named in a
// message with what is wrong, and `fallbackFile` (the default lexer) colours instead, or the
// built-in definition when that fails too (or is `file` itself). 1 when `file` itself was read.
int LoadProjectLexer(const std::string& file, const std::string& fallbackFile);
// The definition used when the default lexer file cannot be read: no keywords.
void InstallBuiltInLexer();

// Adds one word (an empty word is ignored); `colourNumber` is a lexer colour number.
void AddKeyword(const std::string& word, const std::string& help, std::uint8_t colourNumber, int bold);
void ClearKeywords();

// Looks up the `length` bytes at `text` for the colouring: 1 with `length` set to the keyword's
// length and `out` to its section's style, or 0.
int FindKeyword(const char* text, int& length, TextStyle& out);
// Looks up `word` (an ASCII letter first; bucket 0 is never searched): 1 with `word` set to the
// keyword as read and `help` to its help text, or 0 with both untouched.
int FindKeywordHelp(std::string& word, std::string& help);
// The WordHelp popup: titled "help", information icon, WordHelpText of the stored word and its
// help; nothing for an empty word or one without an entry.
void ShowWordHelp(const std::string& word);

// Back to the state before any lexer was loaded: empty settings, no keywords.
void ResetIdeLexer();
