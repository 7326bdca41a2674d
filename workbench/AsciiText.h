#pragma once
#include <string>
#include <string_view>

#include "grlib/GrAscii.h"

// Byte-string helpers of the workbench; case folding is grlib's (GrAscii.h), ASCII only.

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
    return GrAsciiLower(word.front()) - 'a' + 1;
}

inline constexpr int kKeywordBucketCount = 27;
