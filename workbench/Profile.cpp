/*
 * Reads and writes single ini values, either by one-shot functions or through a ProfileFile that
 * holds one parsed file. The functions taking a plain name resolve it with IniFilePath and hand on
 * an ExactPath, so the location rule is applied once. Every one-shot call ends in a temporary
 * ProfileFile and so reads the whole file again. Numbers travel as decimal text, and changes stay
 * in memory until Save writes them.
 */
#include "workbench/Profile.h"

#include "platform/FileSave.h"
#include "workbench/AsciiText.h"
#include "workbench/WorkbenchPaths.h"

std::string ProfileGetString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue)
{
    return ProfileGetString(ExactPath{IniFilePath(file)}, section, key, defaultValue);
}

int ProfilePutString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value)
{
    return ProfilePutString(ExactPath{IniFilePath(file)}, section, key, value);
}

std::uint32_t ProfileGetUInt(const std::string& file, const std::string& section, const std::string& key,
                             std::uint32_t defaultValue)
{
    return ProfileGetUInt(ExactPath{IniFilePath(file)}, section, key, defaultValue);
}

int ProfilePutUInt(const std::string& file, const std::string& section, const std::string& key,
                   std::uint32_t value)
{
    return ProfilePutUInt(ExactPath{IniFilePath(file)}, section, key, value);
}

std::string ProfileGetString(const ExactPath& file, const std::string& section, const std::string& key,
                             const std::string& defaultValue)
{
    return ProfileFile(file).GetString(section, key, defaultValue);
}

int ProfilePutString(const ExactPath& file, const std::string& section, const std::string& key,
                     const std::string& value)
{
    ProfileFile profile(file);
    // Save runs only when the value was accepted; && binds tighter than ?:, so both results decide
    // between 1 and 0.
    return profile.PutString(section, key, value) && profile.Save() ? 1 : 0;
}

std::uint32_t ProfileGetUInt(const ExactPath& file, const std::string& section, const std::string& key,
                             std::uint32_t defaultValue)
{
    return ProfileFile(file).GetUInt(section, key, defaultValue);
}

int ProfilePutUInt(const ExactPath& file, const std::string& section, const std::string& key, std::uint32_t value)
{
    return ProfilePutString(file, section, key, std::to_string(value));
}

ProfileFile::ProfileFile(const std::string& file) : ProfileFile(ExactPath{IniFilePath(file)}) {}

ProfileFile::ProfileFile(const ExactPath& file) : m_path(file.path)
{
    // When the read fails the text stays empty and lookups give defaults, while the two flags keep
    // for Save whether the file was missing or unreadable.
    m_readable = ReadIniFileBytes(m_path, m_bytes, m_exists);
    if (m_readable)
        m_text = IniText(m_bytes);
}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const
{
    std::string value;
    if (!m_text.Read(section, key, value)) {
        // Only the default is cut here, and only of blanks: a trailing tab stays.
        value = defaultValue;
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
    }
    if (value.size() > kProfileValueLimit)
        value.resize(kProfileValueLimit);
    return value;
}

std::uint32_t ProfileFile::GetUInt(const std::string& section, const std::string& key,
                                   std::uint32_t defaultValue) const
{
    // The default applies only when the key is missing: a key that is present but empty or not
    // numeric gives 0.
    return ProfileTextToUInt(GetString(section, key, std::to_string(defaultValue)));
}

std::vector<std::uint32_t> ProfileFile::NumberedEntries(const std::string& section, const std::string& countKey,
                                                        const std::string& entryPrefix) const
{
    return m_text.NumberedKeys(section, entryPrefix, GetUInt(section, countKey, 0));
}

bool ProfileFile::PutString(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_text.Write(section, key, value))
        return true;
    // Nothing in this class clears the flag: one refused write blocks Save from then on, even if
    // later writes succeed.
    m_refused = true;
    return false;
}

bool ProfileFile::PutUInt(const std::string& section, const std::string& key, std::uint32_t value)
{
    return PutString(section, key, std::to_string(value));
}

bool ProfileFile::Save(std::string* failure)
{
    const auto fail = [failure](const char* why) {
        if (failure)
            *failure = why;
        return false;
    };
    if (m_refused)
        return fail("a name or value holds a line break");
    if (m_exists && !m_readable)
        return fail("the file cannot be read");
    std::string bytes = m_text.Bytes();
    // Unchanged text is not written again, but the file must still be writable for success. A file
    // that does not exist skips this branch, so it is saved even when the text is empty.
    if (m_exists && bytes == m_bytes)
        return platform::IsWritableFile(m_path) || fail("the file may not be written");
    if (!platform::SaveFileContent(m_path, bytes, failure))
        return false;
    m_exists = true;
    m_bytes = std::move(bytes);
    return true;
}

std::uint32_t ProfileTextToUInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i]))
        ++i;
    // Just one sign is taken and nothing is skipped after it, so "- 5" and "--5" both give 0.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t value = 0;
    // Before each step `value` fits in 32 bits, so the 64-bit product cannot overflow. Too large a
    // number returns at once whatever its sign: "-4294967296" gives 4294967295.
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    const auto result = static_cast<std::uint32_t>(value);
    // Unsigned subtraction wraps, so "-3" gives 4294967293.
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}
