#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "workbench/IniFile.h"

// The four ini functions through which both workbench programs read and write their files.
// Each applies the location rule (IniFilePath) to `file` first.

// A file name to which the location rule has been applied already: the overloads below that take
// one use it as it stands.
struct ExactPath {
    std::string path;
};

// Values are cut to this many bytes, as the programs have always read them.
inline constexpr std::size_t kProfileValueLimit = 2999;

// The value of `key` in `section`; a key present with an empty value reads "". A missing file,
// section or key gives `defaultValue` with its trailing blanks removed.
std::string ProfileGetString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue);
// Writes the value, creating the file (never its folder), the section and the key as needed.
// Non-zero on success.
int ProfilePutString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value);
// The value read as text with `defaultValue` ("%u") as its default, converted by ProfileTextToUInt.
std::uint32_t ProfileGetUInt(const std::string& file, const std::string& section, const std::string& key,
                             std::uint32_t defaultValue);
// Writes `value` as unsigned decimal text. Non-zero on success.
int ProfilePutUInt(const std::string& file, const std::string& section, const std::string& key,
                   std::uint32_t value);

std::string ProfileGetString(const ExactPath& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue);
int ProfilePutString(const ExactPath& file, const std::string& section, const std::string& key,
                     const std::string& value);
std::uint32_t ProfileGetUInt(const ExactPath& file, const std::string& section, const std::string& key,
                             std::uint32_t defaultValue);
int ProfilePutUInt(const ExactPath& file, const std::string& section, const std::string& key, std::uint32_t value);

// One file read once for many reads and written once for many writes: the rules of the functions
// above, with one parse per load and one write per save, so reading or saving a file costs time
// in proportion to its size. Writes change the text in memory until Save.
class ProfileFile {
public:
    // Reads the file now: `file` with the location rule applied, or an ExactPath as it stands.
    explicit ProfileFile(const std::string& file);
    explicit ProfileFile(const ExactPath& file);

    const std::string& Path() const { return m_path; }

    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    std::uint32_t GetUInt(const std::string& section, const std::string& key, std::uint32_t defaultValue) const;
    // The numbers of the entries `entryPrefix`n of `section` that the file holds with n from 1 to
    // the count that `countKey` states, in ascending order. A count is never trusted further: the
    // entries present are read, so a damaged file cannot make a reader loop or grow without end.
    std::vector<std::uint32_t> NumberedEntries(const std::string& section, const std::string& countKey,
                                               const std::string& entryPrefix) const;

    // Sets the value in memory. False, changing nothing, for a name or value the file could not
    // hold (IniText::Write); Save then refuses to write anything.
    bool PutString(const std::string& section, const std::string& key, const std::string& value);
    bool PutUInt(const std::string& section, const std::string& key, std::uint32_t value);

    // Writes the whole file once (platform::SaveFileContent). False, the file left as it was, when
    // a write was refused, when the file existed but could not be read, or when it cannot be
    // written; one that may not be written fails even when nothing would change. `failure` (when
    // given) then gets why.
    bool Save(std::string* failure = nullptr);

private:
    std::string m_path;
    std::string m_bytes;  // as read
    IniText m_text;
    bool m_exists = false;
    bool m_readable = false;
    bool m_refused = false;
};

// The 32-bit unsigned number at the start of `text`: leading blanks and tabs and one sign are
// skipped, decimal digits read up to the first other character; no digits give 0. A value beyond
// 32 bits gives 4294967295; a minus sign negates modulo 2^32 ("-1" gives 4294967295).
std::uint32_t ProfileTextToUInt(const std::string& text);
