#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
// - a UTF-8 byte-order mark at the start of a file is no part of its first line and stays;
// - a write creates the file but never its folder, and is saved as platform::SaveFileContent saves:
//   through a temporary file and a rename, so a crash leaves the old file or the new one; a link
//   stays a link, and the file keeps its permissions, owner and hard links. A file that may not be
//   written (no write permission) is never replaced.
// Text is bytes: nothing is converted.

// One parsed ini file in memory. Reads and writes find sections and keys through an index, so a
// file is parsed once however many keys are read or written.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view bytes);

    // The trimmed value of `key` in `section`, quotes removed; false when either is missing.
    // A CR that is no part of a line end could not be written back: it is dropped from the value.
    bool Read(std::string_view section, std::string_view key, std::string& value) const;
    // Sets `key` in `section` as described above. False, changing nothing, for a name or value
    // that the file could not hold: an empty key, a key with "=" or starting with ";" or "[",
    // a section with "]", or any of them with a line break.
    bool Write(std::string_view section, std::string_view key, std::string_view value);

    // The numbers n, from 1 to `last`, for which `section` holds the key `prefix` followed by n in
    // decimal (no leading zeros), in ascending order. A reader of numbered entries reads these, not
    // every number up to a count the file states: the work and the memory stay in proportion to
    // the file, whatever count it holds.
    std::vector<std::uint32_t> NumberedKeys(std::string_view section, std::string_view prefix,
                                            std::uint32_t last) const;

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
    // The lines of one section from its header on; the first block holds the lines ahead of the
    // first header and has none. New keys go in at `afterLastKey`, so the index of every key line
    // stays valid.
    struct Block {
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // lower-case key name -> first line
        std::size_t afterLastKey = 0;
    };
    static Line Classify(std::string text, std::string lineEnd);
    void AddLine(Line line);
    // Makes sure the last line ends, before a line is added behind it.
    void EndLastLine();
    Line* LastLine();
    // The block of the first section named `section`; nullptr when there is none.
    const Block* FindSection(std::string_view section) const;
    Block* FindSection(std::string_view section);

    std::vector<Block> m_blocks = std::vector<Block>(1);
    std::unordered_map<std::string, std::size_t> m_sections;  // lower-case name -> first block
    bool m_hasByteOrderMark = false;
    std::string m_lineEnd = "\n";  // the style of lines this program adds
};

// Reads the whole file at `path` (used as it stands). False when it does not exist or cannot be
// read; `exists` tells the two apart, so a writer never replaces a file it could not read.
bool ReadIniFileBytes(const std::string& path, std::string& bytes, bool& exists);
