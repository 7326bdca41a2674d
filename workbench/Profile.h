#pragma once
#include <cstdint>
#include <string>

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

// The 32-bit unsigned number at the start of `text`: leading blanks and tabs and one sign are
// skipped, decimal digits read up to the first other character; no digits give 0. A value beyond
// 32 bits gives 4294967295; a minus sign negates modulo 2^32 ("-1" gives 4294967295).
std::uint32_t ProfileTextToUInt(const std::string& text);
