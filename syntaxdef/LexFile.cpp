#include "syntaxdef/LexFile.h"

#include <algorithm>
#include <vector>

#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

namespace {

void ShowIf(int showMessages, const std::string& text)
{
    if (showMessages)
        ShowWorkbenchMessage(text);
}

}  // namespace

namespace {

int ReadLexMainFrom(const ProfileFile& file, int showMessages, const std::string& section)
{
    LexMainValues values;
    switch (ReadLexMainValues(file, section, LexMainValues{}, values)) {
    case LexMainRead::MissingFile:
        ShowIf(showMessages, "can't find " + file.Path());
        return 0;
    case LexMainRead::NoVersion:
        return 0;
    case LexMainRead::Ok:
        break;
    }
    SetLexMainValues(values);
    return 1;
}

// Saves `file` once everything is in it: a definition saved in part is not saved.
int SaveWhole(ProfileFile& file, bool allSet, int showMessages)
{
    if (allSet && file.Save())
        return 1;
    ShowIf(showMessages, "can't write in " + file.Path());
    return 0;
}

}  // namespace

int ReadLexMain(const std::string& file, int showMessages, const std::string& section)
{
    return ReadLexMainFrom(ProfileFile(ExactPath{file}), showMessages, section);
}

int WriteLexMain(const std::string& file, int showMessages, const std::string& section)
{
    ProfileFile lexer(ExactPath{file});
    return SaveWhole(lexer, WriteLexMainValues(lexer, section, LexSettings()), showMessages);
}

int LoadLexFile(const std::string& file, int showMessages, const std::string& mainSection)
{
    const ProfileFile lexer(file);
    if (!ReadLexMainFrom(lexer, showMessages, mainSection))
        return 0;
    std::vector<LexSectionValues> sections;
    switch (ReadLexSectionValues(lexer, sections)) {
    case LexSectionsRead::NoSections:
        return 0;
    case LexSectionsRead::EmptyName:
        ShowWorkbenchMessage("error in section-definition!");
        return 0;
    case LexSectionsRead::Ok:
        break;
    }
    ClearSectionModel();
    for (const LexSectionValues& section : sections) {
        // A section the model refuses (a name it cannot hold, or one it has already) brings no
        // words: they would land in another section.
        if (!AddSection(section.name, section.colour, section.bold, section.help, 1))
            continue;
        for (const auto& [word, help] : section.words)
            LoadWord(section.name, word, help);
    }
    return 1;
}

int SaveLexFile(const std::string& file, int showMessages, const std::string& mainSection)
{
    ProfileFile lexer(file);
    bool allSet = WriteLexMainValues(lexer, mainSection, LexSettings());
    std::vector<std::string> names;
    ListSections(names);
    allSet &= lexer.PutUInt(kLexSectionsSection, "count", static_cast<std::uint32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        allSet &= lexer.PutString(kLexSectionsSection, LexSectionNameKey(static_cast<std::uint32_t>(i + 1)), names[i]);
    for (const std::string& name : names) {
        const std::vector<WordEntry> entries = ListSectionEntries(name);
        SectionStyle style;
        GetSectionStyle(name, style);
        allSet &= lexer.PutUInt(name, "color", style.colour);
        allSet &= lexer.PutUInt(name, "bold", static_cast<std::uint32_t>(style.bold));
        allSet &= lexer.PutUInt(name, "count", static_cast<std::uint32_t>(entries.size()));
        // "help" says whether the words carry help texts, and readers drop every help text of a
        // section without it: a help text typed for a word of a section whose flag is clear
        // would be lost on the next load, so such a section is written with the flag set.
        const bool anyHelp = std::any_of(entries.begin(), entries.end(),
                                         [](const WordEntry& entry) { return !entry.help.empty(); });
        const std::uint32_t helpFlag = GetSectionHelpFlag(name) != 0 || anyHelp ? 1 : 0;
        allSet &= lexer.PutUInt(name, "help", helpFlag);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto number = static_cast<std::uint32_t>(k + 1);
            allSet &= lexer.PutString(name, LexWordKey(name, number), entries[k].word);
            allSet &= lexer.PutString(name, LexWordHelpKey(name, number), entries[k].help);
        }
    }
    return SaveWhole(lexer, allSet, showMessages);
}
