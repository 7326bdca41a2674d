#pragma once
#include <string>

// Free helpers of the command language: printable test, path splitting, file test.

// True for 0x20..0x7E and 0xA0..0xFF; false for control characters, 0x7F and 0x80..0x9F.
constexpr bool GrIsPrintable(unsigned char c)
{
    return (c >= 0x20 && c <= 0x7E) || c >= 0xA0;
}

// Splits a path written with "\" or "/" separators (and an optional drive "c:").
// `directory` gets drive plus directory with its trailing separator, `extension` the extension
// with its dot; the result is the file name without extension. No length limits.
std::string GrSplitPath(const std::string& path, std::string& directory, std::string& extension);

// True when the file `directory` + `name` (plain concatenation) exists.
bool GrFileExists(const std::string& directory, const std::string& name);
