/*
 * Holds an INI file as its original lines, so that values can be looked up and changed while the
 * remaining text keeps its layout. The constructor splits the bytes into lines, Classify labels
 * each, and AddLine files them into blocks, one per section header, with the lines before the
 * first header in the leading block. Lookups go through lower-case name indexes that point at
 * blocks and lines, which Write must keep in step with the text. Bytes joins the lines again for
 * saving, and ReadIniFileBytes fetches the content for parsing.
 */
#include "workbench/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "workbench/AsciiText.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The number that `text` spells in decimal without leading zeros, when it is one from 1 to
// 4294967295; 0 for anything else.
std::uint32_t NumberOfKeySuffix(std::string_view text)
{
    // Ten digits at most keep the sum well inside 64 bits, so the range can be tested after the
    // loop: "4294967296" passes this check and gives 0 at the end. Refusing a leading zero keeps
    // "07" from standing for the same number as "7".
    if (text.empty() || text.size() > 10 || text.front() == '0')
        return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c))
            return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace

IniText::IniText(std::string_view bytes)
{
    // The mark is taken off before parsing, or it would become part of the first line and hide a
    // section header there. Bytes puts it back.
    if (bytes.starts_with(kByteOrderMark)) {
        m_hasByteOrderMark = true;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // The first line end decides which one new lines get; lines already present keep theirs.
    const std::size_t firstLf = bytes.find('\n');
    if (firstLf != std::string_view::npos && firstLf > 0 && bytes[firstLf - 1] == '\r')
        m_lineEnd = "\r\n";
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lf = bytes.find('\n', start);
        std::size_t textEnd = lf == std::string_view::npos ? bytes.size() : lf;
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        // CR LF and LF lines may be mixed; each line keeps its own line end.
        if (lf != std::string_view::npos && textEnd > start && bytes[textEnd - 1] == '\r')
            --textEnd;
        // A last line without LF gets an empty line end, which EndLastLine completes when
        // something is to follow it.
        AddLine(Classify(std::string(bytes.substr(start, textEnd - start)),
                         std::string(bytes.substr(textEnd, next - textEnd))));
        start = next;
    }
}

IniText::Line IniText::Classify(std::string text, std::string lineEnd)
{
    Line line;
    line.text = std::move(text);
    line.lineEnd = std::move(lineEnd);
    // Trimming serves the classification alone; line.text stays untouched so that Bytes can return
    // it exactly. Empty lines, comments and lines that fit no form keep the default kind.
    const std::string_view content = TrimBlanks(line.text);
    if (content.empty() || content.front() == ';')
        return line;
    if (content.front() == '[') {
        // The first "]" closes the name and what follows is ignored, so "[ Main ] x" is the
        // section "Main".
        const std::size_t close = content.find(']');
        if (close == std::string_view::npos)
            return line;
        line.kind = LineKind::Section;
        line.name = std::string(TrimBlanks(content.substr(1, close - 1)));
        return line;
    }
    // The first "=" separates, so "a=b=c" is the key "a" with the value "b=c".
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos)
        return line;
    const std::string_view key = TrimBlanks(content.substr(0, equals));
    if (key.empty())
        return line;
    line.kind = LineKind::Key;
    line.name = std::string(key);
    return line;
}

// Appends a line read from the file or a new section's line at the end.
void IniText::AddLine(Line line)
{
    if (line.kind == LineKind::Section) {
        // try_emplace keeps the first section of a name, so a later duplicate is stored and
        // written out but not found by lookups. The index is taken before the block is added,
        // which makes it the new block's position.
        m_sections.try_emplace(GrAsciiLowerCopy(line.name), m_blocks.size());
        m_blocks.emplace_back();
        m_blocks.back().afterLastKey = 1;
    }
    Block& block = m_blocks.back();
    if (line.kind == LineKind::Key) {
        // As with sections, the first of several equal keys is the one found. The insert position
        // still moves past the duplicates.
        block.keys.try_emplace(GrAsciiLowerCopy(line.name), block.lines.size());
        block.afterLastKey = block.lines.size() + 1;
    }
    block.lines.push_back(std::move(line));
}

const IniText::Block* IniText::FindSection(std::string_view section) const
{
    const auto found = m_sections.find(GrAsciiLowerCopy(TrimBlanks(section)));
    return found == m_sections.end() ? nullptr : &m_blocks[found->second];
}

IniText::Block* IniText::FindSection(std::string_view section)
{
    // The cast is sound because this overload runs on a non-const object.
    return const_cast<Block*>(std::as_const(*this).FindSection(section));
}

bool IniText::Read(std::string_view section, std::string_view key, std::string& value) const
{
    const Block* block = FindSection(section);
    if (block == nullptr)
        return false;
    const auto found = block->keys.find(GrAsciiLowerCopy(TrimBlanks(key)));
    if (found == block->keys.end())
        return false;
    const std::string_view text = block->lines[found->second].text;
    // The "=" is sure to be there, as Classify makes a line a key only when it finds one.
    std::string_view trimmed = TrimBlanks(text.substr(text.find('=') + 1));
    // Takes off one matching pair of quotes, so " a " in quotes keeps its inner blanks. The size
    // test stops a single quote character from counting as both ends.
    if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') && trimmed.back() == trimmed.front())
        trimmed = trimmed.substr(1, trimmed.size() - 2);
    // The value is first touched here, so a failed lookup leaves the caller's string alone. CRs
    // are dropped because a line can still hold some: only one directly before LF was moved to the
    // line end.
    value.clear();
    for (char c : trimmed)
        if (c != '\r')
            value += c;
    return true;
}

