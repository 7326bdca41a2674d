/*
 * Keeps the process-wide pointer to the settings store in use and implements the store that lives
 * in memory. Its reads and writes go through FullName, which makes one map key from SectionPath
 * and the value name, so after a change of registry key or application name the next access looks
 * under another path while the old values stay in the map. A write replaces whatever type was
 * stored under the name. Reads convert between text and integers, but binary data reads back only
 * as binary.
 */
#include "grlib/GrProfileStore.h"

#include <charconv>

namespace {

// Not owned: SetCurrent only swaps the pointer, so a store must be replaced here before it is
// destroyed.
GrProfileStore* s_currentStore = nullptr;

}  // namespace

GrProfileStore* GrProfileStore::Current()
{
    return s_currentStore;
}

void GrProfileStore::SetCurrent(GrProfileStore* store)
{
    s_currentStore = store;
}

std::string GrProfileStore::SectionPath(const std::string& section) const
{
    // Key "Debrix\Work", application "Main" and section "Target\DComSerial" give
    // "Debrix/Work/Main/Target/DComSerial".
    std::string path;
    for (const std::string* part : {&m_registryKey, &m_applicationName, &section}) {
        // A copy, because the separators are rewritten in place and the members must keep their
        // spelling.
        std::string piece = *part;
        for (char& c : piece)
            if (c == '\\')
                c = '/';
        // Empty parts and stray separators at either end would give empty path elements.
        while (!piece.empty() && piece.front() == '/')
            piece.erase(piece.begin());
        while (!piece.empty() && piece.back() == '/')
            piece.pop_back();
        if (piece.empty())
            continue;
        if (!path.empty())
            path += '/';
        path += piece;
    }
    return path;
}

bool GrParseProfileInteger(const std::string& text, int& value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last)
        return false;
    int parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed, 10);
    // from_chars accepts no leading blank or plus sign and reports a number outside int as an
    // error. It stops at the first foreign character: "12a" parses as 12 but leaves `end` before
    // `last`, so it is refused.
    if (error != std::errc() || end != last)
        return false;
    // Assigned only after the tests, so a refused text leaves the caller's default in place.
    value = parsed;
    return true;
}

std::string GrMemoryProfileStore::FullName(const std::string& section, const std::string& name) const
{
    // Only the section is normalized; a backslash in `name` stays and makes a different key.
    return SectionPath(section) + '/' + name;
}

const GrMemoryProfileStore::Value* GrMemoryProfileStore::Find(const std::string& section,
                                                                const std::string& name) const
{
    auto it = m_values.find(FullName(section, name));
    return it == m_values.end() ? nullptr : &it->second;
}

bool GrMemoryProfileStore::Contains(const std::string& section, const std::string& name) const
{
    return Find(section, name) != nullptr;
}

bool GrMemoryProfileStore::ReadString(const std::string& section, const std::string& name, std::string& value)
{
    const Value* stored = Find(section, name);
    if (!stored)
        return false;
    if (const auto* text = std::get_if<std::string>(stored)) {
        value = *text;
        return true;
    }
    if (const auto* number = std::get_if<int>(stored)) {
        value = std::to_string(*number);
        return true;
    }
    return false;
}

bool GrMemoryProfileStore::ReadInteger(const std::string& section, const std::string& name, int& value)
{
    const Value* stored = Find(section, name);
    if (!stored)
        return false;
    if (const auto* number = std::get_if<int>(stored)) {
        value = *number;
        return true;
    }
    if (const auto* text = std::get_if<std::string>(stored))
        return GrParseProfileInteger(*text, value);
    return false;
}

bool GrMemoryProfileStore::ReadBinary(const std::string& section, const std::string& name,
                                      std::vector<std::uint8_t>& value)
{
    const Value* stored = Find(section, name);
    if (!stored)
        return false;
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(stored);
    if (!bytes)
        return false;
    value = *bytes;
    return true;
}

void GrMemoryProfileStore::WriteString(const std::string& section, const std::string& name,
                                       const std::string& value)
{
    m_values[FullName(section, name)] = value;
}

void GrMemoryProfileStore::WriteInteger(const std::string& section, const std::string& name, int value)
{
    m_values[FullName(section, name)] = value;
}

void GrMemoryProfileStore::WriteBinary(const std::string& section, const std::string& name,
                                       const std::vector<std::uint8_t>& value)
{
    m_values[FullName(section, name)] = value;
}
