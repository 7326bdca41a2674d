/*
 * Translates between the text of a lexer definition file and the structs that hold its values. The
 * main values go both ways through one table that ties a key name to a struct field, so reader and
 * writer use the same names and order. Keyword sections are only read here, with the key-name
 * builders at the end. The caller loads the ProfileFile first; the writer changes it in memory
 * only, so the caller must save it.
 */
#include "workbench/LexerFileFormat.h"

#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// Fields of LexMainValues by kind, in the order of the file: the reader reads and the writer
// writes the keys in this order.
enum class Kind { Colour, Bold, Text, Delimiter };
// Just the member pointer that matches `kind` is set and the other three are null, so code must
// switch on `kind` before it applies one to a struct.
struct MainKey {
    const char* name;
    Kind kind;
    std::uint8_t LexMainValues::*colour;
    int LexMainValues::*bold;
    std::string LexMainValues::*text;
    char LexMainValues::*delimiter;
};

constexpr MainKey Colour(const char* name, std::uint8_t LexMainValues::*field)
{
    return {name, Kind::Colour, field, nullptr, nullptr, nullptr};
}
constexpr MainKey Bold(const char* name, int LexMainValues::*field)
{
    return {name, Kind::Bold, nullptr, field, nullptr, nullptr};
}
constexpr MainKey Text(const char* name, std::string LexMainValues::*field)
{
    return {name, Kind::Text, nullptr, nullptr, field, nullptr};
}
constexpr MainKey Delimiter(const char* name, char LexMainValues::*field)
{
    return {name, Kind::Delimiter, nullptr, nullptr, nullptr, field};
}

const MainKey kMainKeys[] = {
    Colour("SourceBackground", &LexMainValues::SourceBackground),
    Colour("SourceColor", &LexMainValues::SourceColor),
    Bold("SourceBold", &LexMainValues::SourceBold),
    Colour("NumberColor", &LexMainValues::NumberColor),
    Bold("NumberBold", &LexMainValues::NumberBold),
    Text("SpecialChars", &LexMainValues::SpecialChars),
    Colour("SpecialCharsColor", &LexMainValues::SpecialCharsColor),
    Bold("SpecialCharsBold", &LexMainValues::SpecialCharsBold),
    Delimiter("StringDelimiter", &LexMainValues::StringDelimiter),
    Colour("StringColor", &LexMainValues::StringColor),
    Bold("StringBold", &LexMainValues::StringBold),
    Delimiter("CharDelimiter", &LexMainValues::CharDelimiter),
    Colour("CharColor", &LexMainValues::CharColor),
    Bold("CharBold", &LexMainValues::CharBold),
    Text("CommentBlockStart", &LexMainValues::CommentBlockStart),
    Text("CommentBlockEnd", &LexMainValues::CommentBlockEnd),
    Text("CommentLine", &LexMainValues::CommentLine),
    Text("CommentLine2", &LexMainValues::CommentLine2),
    Colour("CommentColor", &LexMainValues::CommentColor),
    Bold("CommentBold", &LexMainValues::CommentBold),
};
// A new row needs this count raised. A field without a row is neither read nor written, and the
// reader leaves it at its default.
static_assert(sizeof kMainKeys / sizeof kMainKeys[0] == 20);

}  // namespace

LexMainRead ReadLexMainValues(const ProfileFile& file, const std::string& section, const LexMainValues& defaults,
                              LexMainValues& values)
{
    // A ProfileFile made from a missing file answers with defaults like an empty one, so this test
    // is what tells a missing file from one without a version.
    if (!FileExists(file.Path()))
        return LexMainRead::MissingFile;
    if (file.GetString(section, "Version", "").empty())
        return LexMainRead::NoVersion;
    // Filling a copy lets a caller pass the same object as `defaults` and `values`.
    LexMainValues read = defaults;
    for (const MainKey& key : kMainKeys) {
        switch (key.kind) {
        case Kind::Colour:
            // The cast keeps the low 8 bits: 256 in the file becomes colour 0, and -1 becomes 255.
            read.*key.colour = static_cast<std::uint8_t>(file.GetUInt(section, key.name, defaults.*key.colour));
            break;
        case Kind::Bold:
            // The flag travels as unsigned text, so -1 is written as 4294967295 and reads back as
            // -1.
            read.*key.bold = static_cast<int>(
                file.GetUInt(section, key.name, static_cast<std::uint32_t>(defaults.*key.bold)));
            break;
        case Kind::Text:
            read.*key.text = file.GetString(section, key.name, defaults.*key.text);
            break;
        case Kind::Delimiter: {
            const char fallback = defaults.*key.delimiter;
            // A NUL default goes in as an empty string. A key present with an empty value also
            // yields NUL, not the default, and of a longer value just the first byte counts.
            const std::string text = file.GetString(section, key.name, std::string(fallback ? 1 : 0, fallback));
            read.*key.delimiter = text.empty() ? '\0' : text.front();
            break;
        }
        }
    }
    values = read;
    return LexMainRead::Ok;
}

