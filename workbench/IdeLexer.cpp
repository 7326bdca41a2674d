/*
 * Fills the process-wide lexer settings and keyword buckets from a lexer file or the built-in
 * definition, and answers keyword lookups from them. A load reads the main section into
 * theIdeLexer first, then collects the keyword sections, and passes their words to AddKeyword once
 * all have been read. Both lookups choose a bucket with KeywordBucketOf and take the first match,
 * so the order AddKeyword keeps decides which duplicate wins. Reading a file adds to the buckets
 * without emptying them, so a caller that replaces a lexer calls ClearKeywords first.
 */
#include "workbench/IdeLexer.h"

#include "workbench/LexerFileFormat.h"
#include "workbench/Profile.h"
#include "workbench/WordHelp.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

IdeLexerSettings theIdeLexer;

namespace {

// AddKeyword and the lookups must use the same KeywordBucketOf, or a stored word would be sought
// in the wrong bucket.
KeywordBucketArray g_buckets;

constexpr const char* kAppendedWhitespace = " \r\n\t";

TextStyle StyleOf(std::uint8_t colourNumber, int bold)
{
    return {ColourFromNumber(colourNumber), bold};
}

// True when the bytes of `token` turned to lower case equal `lowerWord`.
bool EqualsLowered(std::string_view token, const std::string& lowerWord)
{
    // Equal sizes are needed before the loop, which indexes both strings with `i`. Only the token
    // is lowered, so `lowerWord` has to be in lower case already.
    if (token.size() != lowerWord.size())
        return false;
    for (std::size_t i = 0; i < token.size(); ++i)
        if (GrAsciiLower(token[i]) != lowerWord[i])
            return false;
    return true;
}

}  // namespace

void SetIdeSpecialChars(const std::string& text)
{
    theIdeLexer.specialChars = text + kAppendedWhitespace;
}

const KeywordBucketArray& KeywordBuckets()
{
    return g_buckets;
}

namespace {

int ReadLexerMainFrom(const ProfileFile& file, int showMessages, const std::string& section)
{
    LexMainValues defaults;
    defaults.SpecialChars = kNewDefinitionSpecialChars;
    LexMainValues v;
    // Both failures return before theIdeLexer is touched, so a rejected main section leaves the
    // settings in use as they were.
    switch (ReadLexMainValues(file, section, defaults, v)) {
    case LexMainRead::MissingFile:
        if (showMessages)
            ShowWorkbenchMessage("can't find " + file.Path());
        return 0;
    case LexMainRead::NoVersion:
        return 0;
    case LexMainRead::Ok:
        break;
    }
    IdeLexerSettings& s = theIdeLexer;
    s.background = ColourFromNumber(v.SourceBackground);
    s.plain = StyleOf(v.SourceColor, v.SourceBold);
    s.numbers = StyleOf(v.NumberColor, v.NumberBold);
    // Goes through the setter rather than a plain assignment, so that the white space is appended
    // to the file's characters too.
    SetIdeSpecialChars(v.SpecialChars);
    s.special = StyleOf(v.SpecialCharsColor, v.SpecialCharsBold);
    s.stringDelimiter = v.StringDelimiter;
    s.strings = StyleOf(v.StringColor, v.StringBold);
    s.charDelimiter = v.CharDelimiter;
    s.characters = StyleOf(v.CharColor, v.CharBold);
    s.commentBlockStart = v.CommentBlockStart;
    s.commentBlockEnd = v.CommentBlockEnd;
    s.commentLine = v.CommentLine;
    s.commentLine2 = v.CommentLine2;
    s.comments = StyleOf(v.CommentColor, v.CommentBold);
    return 1;
}

}  // namespace

int ReadLexerMain(const std::string& file, int showMessages, const std::string& section)
{
    return ReadLexerMainFrom(ProfileFile(file), showMessages, section);
}

int ReadLexerSections(const std::string& file, int showMessages, const std::string& mainSection)
{
    const ProfileFile lexer(file);
    if (!ReadLexerMainFrom(lexer, showMessages, mainSection))
        return 0;
    // The sections are gathered in a local list first, so a failure here adds no keyword. The main
    // settings have been replaced by then, and a caller that gets 0 has to install another
    // definition over them.
    std::vector<LexSectionValues> sections;
    if (ReadLexSectionValues(lexer, sections) != LexSectionsRead::Ok)
        return 0;
    // Words are added in list order, and AddKeyword puts equal words in front, so a word found in
    // two sections takes its style and help from the later one.
    for (const LexSectionValues& section : sections)
        for (const auto& [word, help] : section.words)
            AddKeyword(word, help, section.colour, section.bold);
    return 1;
}

std::string LexerFileProblem(const std::string& file, const std::string& mainSection)
{
    // Repeats the two reads of ReadLexerSections into local values, so asking for the reason
    // changes neither the settings nor the buckets.
    const ProfileFile lexer(file);
    LexMainValues values;
    switch (ReadLexMainValues(lexer, mainSection, LexMainValues{}, values)) {
    case LexMainRead::MissingFile: return "can't find " + lexer.Path();
    case LexMainRead::NoVersion:
        return "The lexer file " + lexer.Path() + " is no lexer definition: [" + mainSection + "] has no Version.";
    case LexMainRead::Ok: break;
    }
    std::vector<LexSectionValues> sections;
    switch (ReadLexSectionValues(lexer, sections)) {
    case LexSectionsRead::NoSections:
        return "The lexer file " + lexer.Path() + " has no keyword sections: [" + kLexSectionsSection +
               "] count is missing or 0.";
    case LexSectionsRead::EmptyName: {
        const std::uint32_t count = lexer.GetUInt(kLexSectionsSection, "count", 0);
        // Section numbers start at 1. With a count of 3 and names for 1 and 3, the loop stops at
        // 2. It never passes `count`: when the earlier names are all present, the last one is the
        // gap.
        std::uint32_t gap = 1;
        while (gap < count && !lexer.GetString(kLexSectionsSection, LexSectionNameKey(gap), "").empty())
            ++gap;
        return "The lexer file " + lexer.Path() + " has a gap in [" + kLexSectionsSection + "]: " +
               LexSectionNameKey(gap) + " is missing or empty, but count is " + std::to_string(count) + ".";
    }
    case LexSectionsRead::Ok: break;
    }
    return "";
}

