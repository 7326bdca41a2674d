#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ProfileFile;

// The lexer definition file, as both programs read it: [MAIN] with 21 keys, [SECTIONS] with
// "count" and "section_<n>", and one section per keyword section ("color", "bold", "count",
// "help", "<name>_<k>" and "<name>Help_<k>"). The IDE reads it (IdeLexer), the lexer editor
// reads and writes it (syntaxdef/LexFile).

inline constexpr const char* kLexMainSection = "MAIN";
inline constexpr const char* kLexSectionsSection = "SECTIONS";
inline constexpr const char* kLexVersion = "1.00.000";

// The special characters of a file without "SpecialChars" (27), and of a new definition, which
// the IDE also takes as the default (29: "=" and a blank ahead of the first set).
inline constexpr const char* kReaderSpecialChars = "+-/*=<>!%&|~@#^(){}[].,';\"?";
inline constexpr const char* kNewDefinitionSpecialChars = "= +-/*=<>!%&|~@#^(){}[].,';\"?";

// The values of [MAIN] but "Version", as they stand in the file: colours as lexer colour numbers
// (kept in 8 bits), bold flags as read, delimiters as one character (NUL: none).
struct LexMainValues {
    std::uint8_t SourceBackground = 0;
    std::uint8_t SourceColor = 10;
    int SourceBold = 0;
    std::uint8_t NumberColor = 4;
    int NumberBold = 0;
    std::string SpecialChars = kReaderSpecialChars;
    std::uint8_t SpecialCharsColor = 4;
    int SpecialCharsBold = 0;
    char StringDelimiter = '"';
    std::uint8_t StringColor = 3;
    int StringBold = 0;
    char CharDelimiter = '\'';
    std::uint8_t CharColor = 3;
    int CharBold = 0;
    std::string CommentBlockStart = "/*";
    std::string CommentBlockEnd = "*/";
    std::string CommentLine = "//";
    std::string CommentLine2 = "//";
    std::uint8_t CommentColor = 8;
    int CommentBold = 0;

    bool operator==(const LexMainValues&) const = default;
};

enum class LexMainRead {
    Ok,
    MissingFile,  // the file does not exist
    NoVersion,    // "Version" is missing or empty: not a lexer file
};

// Reads [MAIN] (named `section`) of `file`, read already. MissingFile when no file of its path
// exists. Missing keys take the values `defaults` holds. On anything but Ok, `values` is unchanged.
LexMainRead ReadLexMainValues(const ProfileFile& file, const std::string& section, const LexMainValues& defaults,
                              LexMainValues& values);

// Sets "Version" and then the 20 keys in the file's order in `file`, not yet saved. False when a
// value cannot be written (a text with a line break); `file` then refuses to save.
bool WriteLexMainValues(ProfileFile& file, const std::string& section, const LexMainValues& values);

// One keyword section as the file holds it.
struct LexSectionValues {
    std::string name;
    std::uint8_t colour = 0;  // lexer colour number, kept in 8 bits
    int bold = 0;
    int help = 0;
    // The words and their help texts (empty when `help` is 0), in the order of their numbers.
    std::vector<std::pair<std::string, std::string>> words;
};

enum class LexSectionsRead {
    Ok,
    NoSections,  // [SECTIONS] "count" is missing or 0
    EmptyName,   // a name from 1 to the count is missing or empty
};

// Reads the keyword sections of `file`, read already: the names "section_<n>" of [SECTIONS] from
// 1 to its "count", then of each named section "color", "bold", "help" and the word keys
// "<name>_<k>" present with k from 1 to the section's "count" (a number the file skips is no
// word), each with "<name>Help_<k>" when "help" is set. A section without such a word is left out.
// On anything but Ok, `sections` is empty.
LexSectionsRead ReadLexSectionValues(const ProfileFile& file, std::vector<LexSectionValues>& sections);

// The key names of a keyword section's k-th word and help text (k from 1); the word keys are the
// prefix followed by k.
std::string LexWordKeyPrefix(const std::string& sectionName);
std::string LexWordKey(const std::string& sectionName, std::uint32_t k);
std::string LexWordHelpKey(const std::string& sectionName, std::uint32_t k);
std::string LexSectionNameKey(std::uint32_t n);