bool WriteLexMainValues(ProfileFile& file, const std::string& section, const LexMainValues& values)
{
    if (!file.PutString(section, "Version", kLexVersion))
        return false;
    for (const MainKey& key : kMainKeys) {
        std::string text;
        switch (key.kind) {
        case Kind::Colour:
            text = std::to_string(values.*key.colour);
            break;
        case Kind::Bold:
            text = std::to_string(static_cast<std::uint32_t>(values.*key.bold));
            break;
        case Kind::Text:
            text = values.*key.text;
            break;
        case Kind::Delimiter:
            text = values.*key.delimiter ? std::string(1, values.*key.delimiter) : std::string();
            break;
        }
        // Keys set before a refused one stay changed in memory, but the ProfileFile then refuses
        // to save, so a partial set never reaches the disk.
        if (!file.PutString(section, key.name, text))
            return false;
    }
    return true;
}

LexSectionsRead ReadLexSectionValues(const ProfileFile& file, std::vector<LexSectionValues>& sections)
{
    sections.clear();
    const std::uint32_t sectionCount = file.GetUInt(kLexSectionsSection, "count", 0);
    if (sectionCount == 0)
        return LexSectionsRead::NoSections;
    // Every name up to the count must be there: the first one missing ends the reading, so a
    // count beyond the names costs no more than the names present.
    std::vector<std::string> names;
    // The names are gathered before any section is read, so with a count of 5 and no "section_3"
    // the result is EmptyName and the list stays empty.
    for (std::uint32_t n = 1; n <= sectionCount; ++n) {
        names.push_back(file.GetString(kLexSectionsSection, LexSectionNameKey(n), ""));
        if (names.back().empty())
            return LexSectionsRead::EmptyName;
    }
    for (std::string& name : names) {
        if (file.GetUInt(name, "count", 0) == 0)
            continue;
        LexSectionValues section;
        section.colour = static_cast<std::uint8_t>(file.GetUInt(name, "color", 0));
        section.bold = static_cast<int>(file.GetUInt(name, "bold", 0));
        section.help = static_cast<int>(file.GetUInt(name, "help", 0));
        // With a count of 10 and only words 1 and 3 present, this visits 1 and 3; they land at
        // positions 0 and 1, so their numbers in the file are not kept.
        for (const std::uint32_t k : file.NumberedEntries(name, "count", LexWordKeyPrefix(name))) {
            section.words.emplace_back(file.GetString(name, LexWordKey(name, k), ""),
                                       section.help ? file.GetString(name, LexWordHelpKey(name, k), "") : "");
        }
        // A count with no word present reads as 0: the section is left out like one of count 0.
        if (section.words.empty())
            continue;
        section.name = std::move(name);
        sections.push_back(std::move(section));
    }
    return LexSectionsRead::Ok;
}

std::string LexWordKeyPrefix(const std::string& sectionName)
{
    return sectionName + "_";
}

std::string LexWordKey(const std::string& sectionName, std::uint32_t k)
{
    return LexWordKeyPrefix(sectionName) + std::to_string(k);
}

// For section "Key" and k = 2 the word key is "Key_2" and this one is "KeyHelp_2". It does not
// start with "Key_", so the search for words passes over it.
std::string LexWordHelpKey(const std::string& sectionName, std::uint32_t k)
{
    return sectionName + "Help_" + std::to_string(k);
}

std::string LexSectionNameKey(std::uint32_t n)
{
    return "section_" + std::to_string(n);
}
