/*
 * Keeps a short list of file paths in memory, newest at index 0, and moves it to and from the
 * current profile store on request. Add, Remove and SetCapacity change only the vector, so the
 * owner has to call Store for a change to persist. The vector never grows beyond m_capacity, which
 * Load, Store and Add all rely on.
 */
#include "grlib/GrRecentFileList.h"

#include <algorithm>
#include <filesystem>

#include "grlib/GrProfileStore.h"

namespace {

const char* const kSection = "Recent File List";

std::string EntryName(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

GrRecentFileList::GrRecentFileList(int capacity) : m_capacity(std::clamp(capacity, 0, kMaxCount)) {}

void GrRecentFileList::SetCapacity(int capacity)
{
    m_capacity = std::clamp(capacity, 0, kMaxCount);
    if (Count() > m_capacity)
        m_files.resize(static_cast<size_t>(m_capacity));
}

void GrRecentFileList::Load()
{
    m_files.clear();
    GrProfileStore* profile = GrProfileStore::Current();
    if (!profile)
        return;
    for (int i = 0; i < m_capacity; ++i) {
        std::string path;
        // Empty or missing entries are skipped, so the list closes up: "File1" and "File3" alone
        // load as indexes 0 and 1.
        if (profile->ReadString(kSection, EntryName(i), path) && !path.empty() &&
            std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

void GrRecentFileList::Store() const
{
    GrProfileStore* profile = GrProfileStore::Current();
    if (!profile)
        return;
    // Blanking the unused names keeps entries of an earlier, longer list from coming back at the
    // next Load.
    for (int i = 0; i < m_capacity; ++i)
        profile->WriteString(kSection, EntryName(i), i < Count() ? At(i) : std::string());
}

void GrRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_capacity == 0)
        return;
    // A relative name means the current folder of now; the entry must still find the file after
    // the folder changes or in the next run.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // "/work/a/../b.bin" becomes "/work/b.bin", so two spellings of one path make one entry. When
    // absolute() fails, the path is kept as given.
    const std::string entry = error ? path : full.lexically_normal().string();
    // `entry` is a separate string, so `path` may refer to an element of m_files that is erased
    // here.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), entry), m_files.end());
    m_files.insert(m_files.begin(), entry);
    if (Count() > m_capacity)
        m_files.resize(static_cast<size_t>(m_capacity));
}

void GrRecentFileList::Remove(int index)
{
    if (index >= 0 && index < Count())
        m_files.erase(m_files.begin() + index);
}

std::string GrRecentFileList::MenuText(int index, size_t maxLength) const
{
    std::string name = At(index);
    if (name.size() > maxLength) {
        // Keep the file's own name whole; shorten the folder in front of it.
        const size_t slash = name.rfind('/');
        // The slash stays with the file part. With maxLength 40 and "/prog.bin" (9 characters), 40
        // - 9 - 3 = 28 characters of folder remain.
        const std::string file = slash == std::string::npos ? name : name.substr(slash);
        // This test also keeps the unsigned subtraction below from wrapping. A long file name
        // stays whole, so the result can exceed maxLength.
        if (file.size() + 3 >= maxLength)
            name = "..." + file;
        else
            name = name.substr(0, maxLength - file.size() - 3) + "..." + file;
    }
    // An ampersand of the name is shown, not taken as the mnemonic.
    std::string escaped;
    for (char c : name) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    // Only the first nine entries get a digit as mnemonic; the tenth starts with a plain "10".
    const std::string number = index < 9 ? "&" + std::to_string(index + 1) : std::to_string(index + 1);
    return number + " " + escaped;
}
