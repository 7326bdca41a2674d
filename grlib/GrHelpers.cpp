/*
 * Splits path text without looking at the disk, and tests whether a regular file exists.
 */
#include "grlib/GrHelpers.h"

#include <filesystem>
#include <system_error>

std::string GrSplitPath(const std::string& path, std::string& directory, std::string& extension)
{
    size_t nameStart = path.find_last_of("\\/");
    if (nameStart == std::string::npos) {
        // A bare drive ("c:name") keeps its drive as the directory.
        nameStart = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    } else {
        ++nameStart;
    }
    directory = path.substr(0, nameStart);
    std::string name = path.substr(nameStart);
    // Searched in the name only, so a dot in a directory doesn't count. "a.tar.gz" gives ".gz";
    // ".rc" gives an empty name.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        extension.clear();
        return name;
    }
    extension = name.substr(dot);
    return name.substr(0, dot);
}

bool GrFileExists(const std::string& directory, const std::string& name)
{
    std::error_code error;
    // The error_code overload returns false on failure instead of throwing.
    return std::filesystem::is_regular_file(directory + name, error);
}
