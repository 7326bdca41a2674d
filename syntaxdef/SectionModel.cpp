/*
 * Stores the sections in one ordered list and the words of all sections together in buckets chosen
 * by first character. A word is tied to its section by name alone, so listing a section means
 * walking the buckets and filtering, while a look-up by word needs a single bucket. Edits from the
 * dialog go through strict checks, whereas words from a file take a more lenient path. A section
 * has to be added before its words, because listings return nothing for a name that is not in the
 * section list.
 */
#include "syntaxdef/SectionModel.h"

#include <algorithm>
#include <array>

#include "workbench/AsciiText.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/WorkbenchUi.h"

namespace {

std::vector<SectionEntry> g_sections;
std::array<std::vector<WordEntry>, kKeywordBucketCount> g_buckets;

// The iterator is good only until g_sections is next changed; adding or erasing a section can
// invalidate it.
std::vector<SectionEntry>::iterator FindSection(const std::string& name)
{
    return std::find_if(g_sections.begin(), g_sections.end(),
                        [&](const SectionEntry& entry) { return GrEqualNoCase(entry.name, name); });
}

// Look-ups that ignore case search only this bucket, so KeywordBucketOf has to give the same
// number for both cases of a letter.
std::vector<WordEntry>& BucketOf(const std::string& word)
{
    return g_buckets[static_cast<std::size_t>(KeywordBucketOf(word))];
}

// Always returns false, so a caller can show the message and fail in one statement.
bool Refuse(const char* message)
{
    ShowWorkbenchMessage(message);
    return false;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Puts `entry` behind every entry that does not sort after it, so equal words keep their order.
void InsertInOrder(std::vector<WordEntry>& bucket, WordEntry entry)
{
    // With abs, Add, and in the bucket, a new ADD passes abs and the equal Add, stops at and, and
    // goes in before it. Searching for the first greater word, not the first equal one, keeps
    // equal words in order of arrival.
    const auto place = std::find_if(bucket.begin(), bucket.end(), [&](const WordEntry& stored) {
        return GrCompareNoCase(stored.word, entry.word) > 0;
    });
    bucket.insert(place, std::move(entry));
}

// The message for a name that a new section cannot have; nullptr when it can have it.
const char* NewSectionNameFault(const std::string& name)
{
    // Has to come first: front() and back() below are undefined on an empty string.
    if (name.empty())
        return kSectionNameEmpty;
    if (name.find_first_of("[]=\r\n") != std::string::npos)
        return kSectionNameBadCharacter;
    if (IsBlankOrTab(name.front()) || IsBlankOrTab(name.back()))
        return kSectionNameBlanks;
    if (name.front() == ';')
        return kSectionNameSemicolon;
    if (GrEqualNoCase(name, kLexSectionsSection))
        return kSectionNameReservedList;
    if (GrEqualNoCase(name, kLexMainSection))
        return kSectionNameReservedMain;
    return nullptr;
}

}  // namespace

std::vector<SectionEntry> AllSectionEntries()
{
    return g_sections;
}

int ListSections(std::vector<std::string>& names)
{
    names.clear();
    for (const SectionEntry& entry : g_sections)
        names.push_back(entry.name);
    return static_cast<int>(names.size());
}

// Entries come out by bucket and then by word order, not by when they were added: beta, Alpha and
// #x are listed as #x, Alpha, beta.
std::vector<WordEntry> ListSectionEntries(const std::string& section)
{
    std::vector<WordEntry> entries;
    if (FindSection(section) == g_sections.end())
        return entries;
    for (const std::vector<WordEntry>& bucket : g_buckets)
        for (const WordEntry& entry : bucket)
            if (GrEqualNoCase(entry.section, section))
                entries.push_back(entry);
    return entries;
}

int ListSectionWords(const std::string& section, std::vector<std::string>& words)
{
    words.clear();
    for (const WordEntry& entry : ListSectionEntries(section))
        words.push_back(entry.word);
    return static_cast<int>(words.size());
}

bool GetSectionStyle(const std::string& section, SectionStyle& out)
{
    const auto found = FindSection(section);
    if (found == g_sections.end())
        return false;
    out = {found->colour, found->bold};
    return true;
}

int GetSectionHelpFlag(const std::string& section)
{
    const auto found = FindSection(section);
    return found == g_sections.end() ? 0 : found->help;
}

bool AddSection(const std::string& name, std::uint8_t colour, int bold, int help, int addNew)
{
    // Tested for updates as well, so an empty name gets its message in both modes, whereas an
    // unknown name on update fails silently.
    if (name.empty())
        return Refuse(kSectionNameEmpty);
    const auto found = FindSection(name);
    if (!addNew) {
        if (found == g_sections.end())
            return false;
        // The stored name stays: the words' section fields name it so.
        found->colour = colour;
        found->bold = bold;
        found->help = help;
        return true;
    }
    // Runs before the check of the name's form, so a name already in the list is reported as
    // existing whatever else is wrong with it.
    if (found != g_sections.end())
        return Refuse(kSectionExists);
    if (const char* fault = NewSectionNameFault(name))
        return Refuse(fault);
    g_sections.push_back({name, colour, bold, help});
    return true;
}

bool DeleteSection(const std::string& name)
{
    if (name.empty())
        return Refuse(kInvalidSectionName);
    const auto found = FindSection(name);
    if (found == g_sections.end())
        return Refuse(kSectionNameNotFound);
    // Copied because erase invalidates the iterator and destroys the entry whose name is needed to
    // find the words.
    const std::string stored = found->name;
    g_sections.erase(found);
    return DeleteSectionWords(stored);
}

bool DeleteSectionWords(const std::string& name)
{
    for (std::vector<WordEntry>& bucket : g_buckets)
        std::erase_if(bucket, [&](const WordEntry& entry) { return GrEqualNoCase(entry.section, name); });
    return true;
}

// The section itself is not looked up. A word given an unknown section would be stored and found
// by FindWord, yet appear in no section's listing, so callers pass a section that exists.
bool AddWord(const std::string& section, const std::string& word, const std::string& help, int update)
{
    if (word.empty())
        return false;
    if (HasLineBreak(word) || HasLineBreak(help))
        return Refuse(kWordBadCharacter);
    // The file trims its values: such a word would read back as another.
    if (IsBlankOrTab(word.front()) || IsBlankOrTab(word.back()))
        return Refuse(kWordBlanks);
    // Both comparisons are needed, since other sections may hold the same word in this bucket.
    // When a loaded file left two spellings in one section, the first is the one updated.
    std::vector<WordEntry>& bucket = BucketOf(word);
    const auto found = std::find_if(bucket.begin(), bucket.end(), [&](const WordEntry& entry) {
        return GrEqualNoCase(entry.word, word) && GrEqualNoCase(entry.section, section);
    });
    if (!update) {
        if (found != bucket.end())
            return Refuse(kWordExists);
        InsertInOrder(bucket, {section, word, help});
        return true;
    }
    if (found == bucket.end())
        return Refuse(kWordNotFoundForUpdate);
    // Same word without regard to case: the entry keeps its place and its section's name.
    found->word = word;
    found->help = help;
    return true;
}

bool LoadWord(const std::string& section, const std::string& quotedWord, const std::string& help)
{
    // Only quotes keep blanks around a value; a word cannot be saved with them.
    const std::string word(TrimBlanks(quotedWord));
    if (word.empty())
        return false;
    std::vector<WordEntry>& bucket = BucketOf(word);
    // Only a stored word that is already lower case blocks a new one. After print, a later Print
    // is dropped with the message; after Print, a later print is kept, and so is a second Print.
    const std::string lower = GrAsciiLowerCopy(word);
    const bool stored = std::any_of(bucket.begin(), bucket.end(), [&](const WordEntry& entry) {
        return entry.word == lower && GrEqualNoCase(entry.section, section);
    });
    if (stored)
        return Refuse(kWordExists);
    InsertInOrder(bucket, {section, word, help});
    return true;
}

bool DeleteWord(const std::string& section, const std::string& word)
{
    if (word.empty())
        return false;
    std::vector<WordEntry>& bucket = BucketOf(word);
    const auto found = std::find_if(bucket.begin(), bucket.end(), [&](const WordEntry& entry) {
        return GrEqualNoCase(entry.word, word) && GrEqualNoCase(entry.section, section);
    });
    if (found == bucket.end())
        return false;
    bucket.erase(found);
    return true;
}

int FindWord(std::string& word, std::string& help)
{
    const int bucket = KeywordBucketOf(word);
    if (bucket == 0)
        return 0;
    // Equal words stand in order of arrival, so when two sections hold the word, the one stored
    // first supplies the spelling and help text, whatever the order of the sections.
    for (const WordEntry& entry : g_buckets[static_cast<std::size_t>(bucket)]) {
        if (GrEqualNoCase(entry.word, word)) {
            word = entry.word;
            help = entry.help;
            return 1;
        }
    }
    return 0;
}

void ClearSectionModel()
{
    g_sections.clear();
    for (std::vector<WordEntry>& bucket : g_buckets)
        bucket.clear();
}
