#pragma once
#include <cstddef>
#include <string>

namespace platform {

// The suite's version, stamped into every binary as a marked string that a reader finds in the file's
// bytes without loading the file: a zero byte, the stamp key, "major.minor.patch", a zero byte.
struct VersionNumber {
    int major = 0;
    int minor = 0;
    int patch = 0;
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

// Results of ReadVersionStamp. These are this layer's own results, not codes of the engine's string table:
// the caller turns either failure into its "no version information" message.
constexpr int kVersionStampFound = 0;
constexpr int kNoVersionStamp = -1;
constexpr int kVersionFileUnreadable = -2;

// The file is read in pieces of this many bytes; a stamp may straddle two pieces.
constexpr std::size_t kVersionStampChunkBytes = 64 * 1024;

// Each number of a stamp has at most this many digits; longer runs are not a stamp.
constexpr int kVersionStampMaxDigits = 5;

// The version of the suite this code was built with.
VersionNumber SuiteVersion();

// The key that follows the leading zero byte of a stamp. Built at run time, so that the reading code itself
// holds no copy of the marker that a scan of its own binary could find.
std::string VersionStampKey();

// Scans the file's bytes for the first well-formed stamp; the file is not loaded.
// Returns kVersionStampFound with the numbers set, kNoVersionStamp, or kVersionFileUnreadable.
int ReadVersionStamp(const std::string& path, int& major, int& minor, int& patch);

// Binaries work together when their major and minor numbers agree; the patch number may differ.
constexpr bool IsCompatibleVersion(const VersionNumber& a, const VersionNumber& b)
{
    return a.major == b.major && a.minor == b.minor;
}

}  // namespace platform
