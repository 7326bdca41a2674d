/*
 * Works out what the directory tree shows by reading the disk on demand, and converts between item
 * texts and full paths. No state is kept between calls, so the caller holds the tree and asks
 * again when an item opens. ListDirectoryLevel gives the full paths of one level, ItemText
 * shortens each to what an item shows, and ItemPath joins such texts back into a path.
 * PathComponents and FindChildByName serve the walk down to a given path, one component per level.
 */
#include "workbench/DirectoryTree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "workbench/AsciiText.h"

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::directory_entry& entry)
{
    // The error_code overload reports failure as false instead of throwing, so an entry that
    // cannot be examined counts as a file.
    std::error_code error;
    return entry.is_directory(error);
}

std::string WithoutTrailingSlash(std::string path)
{
    // Stops at one character, so "/" survives while "/usr//" becomes "/usr".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ChildPath(const std::string& folder, const std::string& name)
{
    // Needs a non-empty folder because of back(); ListDirectoryLevel returns early for an empty
    // path.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void SortStrings(std::vector<std::string>& strings)
{
    std::stable_sort(strings.begin(), strings.end(),
                     [](const std::string& a, const std::string& b) { return GrCompareNoCase(a, b) < 0; });
}

bool IsHiddenName(const std::string& name)
{
    return !name.empty() && name.front() == '.';
}

DirectoryLevel ListDirectoryLevel(const std::string& path, bool showFiles)
{
    DirectoryLevel level;
    if (path.empty())
        return level;
    std::error_code error;
    // Opening and stepping both report through `error`, so a failure ends the loop without an
    // exception and the entries gathered so far are kept.
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsFolder(*it))
            level.folders.push_back(ChildPath(path, name));
        else if (showFiles)
            level.files.push_back(ChildPath(path, name));
    }
    SortStrings(level.folders);
    SortStrings(level.files);
    return level;
}

bool HasEntries(const std::string& path, bool showFiles)
{
    if (path.empty())
        return false;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (IsFolder(*it))
            return true;
        if (showFiles && !IsHiddenName(it->path().filename().string()))
            return true;
    }
    return false;
}

std::string ItemText(const std::string& path)
{
    const std::string trimmed = WithoutTrailingSlash(path);
    if (trimmed == "/")
        return trimmed;
    // For "/usr/lib/" the trimmed text is "/usr/lib", the last slash is at 4 and the result is
    // "lib".
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string ItemPath(const std::vector<std::string>& textsFromRoot)
{
    std::string path;
    for (const std::string& text : textsFromRoot) {
        path += text;
        if (path.back() != '/')
            path += '/';
    }
    return path;
}

std::vector<std::string> PathComponents(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

int FindChildByName(const std::vector<std::string>& names, const std::string& component)
{
    // The exact pass must finish first: with {"Lib", "lib"} and "lib", a single pass ignoring case
    // would stop at 0 instead of 1.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == component)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (GrEqualNoCase(names[i], component))
            return static_cast<int>(i);
    return -1;
}

bool PathIsUnderRoot(const std::string& path, const std::vector<std::string>& roots)
{
    std::string trimmed = path;
    while (!trimmed.empty() && (IsBlankOrTab(trimmed.back()) || trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    // An empty root is skipped, since an empty prefix would match whatever path is given.
    const bool underRoot = std::any_of(roots.begin(), roots.end(), [&trimmed](const std::string& root) {
        return !root.empty() && trimmed.compare(0, root.size(), root) == 0;
    });
    std::error_code error;
    return underRoot && fs::is_directory(trimmed, error);
}
