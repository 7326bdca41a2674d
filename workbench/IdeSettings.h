#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The IDE's settings: the [Settings] section of its settings file, held process-wide, and the
// search-word list kept in the same file's [SearchWord] section.

struct IdeSettings {
    std::string defToolFile = "tool.tdf";   // tool file used when no project is open
    std::string defLexFile = "default.ini";  // lexer file used when no project names one
    std::string startPrjFile;                // project opened at start-up
    std::uint8_t FontSize = 15;              // point size of the editor font, kept in 8 bits
    std::string FontName = "Courier New";
    std::uint32_t valid = 0;                 // 1 once the program has written the file
};

// The settings in use. ReadSettings fills them; the Settings dialog changes them.
extern IdeSettings theIdeSettings;

// The settings file: AppDir + the program's name + ".ini", named with a leading "/" so the
// location rule leaves it where it is. Set once at start-up, after SetStartDirectory.
void SetSettingsFile(const std::string& programName);
const std::string& SettingsFile();

// Reads [Settings]; when `valid` reads 0, writes the file (the first start creates it). A write that
// fails shows nothing; its reason goes to `writeFailure` when given (left as it was on success).
void ReadSettings(std::string* writeFailure = nullptr);
// Writes the six keys in their order with `valid` = 1; the result of the last write, whose
// failure's reason goes to `failure` when given.
int WriteSettings(std::string* failure = nullptr);

// The view font size: the low five bits of the setting (a stored 40 gives 8).
constexpr int ViewFontSize(std::uint8_t fontSize)
{
    return fontSize & 0x1F;
}

// The search words behind the toolbar's search box, at most 10, oldest first.
inline constexpr std::size_t kSearchWordLimit = 10;
extern std::vector<std::string> SearchWords;

// Reads "Word0".."Word9" of [SearchWord]; the non-empty words in key order; returns the count.
int ReadSearchWords(std::vector<std::string>& words);
// Writes words[i] as "Word<i>" for each word; keys at and beyond the count stay as they are.
void WriteSearchWords(const std::vector<std::string>& words);
// Appends `word` unless it is empty or equals one of the first 10 words without regard to case;
// the oldest words drop out so that at most 10 remain.
void AddSearchWord(std::vector<std::string>& words, const std::string& word);

// Back to the values the program starts with (no settings file, defaults, no search words).
void ResetIdeSettings();
