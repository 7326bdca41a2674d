#include "workbench/Profile.h"

#include "workbench/AsciiText.h"
#include "workbench/IniFile.h"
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
    std::string value;
    if (!IniReadValue(file.path, section, key, value)) {
        value = defaultValue;
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
    }
    if (value.size() > kProfileValueLimit)
        value.resize(kProfileValueLimit);
    return value;
}

int ProfilePutString(const ExactPath& file, const std::string& section, const std::string& key,
                     const std::string& value)
{
    return IniWriteValue(file.path, section, key, value) ? 1 : 0;
}

std::uint32_t ProfileGetUInt(const ExactPath& file, const std::string& section, const std::string& key,
                             std::uint32_t defaultValue)
{
    return ProfileTextToUInt(ProfileGetString(file, section, key, std::to_string(defaultValue)));
}

int ProfilePutUInt(const ExactPath& file, const std::string& section, const std::string& key, std::uint32_t value)
{
    return ProfilePutString(file, section, key, std::to_string(value));
}

std::uint32_t ProfileTextToUInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlankOrTab(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t value = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}
