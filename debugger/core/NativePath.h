#pragma once
#include <string>

// Command files and dialogs may come from Windows: a "\" in a file name is a separator.
inline std::string NativePath(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}
