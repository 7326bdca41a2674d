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

int ReadLexMain(const std::string& file, int showMessages, const std::string& section)
{
    LexMainValues values;
    switch (ReadLexMainValues(file, section, LexMainValues{}, values)) {
    case LexMainRead::MissingFile:
        ShowIf(showMessages, "can't find " + file);
        return 0;
    case LexMainRead::NoVersion:
        return 0;
    case LexMainRead::Ok:
        break;
    }
    SetLexMainValues(values);
    return 1;
}

int WriteLexMain(const std::string& file, int showMessages, const std::string& section)
{
    if (!WriteLexMainValues(file, section, LexSettings())) {
        ShowIf(showMessages, "can't write in " + file);
        return 0;
    }
    return 1;
}

int LoadLexFile(const std::string& file, int showMessages, const std::string& mainSection)
{
    const ExactPath path{IniFilePath(file)};
    if (!ReadLexMain(path.path, showMessages, mainSection))
        return 0;
    const std::uint32_t sectionCount = ProfileGetUInt(path, kLexSectionsSection, "count", 0);
    if (sectionCount == 0)
        return 0;
    std::vector<std::string> names;
    for (std::uint32_t n = 1; n <= sectionCount; ++n) {
        names.push_back(ProfileGetString(path, kLexSectionsSection, LexSectionNameKey(static_cast<int>(n)), ""));
        if (names.back().empty()) {
            ShowWorkbenchMessage("error in section-definition!");
            return 0;
        }
    }
    ClearSectionModel();
    for (const std::string& name : names) {
        const std::uint32_t wordCount = ProfileGetUInt(path, name, "count", 0);
        if (wordCount == 0)
            continue;
        const auto colour = static_cast<std::uint8_t>(ProfileGetUInt(path, name, "color", 0));
        const auto bold = static_cast<int>(ProfileGetUInt(path, name, "bold", 0));
        const auto help = static_cast<int>(ProfileGetUInt(path, name, "help", 0));
        // A section the model refuses (a name it cannot hold, or one it has already) brings no
        // words: they would land in another section.
        if (!AddSection(name, colour, bold, help, 1))
            continue;
        for (std::uint32_t k = 1; k <= wordCount; ++k) {
            const std::string word = ProfileGetString(path, name, LexWordKey(name, static_cast<int>(k)), "");
            const std::string wordHelp =
                help ? ProfileGetString(path, name, LexWordHelpKey(name, static_cast<int>(k)), "") : "";
            AddWord(name, word, wordHelp, 0);
        }
    }
    return 1;
}

int SaveLexFile(const std::string& file, int showMessages, const std::string& mainSection)
{
    const ExactPath path{IniFilePath(file)};
    if (!WriteLexMain(path.path, showMessages, mainSection))
        return 0;
    std::vector<std::string> names;
    ListSections(names);
    // Every write is checked: a definition saved in part is not saved.
    bool written = ProfilePutUInt(path, kLexSectionsSection, "count", static_cast<std::uint32_t>(names.size())) != 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        written &= ProfilePutString(path, kLexSectionsSection, LexSectionNameKey(static_cast<int>(i + 1)), names[i]) != 0;
    for (const std::string& name : names) {
        const std::vector<WordEntry> entries = ListSectionEntries(name);
        SectionStyle style;
        GetSectionStyle(name, style);
        written &= ProfilePutUInt(path, name, "color", style.colour) != 0;
        written &= ProfilePutUInt(path, name, "bold", static_cast<std::uint32_t>(style.bold)) != 0;
        written &= ProfilePutUInt(path, name, "count", static_cast<std::uint32_t>(entries.size())) != 0;
        // "help" says whether the words carry help texts, and readers drop every help text of a
        // section without it: a help text typed for a word of a section whose flag is clear
        // would be lost on the next load, so such a section is written with the flag set.
        const bool anyHelp = std::any_of(entries.begin(), entries.end(),
                                         [](const WordEntry& entry) { return !entry.help.empty(); });
        const std::uint32_t helpFlag = GetSectionHelpFlag(name) != 0 || anyHelp ? 1 : 0;
        written &= ProfilePutUInt(path, name, "help", helpFlag) != 0;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const int number = static_cast<int>(k + 1);
            written &= ProfilePutString(path, name, LexWordKey(name, number), entries[k].word) != 0;
            written &= ProfilePutString(path, name, LexWordHelpKey(name, number), entries[k].help) != 0;
        }
    }
    if (!written) {
        ShowIf(showMessages, "can't write in " + path.path);
        return 0;
    }
    return 1;
}
