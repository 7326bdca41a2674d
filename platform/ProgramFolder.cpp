/*
 * Finds the running program's file through a /proc link and cuts its folder from that path,
 * falling back on the working folder when the link cannot be read.
 */
#include "platform/ProgramFolder.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {
std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != kPathSeparator)
        folder += kPathSeparator;
    return folder;
}
}  // namespace

std::string ProgramFile()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink writes no terminator, so the length must bound the text.
    return length <= 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(length));
}

std::string ProgramFolder()
{
    const std::string path = ProgramFile();
    const size_t slash = path.rfind(kPathSeparator);
    // Keeps the slash: "/opt/app/tool" gives "/opt/app/".
    return slash == std::string::npos ? CurrentFolder() : path.substr(0, slash + 1);
}

std::string CurrentFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    // The root stands in when the working folder cannot be read.
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return std::string(1, kPathSeparator);
    return WithSeparator(buffer.data());
}

}  // namespace platform
