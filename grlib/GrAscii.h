#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Case folding of names (commands, registers, symbols, types, file extensions): ASCII letters only,
// never the locale, so that a name matches alike on every machine. Bytes above 0x7F (Windows-1252 or
// UTF-8 text) stay as they are.

constexpr char GrAsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char GrAsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string GrAsciiLowerCopy(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = GrAsciiLower(c);
    return lower;
}

inline std::string GrAsciiUpperCopy(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = GrAsciiUpper(c);
    return upper;
}

constexpr bool GrEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (GrAsciiLower(a[i]) != GrAsciiLower(b[i]))
            return false;
    }
    return true;
}

constexpr bool GrStartsWithNoCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && GrEqualNoCase(text.substr(0, start.size()), start);
}

constexpr bool GrEndsWithNoCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && GrEqualNoCase(text.substr(text.size() - end.size()), end);
}

// <0, 0 or >0 as `a` sorts before, with or after `b` when both are turned to lower case; bytes
// compare unsigned. "_" (0x5F) thus sorts before every letter.
constexpr int GrCompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(GrAsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(GrAsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}
