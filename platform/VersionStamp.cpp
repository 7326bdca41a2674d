#include "platform/VersionStamp.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace platform {

namespace {

// The key, each byte offset by a mask that is read at run time: the compiler cannot fold it back into a literal.
constexpr unsigned char kMaskedKey[] = {
    'D' + 0x11, 'E' + 0x11, 'B' + 0x11, 'R' + 0x11, 'I' + 0x11, 'X' + 0x11, '-' + 0x11,
    'V' + 0x11, 'E' + 0x11, 'R' + 0x11, 'S' + 0x11, 'I' + 0x11, 'O' + 0x11, 'N' + 0x11, '-' + 0x11,
    'S' + 0x11, 'T' + 0x11, 'A' + 0x11, 'M' + 0x11, 'P' + 0x11, ':' + 0x11,
};
volatile unsigned char g_keyMask = 0x11;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads "digits" ending at the terminator byte. Returns the position after the terminator, or npos.
std::size_t ReadNumber(const std::string& bytes, std::size_t pos, char terminator, int& value)
{
    int digits = 0;
    value = 0;
    while (pos < bytes.size() && IsDigit(bytes[pos])) {
        if (++digits > kVersionStampMaxDigits)
            return std::string::npos;
        value = value * 10 + (bytes[pos] - '0');
        ++pos;
    }
    if (digits == 0 || pos >= bytes.size() || bytes[pos] != terminator)
        return std::string::npos;
    return pos + 1;
}

// Parses a stamp whose zero byte is at 'start'. 'bytes' must reach far enough for the longest stamp.
bool ParseStampAt(const std::string& bytes, std::size_t start, const std::string& key, VersionNumber& version)
{
    std::size_t pos = start + 1 + key.size();
    pos = ReadNumber(bytes, pos, '.', version.major);
    if (pos == std::string::npos)
        return false;
    pos = ReadNumber(bytes, pos, '.', version.minor);
    if (pos == std::string::npos)
        return false;
    return ReadNumber(bytes, pos, '\0', version.patch) != std::string::npos;
}

}  // namespace

VersionNumber SuiteVersion()
{
    return {DEBRIX_VERSION_MAJOR, DEBRIX_VERSION_MINOR, DEBRIX_VERSION_PATCH};
}

std::string VersionStampKey()
{
    const unsigned char mask = g_keyMask;
    std::string key;
    key.reserve(sizeof kMaskedKey);
    for (unsigned char c : kMaskedKey)
        key.push_back(static_cast<char>(c - mask));
    return key;
}

int ReadVersionStamp(const std::string& path, int& major, int& minor, int& patch)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kVersionFileUnreadable;

    const std::string key = VersionStampKey();
    std::string pattern(1, '\0');
    pattern += key;
    // Longest stamp: zero, key, three numbers, two points, zero. A window keeps that many bytes of the
    // previous piece, so a stamp that straddles two pieces is still seen whole.
    const std::size_t longestStamp = pattern.size() + 3 * kVersionStampMaxDigits + 3;

    std::string window;
    std::vector<char> piece(kVersionStampChunkBytes);
    bool atEnd = false;
    while (!atEnd) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const std::streamsize got = file.gcount();
        if (file.bad())
            return kVersionFileUnreadable;
        atEnd = got < static_cast<std::streamsize>(piece.size());
        window.append(piece.data(), static_cast<std::size_t>(got));

        // Only starts with room for a whole stamp are judged now; the rest wait for the next piece.
        const std::size_t judged = atEnd ? window.size() : window.size() - std::min(window.size(), longestStamp);
        for (std::size_t at = window.find(pattern); at != std::string::npos && at < judged;
             at = window.find(pattern, at + 1)) {
            VersionNumber version;
            if (ParseStampAt(window, at, key, version)) {
                major = version.major;
                minor = version.minor;
                patch = version.patch;
                return kVersionStampFound;
            }
        }
        window.erase(0, judged);
    }
    return kNoVersionStamp;
}

}  // namespace platform