std::vector<std::uint32_t> IniText::NumberedKeys(std::string_view section, std::string_view prefix,
                                                 std::uint32_t last) const
{
    std::vector<std::uint32_t> numbers;
    const Block* block = FindSection(section);
    if (block == nullptr)
        return numbers;
    const std::string lowerPrefix = GrAsciiLowerCopy(prefix);
    // Walks the keys that exist rather than counting up to `last`, which may be huge. With the
    // prefix "Word", a `last` of 9 and the keys Word10, Word2 and Word02, the result is {2}.
    for (const auto& [name, line] : block->keys) {
        if (!name.starts_with(lowerPrefix))
            continue;
        const std::uint32_t number = NumberOfKeySuffix(std::string_view(name).substr(lowerPrefix.size()));
        if (number != 0 && number <= last)
            numbers.push_back(number);
    }
    // The numbers must be sorted as numbers, since as text "10" comes before "2".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool IniText::IsWritableSection(std::string_view section)
{
    // A "]" would end the name early when the line is parsed again, and a line break would split
    // the header.
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IniText::IsWritableKey(std::string_view key)
{
    const std::string_view trimmed = TrimBlanks(key);
    // Each refused form would be read back as something else: "=" would shorten the key, a leading
    // ";" would make a comment and a leading "[" a section header.
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

bool IniText::IsWritableValue(std::string_view value)
{
    return !HasLineBreak(value);
}

IniText::Line* IniText::LastLine()
{
    // Searches backwards past empty blocks, such as the leading block of a file with no text
    // before its first header.
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block)
        if (!block->lines.empty())
            return &block->lines.back();
    return nullptr;
}

void IniText::EndLastLine()
{
    // Without this, appending "b=2" after an unfinished "a=1" would give the single line "a=1b=2".
    if (Line* last = LastLine(); last != nullptr && last->lineEnd.empty())
        last->lineEnd = m_lineEnd;
}

bool IniText::Write(std::string_view section, std::string_view key, std::string_view value)
{
    // All three checks come before any change, so false means the text is as it was.
    if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableValue(value))
        return false;
    std::string keyLine = std::string(key) + "=" + std::string(value);
    Block* block = FindSection(section);
    if (block == nullptr) {
        EndLastLine();
        // A new section is set off from the one before it by an empty line.
        if (const Line* last = LastLine(); last != nullptr && !TrimBlanks(last->text).empty())
            AddLine(Classify("", m_lineEnd));
        // Order matters: the header opens a new last block, and the key line added next falls into
        // it.
        AddLine(Classify("[" + std::string(section) + "]", m_lineEnd));
        AddLine(Classify(std::move(keyLine), m_lineEnd));
        return true;
    }
    const std::string lowerKey = GrAsciiLowerCopy(TrimBlanks(key));
    if (const auto found = block->keys.find(lowerKey); found != block->keys.end()) {
        // Changes the line in place, so the indexes stay valid. Blanks after the old "=" belong to
        // the value and go with it.
        Line& line = block->lines[found->second];
        // The key as the file spells it stays, and so does the line end; only the value changes.
        line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
        return true;
    }
    // New keys follow the last key, ahead of trailing comments and empty lines. For "[A]", "x=1"
    // and an empty line, the new key goes to index 2 and the empty line still separates the next
    // section.
    const std::size_t insertAt = block->afterLastKey;
    // Only at the very end of the text can the line before the insert position lack its line end.
    if (insertAt == block->lines.size() && block == &m_blocks.back())
        EndLastLine();
    block->lines.insert(block->lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                        Classify(std::move(keyLine), m_lineEnd));
    // The indexed keys all lie before `insertAt`, so the insertion shifts none of them and no
    // other index needs changing.
    block->keys.emplace(lowerKey, insertAt);
    block->afterLastKey = insertAt + 1;
    return true;
}

std::string IniText::Bytes() const
{
    // Adds up the exact size first, so the string is allocated once.
    std::size_t size = m_hasByteOrderMark ? kByteOrderMark.size() : 0;
    for (const Block& block : m_blocks)
        for (const Line& line : block.lines)
            size += line.text.size() + line.lineEnd.size();
    std::string bytes;
    bytes.reserve(size);
    if (m_hasByteOrderMark)
        bytes += kByteOrderMark;
    for (const Block& block : m_blocks) {
        for (const Line& line : block.lines) {
            bytes += line.text;
            bytes += line.lineEnd;
        }
    }
    return bytes;
}

bool ReadIniFileBytes(const std::string& path, std::string& bytes, bool& exists)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A status that cannot be determined counts as not existing. False with `exists` true
    // therefore means the path is there but could not be read as a plain file.
    exists = !error && fs::exists(status);
    if (!exists)
        return false;
    // A name can point at a device, a pipe or a folder (a project's lexer name is the user's text):
    // reading those never ends or means nothing, so only plain files are read.
    if (!fs::is_regular_file(status))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    // Tests the source stream, not `content`: copying an empty file sets the fail state on
    // `content`, yet an empty file is a valid result with no bytes.
    if (file.bad())
        return false;
    bytes = std::move(content).str();
    return true;
}
