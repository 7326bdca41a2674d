#pragma once
#include <cstddef>
#include <string>
#include <vector>

// A recent-file list of a File menu: most recent first, at most `Capacity` entries (0 to 16). A
// file opened again moves to the top; names are compared as they are spelled (file names on this
// system are case-sensitive). Kept in the profile section "Recent File List" as "File1",
// "File2", ...
class GrRecentFileList {
public:
    static constexpr int kMaxCount = 16;

    explicit GrRecentFileList(int capacity);

    // Reads the list from the current profile (an empty list without one); a name stored twice
    // counts once.
    void Load();
    // Writes every entry up to the capacity, the unused ones empty.
    void Store() const;

    // A relative `path` is kept as the absolute path it names in the current folder.
    void Add(const std::string& path);
    // Removes the entry (a file that could not be opened).
    void Remove(int index);
    int Count() const { return static_cast<int>(m_files.size()); }
    int Capacity() const { return m_capacity; }
    // Held to 0..16; entries beyond a smaller capacity drop out.
    void SetCapacity(int capacity);
    const std::string& At(int index) const { return m_files[static_cast<size_t>(index)]; }
    // The menu text of entry `index`: "&1 " and the name, the folder shortened with "..." when the
    // whole path is longer than `maxLength`.
    std::string MenuText(int index, size_t maxLength = 40) const;

private:
    int m_capacity;
    std::vector<std::string> m_files;
};
