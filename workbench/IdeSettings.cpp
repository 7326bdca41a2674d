/*
 * Moves the IDE's settings and search words between process-wide variables and one settings file.
 * SetSettingsFile has to run before the reads and writes, since they all use the path it stores.
 * ReadSettings fills theIdeSettings and calls WriteSettings itself when the file has no non-zero
 * `valid`. The search-word functions work on a list the caller passes in, so a changed list
 * reaches the file only through WriteSearchWords.
 */
#include "workbench/IdeSettings.h"

#include <algorithm>

#include "workbench/AsciiText.h"
#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"

IdeSettings theIdeSettings;
std::vector<std::string> SearchWords;

namespace {

std::string g_settingsFile;

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kSearchWordSection = "SearchWord";

std::string SearchWordKey(std::size_t index)
{
    return "Word" + std::to_string(index);
}

}  // namespace

void SetSettingsFile(const std::string& programName)
{
    // No separator is inserted, so AppDir() has to end with one.
    g_settingsFile = AppDir() + programName + ".ini";
}

const std::string& SettingsFile()
{
    return g_settingsFile;
}

void ReadSettings(std::string* writeFailure)
{
    // A fresh object supplies the defaults, so a key missing from the file goes back to its
    // default instead of keeping the value in memory.
    const IdeSettings defaults;
    IdeSettings& s = theIdeSettings;
    const std::string& file = g_settingsFile;
    s.defToolFile = ProfileGetString(file, kSettingsSection, "defToolFile", defaults.defToolFile);
    s.defLexFile = ProfileGetString(file, kSettingsSection, "defLexFile", defaults.defLexFile);
    s.startPrjFile = ProfileGetString(file, kSettingsSection, "startPrjFile", defaults.startPrjFile);
    // The cast keeps the low 8 bits: a stored 271 becomes 15.
    s.FontSize = static_cast<std::uint8_t>(ProfileGetUInt(file, kSettingsSection, "FontSize", defaults.FontSize));
    s.FontName = ProfileGetString(file, kSettingsSection, "FontName", defaults.FontName);
    s.valid = ProfileGetUInt(file, kSettingsSection, "valid", 0);
    // The values just read are written back, so keys already in the file survive. The generic
    // reason is filled in only when the write failed without giving one.
    if (s.valid == 0 && WriteSettings(writeFailure) == 0 && writeFailure && writeFailure->empty())
        *writeFailure = "it cannot be written";
}

int WriteSettings(std::string* failure)
{
    const IdeSettings& s = theIdeSettings;
    const std::string& file = g_settingsFile;
    ProfilePutString(file, kSettingsSection, "defToolFile", s.defToolFile);
    ProfilePutString(file, kSettingsSection, "defLexFile", s.defLexFile);
    ProfilePutString(file, kSettingsSection, "startPrjFile", s.startPrjFile);
    ProfilePutUInt(file, kSettingsSection, "FontSize", s.FontSize);
    ProfilePutString(file, kSettingsSection, "FontName", s.FontName);
    // The last key uses its own ProfileFile because Save reports success and the reason for a
    // failure.
    ProfileFile last(file);
    last.PutUInt(kSettingsSection, "valid", 1);
    return last.Save(failure) ? 1 : 0;
}

int ReadSearchWords(std::vector<std::string>& words)
{
    words.clear();
    // Key order is list order, so the list reads back as it was written.
    for (std::size_t i = 0; i < kSearchWordLimit; ++i) {
        // A missing or empty key is skipped and does not end the list: with Word0 and Word2 set,
        // two words are returned.
        std::string word = ProfileGetString(g_settingsFile, kSearchWordSection, SearchWordKey(i), "");
        if (!word.empty())
            words.push_back(std::move(word));
    }
    return static_cast<int>(words.size());
}

void WriteSearchWords(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < kSearchWordLimit && i < words.size(); ++i)
        ProfilePutString(g_settingsFile, kSearchWordSection, SearchWordKey(i), words[i]);
}

void AddSearchWord(std::vector<std::string>& words, const std::string& word)
{
    if (word.empty())
        return;
    const std::size_t checked = std::min(words.size(), kSearchWordLimit);
    // A repeated word returns here without moving, so it keeps its age and its old spelling.
    for (std::size_t i = 0; i < checked; ++i)
        if (GrEqualNoCase(words[i], word))
            return;
    // Makes room before the append: a full list of 10 drops to 9, and a list of 12 loses its three
    // oldest.
    while (words.size() > kSearchWordLimit - 1)
        words.erase(words.begin());
    words.push_back(word);
}

void ResetIdeSettings()
{
    theIdeSettings = IdeSettings{};
    g_settingsFile.clear();
    SearchWords.clear();
}
