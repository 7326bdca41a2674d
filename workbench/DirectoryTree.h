#pragma once
#include <string>
#include <vector>

// The rules of the directory tree that the path-select dialog shows: the levels it lists, which
// items get an expand button, how a path is found again in it. The tree has one root, "/", and
// fills a level only when its item is opened.

// Sorts in place, ascending without regard to ASCII case; names equal that way keep their order
// ("b", "A", "a", "B" gives "A", "a", "b", "B").
void SortStrings(std::vector<std::string>& strings);

// A name that starts with "." is hidden.
bool IsHiddenName(const std::string& name);

// The children of one folder: full paths, each list sorted with SortStrings.
struct DirectoryLevel {
    std::vector<std::string> folders;  // every subfolder, hidden ones included
    std::vector<std::string> files;    // every other entry; listed only when files are shown
};
// Lists the folder `path` (with or without a trailing "/"); an unreadable folder lists nothing.
DirectoryLevel ListDirectoryLevel(const std::string& path, bool showFiles);

// True when the folder `path` holds a subfolder, or, when files are shown, a file that is not
// hidden: such an item gets an expand button before it is filled.
bool HasEntries(const std::string& path, bool showFiles);

// The text of an item for the full path `path`: the root "/" shows as "/", any other path as its
// last component.
std::string ItemText(const std::string& path);

// The full path of an item from the texts of the items from the root down to it, ending in "/"
// ({"/", "usr", "lib"} gives "/usr/lib/").
std::string ItemPath(const std::vector<std::string>& textsFromRoot);

// The components of an absolute path below the root ("/usr//lib/" gives {"usr", "lib"}).
std::vector<std::string> PathComponents(const std::string& path);

// The child among `names` that stands for `component`: the exact name first (folders may differ
// only in case here), else the first that equals it without regard to ASCII case; -1 for none.
int FindChildByName(const std::vector<std::string>& names, const std::string& component);

// True when `path`, trimmed of trailing white space, starts with one of `roots` and names an
// existing folder.
bool PathIsUnderRoot(const std::string& path, const std::vector<std::string>& roots);
