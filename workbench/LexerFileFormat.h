#pragma once
#include <cstdint>
#include <string>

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

// The key names of a keyword section's k-th word and help text (k from 1); the word keys are the
// prefix followed by k.
std::string LexWordKeyPrefix(const std::string& sectionName);
std::string LexWordKey(const std::string& sectionName, int k);
std::string LexWordHelpKey(const std::string& sectionName, int k);
std::string LexSectionNameKey(int n);
