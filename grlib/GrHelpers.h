#pragma once
#include <string>

// Free helpers of the command language: printable test, hex digit value, path splitting, file test.

// True for 0x20..0x7E and 0xA0..0xFF; false for control characters, 0x7F and 0x80..0x9F.
constexpr bool GrIsPrintable(unsigned char c)
{
    return (c >= 0x20 && c <= 0x7E) || c >= 0xA0;
}

// The value 0..15 of an ASCII hex digit (either case); -1 for any other character or byte,
// end-of-input markers and bytes of a signed char above 0x7F included.
constexpr int GrHexDigitValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Splits a path written with "\" or "/" separators (and an optional drive "c:").
// `directory` gets drive plus directory with its trailing separator, `extension` the extension
// with its dot; the result is the file name without extension. No length limits.
std::string GrSplitPath(const std::string& path, std::string& directory, std::string& extension);

// True when the file `directory` + `name` (plain concatenation) exists.
bool GrFileExists(const std::string& directory, const std::string& name);