int LoadProjectLexer(const std::string& file, const std::string& fallbackFile)
{
    ClearKeywords();
    if (ReadLexerSections(file, 0, kLexMainSection))
        return 1;
    // A lexer that fails part-way may have set the main settings: the fallback replaces them all.
    // When the file was the default lexer itself, the built-in definition is all there is.
    const bool fallbackFailed = file == fallbackFile;
    ShowWorkbenchMessage(LexerFileProblem(file, kLexMainSection) +
                         (fallbackFailed ? "\n\nThe project's files are coloured by the built-in definition instead."
                                         : "\n\nThe project's files are coloured by the default lexer instead."));
    ClearKeywords();
    // When both names are equal the || skips a second read of the same file. The result is 0 even
    // if the fallback loads well, because it speaks of `file` alone.
    if (fallbackFailed || !ReadLexerSections(fallbackFile, 1, kLexMainSection))
        InstallBuiltInLexer();
    return 0;
}

void InstallBuiltInLexer()
{
    IdeLexerSettings& s = theIdeLexer;
    // The colon is added to the shared reader characters here, and SetIdeSpecialChars then adds
    // the white space. Keywords are not cleared in this function; LoadProjectLexer does that
    // before calling it.
    SetIdeSpecialChars(std::string(kReaderSpecialChars) + ":");
    s.stringDelimiter = '"';
    s.charDelimiter = '\'';
    s.commentLine = "//";
    s.commentLine2 = "//";
    s.commentBlockStart = "/*";
    s.commentBlockEnd = "*/";
    s.special = StyleOf(4, 0);
    s.plain = StyleOf(2, 0);
    s.comments = StyleOf(14, 0);
    s.numbers = StyleOf(7, 0);
    s.strings = StyleOf(7, 0);
    s.characters = StyleOf(7, 0);
    s.background = ColourFromNumber(0);
}

void AddKeyword(const std::string& word, const std::string& help, std::uint8_t colourNumber, int bold)
{
    if (word.empty())
        return;
    // The colour number is resolved to RGB once, when the word is added, so lookups can copy the
    // style directly.
    KeywordEntry entry{word, GrAsciiLowerCopy(word), help, ColourFromNumber(colourNumber), bold};
    std::vector<KeywordEntry>& bucket = g_buckets[static_cast<std::size_t>(KeywordBucketOf(word))];
    auto place = bucket.begin();
    // Skips the entries that sort after the new word and stops at the first equal or smaller one.
    // In a bucket "bz", "bm", "ba", a new "BM" lands at index 1, ahead of the old "bm", and
    // lookups then find the new one.
    while (place != bucket.end() && GrCompareNoCase(place->word, entry.lowerWord) > 0)
        ++place;
    bucket.insert(place, std::move(entry));
}

void ClearKeywords()
{
    for (std::vector<KeywordEntry>& bucket : g_buckets)
        bucket.clear();
}

int FindKeyword(const char* text, int& length, TextStyle& out)
{
    // Rejecting a zero or negative length also keeps the cast to size_t below from turning it into
    // a huge size.
    if (text == nullptr || length <= 0)
        return 0;
    const std::string_view token(text, static_cast<std::size_t>(length));
    // Bucket 0 is searched here as well, unlike in FindKeywordHelp, so words in it can be coloured
    // but have no help lookup.
    for (const KeywordEntry& entry : g_buckets[static_cast<std::size_t>(KeywordBucketOf(token))]) {
        if (EqualsLowered(token, entry.lowerWord)) {
            out = {entry.colour, entry.bold};
            length = static_cast<int>(entry.word.size());
            return 1;
        }
    }
    return 0;
}

int FindKeywordHelp(std::string& word, std::string& help)
{
    const int bucket = KeywordBucketOf(word);
    if (bucket == 0)
        return 0;
    const std::string lower = GrAsciiLowerCopy(word);
    for (const KeywordEntry& entry : g_buckets[static_cast<std::size_t>(bucket)]) {
        if (entry.lowerWord == lower) {
            // Both strings are written on a match alone, and `word` changes from the caller's
            // spelling to the stored one.
            word = entry.word;
            help = entry.help;
            return 1;
        }
    }
    return 0;
}

void ShowWordHelp(const std::string& word)
{
    // A copy is passed because FindKeywordHelp overwrites its argument; the popup then shows the
    // keyword as the lexer file spells it.
    std::string stored = word;
    std::string help;
    if (word.empty() || !FindKeywordHelp(stored, help))
        return;
    if (WorkbenchUi* ui = CurrentWorkbenchUi())
        ui->ShowMessage(WordHelpText(stored, help), kWordHelpTitle, WorkbenchUi::Icon::Information);
}

void ResetIdeLexer()
{
    theIdeLexer = IdeLexerSettings{};
    ClearKeywords();
}
