#pragma once
#include <string>
#include <vector>

// The recent-file list of the File menu: most recent first, at most "MRU Count" entries (read once
// at start-up, 6 by default, 0 to 16). A file opened again moves to the top; names are compared as
// they are spelled (file names on this system are case-sensitive). Kept in the profile section
// "Recent File List" as "File1", "File2", ...
class DRecentFiles {
public:
    static constexpr int kDefaultCount = 6;
    static constexpr int kMaxCount = 16;

    explicit DRecentFiles(int capacity = kDefaultCount);

    // Reads "MRU Count" from "Settings" and the list from the current profile.
    void Load();
    void Store() const;

    // A relative `path` is stored as the absolute path it names in the current folder.
    void Add(const std::string& path);
    // Removes the entry (a file that could not be opened).
    void Remove(int index);
    int Count() const { return static_cast<int>(m_files.size()); }
    int Capacity() const { return m_capacity; }
    const std::string& At(int index) const { return m_files[static_cast<size_t>(index)]; }
    // The menu text of entry `index`: "&1 " and the name, the folder shortened with "..." when the
    // whole path is longer than `maxLength`.
    std::string MenuText(int index, size_t maxLength = 40) const;

private:
    int m_capacity;
    std::vector<std::string> m_files;
};
