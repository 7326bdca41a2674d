#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The ini files of the workbench programs (settings, lexer, tool and project files), read and
// written with the rules those files have always had:
// - section and key names match without regard to ASCII case; the first section of a name and
//   the first key of a name in it count, later duplicates are never read or written;
// - names and values are trimmed of blanks and tabs; a value inside a matching pair of quotes
//   (" or ') loses them; lines whose first non-blank character is ';' are comments;
// - a write replaces the value of an existing key in its own line, puts a missing key after the
//   last key of its section (right after the header when it has none) and appends a missing
//   section at the end; every other line stays byte for byte, and so does the file's line-end
//   style (CR LF or LF, taken from its first line end; LF for a new file);
// - a write creates the file but never its folder, and reaches the disk through a temporary file
//   in the same folder and a rename, so a crash leaves the old file or the new one.
// Text is bytes: nothing is converted.

// One parsed ini file in memory.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view bytes);

    // The trimmed value of `key` in `section`, quotes removed; false when either is missing.
    bool Read(std::string_view section, std::string_view key, std::string& value) const;
    // Sets `key` in `section` as described above. False, changing nothing, for a name or value
    // that the file could not hold: an empty key, a key with "=" or starting with ";" or "[",
    // a section with "]", or any of them with a line break.
    bool Write(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes.
    std::string Bytes() const;

    // True when `text` can be written as a section name, a key or a value of an ini file.
    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);
    static bool IsWritableValue(std::string_view value);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string text;     // without its line end
        std::string lineEnd;  // "\r\n", "\n", or "" for a last line without one
        LineKind kind = LineKind::Other;
        std::string name;     // section or key name, trimmed
    };
    static Line Classify(std::string text, std::string lineEnd);
    // Makes sure the last line ends, before a line is added behind it.
    void EndLastLine();
    // Index of the header line of the first section named `section`; -1 when there is none.
    int FindSection(std::string_view section) const;
    // Index of the first line of key `key` in the section whose header is at `header`; -1 if none.
    int FindKey(int header, std::string_view key) const;

    std::vector<Line> m_lines;
    std::string m_lineEnd = "\n";  // the style of lines this program adds
};

// Reads `key` of `section` from the ini file at `path` (used as it stands). False when the file
// cannot be read or the section or key is missing; `value` is then unchanged.
bool IniReadValue(const std::string& path, std::string_view section, std::string_view key, std::string& value);

// Writes `value` for `key` of `section` into the ini file at `path` (used as it stands).
// False when the file cannot be read or written (a missing folder included) or IniText refuses
// the names or the value; the file is then as it was.
bool IniWriteValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

// Called between writing the temporary file and renaming it over `targetPath`; returning false
// abandons the write there as a failed rename would. Tests use it to stop a write half-way and
// look at both files. An empty hook (the default) lets every write go through.
using IniCommitHook = std::function<bool(const std::string& tempPath, const std::string& targetPath)>;
void SetIniCommitHook(IniCommitHook hook);
