#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The keyword sections of the lexer definition being edited and their words, process-wide.
// Sections keep the order in which they were added. The words of all sections share 27 buckets
// by first character (KeywordBucketOf), each in ascending order without regard to case; a word
// belongs to its section only through its section field. Equal words keep the order in which they
// came, so a file loaded and saved again lists them as it did.
//
// Section names are ini section names, which match without regard to case: every comparison of
// section names here ignores case too, so two sections can never share one ini section.
// Refusals are shown as message boxes and return false (0); a refused operation changes nothing.

struct SectionEntry {
    std::string name;        // as typed; also the ini section name
    std::uint8_t colour = 0;  // lexer colour number
    int bold = 0;
    int help = 0;  // 1: the section's words carry help texts
    bool operator==(const SectionEntry&) const = default;
};

struct WordEntry {
    std::string section;  // the name of the owning section
    std::string word;     // as typed, with its case
    std::string help;     // possibly empty
    bool operator==(const WordEntry&) const = default;
};

struct SectionStyle {
    std::uint8_t colour = 0;
    int bold = 0;
};

// Every section with its colour, bold and help flags, in order.
std::vector<SectionEntry> AllSectionEntries();
// Empties `names`, appends every section name in order; the count.
int ListSections(std::vector<std::string>& names);
// Empties `words`; when the section exists, appends its words bucket by bucket (0 to 26), each in
// bucket order; the count.
int ListSectionWords(const std::string& section, std::vector<std::string>& words);
// The entries of a section's words in the order of ListSectionWords, each with its own help.
std::vector<WordEntry> ListSectionEntries(const std::string& section);
// The colour and bold flag of the section; false, `out` untouched, when there is none.
bool GetSectionStyle(const std::string& section, SectionStyle& out);
// The section's help flag; 0 when there is none.
int GetSectionHelpFlag(const std::string& section);

// With `addNew`, appends a new section, refusing an empty name ("section-name empty!"), a name
// that a section has already ("section exists!"), the names of the section list and of the main
// section, names holding "[", "]", "=" or a line break, names beginning or ending with a blank or
// tab and names beginning with ";" (the keys of its words would be comments), each with its
// message. Without `addNew`, changes colour, bold and help of an
// existing section (false without a message when there is none).
bool AddSection(const std::string& name, std::uint8_t colour, int bold, int help, int addNew);
// Removes the section and all its words.
bool DeleteSection(const std::string& name);
// Removes all words of the section; always true.
bool DeleteSectionWords(const std::string& name);

// With `update` clear, adds a word to `section` ("word exist!" when the section holds the word
// already, compared without regard to case). With `update` set, gives the section's entry of the
// word the word as typed and `help` ("word not found --> update-error" when the section has no
// such word); other sections' words are never touched. An empty word is refused without a
// message, a word or help text with a line break with kWordBadCharacter, a word beginning or
// ending with a blank or tab with kWordBlanks.
bool AddWord(const std::string& section, const std::string& word, const std::string& help, int update);
// Adds a word read from a lexer file, keeping what the file holds: only an empty word, and a word
// whose lower-case form the section already holds exactly ("word exist!"), are dropped. Blanks
// around the word (kept by quotes in the file) are dropped. A word
// stored with capitals may thus stand twice, in the file's order.
bool LoadWord(const std::string& section, const std::string& word, const std::string& help);
// Removes the first word of `section` that equals `word` without regard to case; false (no
// message) when the section has no such word.
bool DeleteWord(const std::string& section, const std::string& word);
// Looks `word` up in every section (an ASCII letter first; bucket 0 is never searched): 1 with
// `word` set to the stored form and `help` to its help text, or 0 with both untouched.
int FindWord(std::string& word, std::string& help);

// Empties the model: all sections, all 27 buckets.
void ClearSectionModel();

// Messages of the refusals.
inline constexpr const char* kSectionNameEmpty = "section-name empty!";
inline constexpr const char* kSectionExists = "section exists!";
inline constexpr const char* kSectionNameReservedList = "section-name SECTIONS is the list of sections: please choose another one!";
inline constexpr const char* kSectionNameReservedMain = "section-name MAIN holds the main settings: please choose another one!";
inline constexpr const char* kSectionNameBadCharacter = "section-name must not hold [, ], = or a line break!";
inline constexpr const char* kSectionNameBlanks = "section-name must not begin or end with a blank!";
inline constexpr const char* kSectionNameSemicolon = "section-name must not begin with ;!";
inline constexpr const char* kInvalidSectionName = "invalid section-name!";
inline constexpr const char* kSectionNameNotFound = "section-name not found!";
inline constexpr const char* kWordExists = "word exist!";
inline constexpr const char* kWordNotFoundForUpdate = "word not found --> update-error";
inline constexpr const char* kWordBadCharacter = "word and help-text must not hold a line break!";
inline constexpr const char* kWordBlanks = "word must not begin or end with a blank!";
