#include "workbench/IniFile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include "workbench/AsciiText.h"

namespace fs = std::filesystem;

namespace {

IniCommitHook& CommitHook()
{
    static IniCommitHook hook;
    return hook;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Reads the whole file; false when it does not exist or cannot be read. `exists` tells the two
// apart, so a write never replaces a file it could not read.
bool ReadFileBytes(const std::string& path, std::string& bytes, bool& exists)
{
    std::error_code error;
    exists = fs::exists(path, error);
    if (!exists)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        return false;
    bytes = std::move(content).str();
    return true;
}

std::string TempNameBeside(const fs::path& target)
{
    static std::mt19937_64 generator{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    std::uint64_t value = generator();
    std::string suffix = ".tmp";
    for (int i = 0; i < 8; ++i, value >>= 4)
        suffix += kHex[value & 0xF];
    fs::path temp = target;
    temp += suffix;
    return temp.string();
}

// Writes `bytes` to a new file beside `target` and renames it over `target`.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    fs::path target = path;
    std::error_code error;
    // A link stays a link: the file it names is replaced.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = fs::weakly_canonical(target, error);
        if (error)
            return false;
    }
    const std::string tempPath = TempNameBeside(target);
    {
        std::ofstream file(tempPath, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;  // no folder, or no right to write in it
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            fs::remove(tempPath, error);
            return false;
        }
    }
    const fs::file_status oldStatus = fs::status(target, error);
    if (!error && fs::exists(oldStatus))
        fs::permissions(tempPath, oldStatus.permissions(), error);
    const IniCommitHook& hook = CommitHook();
    if (hook && !hook(tempPath, target.string())) {
        fs::remove(tempPath, error);
        return false;
    }
    fs::rename(tempPath, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        return false;
    }
    return true;
}

}  // namespace

IniText::IniText(std::string_view bytes)
{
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
        m_lines.push_back(Classify(std::string(bytes.substr(start, textEnd - start)),
                                   std::string(bytes.substr(textEnd, next - textEnd))));
        start = next;
    }
}

IniText::Line IniText::Classify(std::string text, std::string lineEnd)
{
    Line line;
    line.text = std::move(text);
    line.lineEnd = std::move(lineEnd);
    const std::string_view content = TrimBlanks(line.text);
    if (content.empty() || content.front() == ';')
        return line;
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close == std::string_view::npos)
            return line;
        line.kind = LineKind::Section;
        line.name = std::string(TrimBlanks(content.substr(1, close - 1)));
        return line;
    }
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

int IniText::FindSection(std::string_view section) const
{
    const std::string_view wanted = TrimBlanks(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Section && EqualsNoCase(m_lines[i].name, wanted))
            return static_cast<int>(i);
    return -1;
}

int IniText::FindKey(int header, std::string_view key) const
{
    const std::string_view wanted = TrimBlanks(key);
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == LineKind::Section)
            break;
        if (m_lines[i].kind == LineKind::Key && EqualsNoCase(m_lines[i].name, wanted))
            return static_cast<int>(i);
    }
    return -1;
}

bool IniText::Read(std::string_view section, std::string_view key, std::string& value) const
{
    const int header = FindSection(section);
    if (header < 0)
        return false;
    const int keyLine = FindKey(header, key);
    if (keyLine < 0)
        return false;
    const std::string_view text = m_lines[static_cast<std::size_t>(keyLine)].text;
    std::string_view found = TrimBlanks(text.substr(text.find('=') + 1));
    if (found.size() >= 2 && (found.front() == '"' || found.front() == '\'') && found.back() == found.front())
        found = found.substr(1, found.size() - 2);
    value = std::string(found);
    return true;
}

bool IniText::IsWritableSection(std::string_view section)
{
    return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IniText::IsWritableKey(std::string_view key)
{
    const std::string_view trimmed = TrimBlanks(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

bool IniText::IsWritableValue(std::string_view value)
{
    return !HasLineBreak(value);
}

void IniText::EndLastLine()
{
    if (!m_lines.empty() && m_lines.back().lineEnd.empty())
        m_lines.back().lineEnd = m_lineEnd;
}

bool IniText::Write(std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableValue(value))
        return false;
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const int header = FindSection(section);
    if (header < 0) {
        EndLastLine();
        // A new section is set off from the one before it by an empty line.
        if (!m_lines.empty() && !TrimBlanks(m_lines.back().text).empty())
            m_lines.push_back(Classify("", m_lineEnd));
        m_lines.push_back(Classify("[" + std::string(section) + "]", m_lineEnd));
        m_lines.push_back(Classify(keyLine, m_lineEnd));
        return true;
    }
    const int found = FindKey(header, key);
    if (found >= 0) {
        Line& line = m_lines[static_cast<std::size_t>(found)];
        // The key as the file spells it stays, and so does the line end; only the value changes.
        line.text = line.text.substr(0, line.text.find('=') + 1) + std::string(value);
        return true;
    }
    std::size_t insertAt = static_cast<std::size_t>(header) + 1;
    for (std::size_t i = insertAt; i < m_lines.size() && m_lines[i].kind != LineKind::Section; ++i)
        if (m_lines[i].kind == LineKind::Key)
            insertAt = i + 1;
    if (insertAt == m_lines.size())
        EndLastLine();
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), Classify(keyLine, m_lineEnd));
    return true;
}

std::string IniText::Bytes() const
{
    std::string bytes;
    for (const Line& line : m_lines) {
        bytes += line.text;
        bytes += line.lineEnd;
    }
    return bytes;
}

bool IniReadValue(const std::string& path, std::string_view section, std::string_view key, std::string& value)
{
    std::string bytes;
    bool exists = false;
    if (!ReadFileBytes(path, bytes, exists))
        return false;
    return IniText(bytes).Read(section, key, value);
}

bool IniWriteValue(const std::string& path, std::string_view section, std::string_view key, std::string_view value)
{
    std::string bytes;
    bool exists = false;
    if (!ReadFileBytes(path, bytes, exists) && exists)
        return false;
    IniText text(bytes);
    if (!text.Write(section, key, value))
        return false;
    std::string newBytes = text.Bytes();
    if (exists && newBytes == bytes)
        return true;
    return ReplaceFile(path, newBytes);
}

void SetIniCommitHook(IniCommitHook hook)
{
    CommitHook() = std::move(hook);
}
