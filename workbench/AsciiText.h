#pragma once
#include <string>
#include <string_view>

// Byte-string helpers of the workbench. Case folding is ASCII only, never the locale: bytes
// above 0x7F (Windows-1252 or UTF-8 text) compare as themselves.

constexpr char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool IsAsciiLetterOrDigit(char c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c);
}

inline std::string AsciiLowerCopy(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// <0, 0 or >0 as `a` sorts before, with or after `b` when both are turned to lower case; bytes
// compare unsigned. "_" (0x5F) thus sorts before every letter.
constexpr int CompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

constexpr std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// The bucket of a keyword: 1..26 for a word starting with an ASCII letter (A and a give 1),
// 0 for any other first character or an empty word.
constexpr int KeywordBucketOf(std::string_view word)
{
    if (word.empty() || !IsAsciiLetter(word.front()))
        return 0;
    return AsciiLower(word.front()) - 'a' + 1;
}

inline constexpr int kKeywordBucketCount = 27;
