/*
 * Asks the system directly through uname, isatty and dladdr on each call and keeps no state
 * between calls.
 */
#include "platform/SystemInfo.h"

#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {

SystemInfo RunningSystem()
{
    SystemInfo info{"??", "", ""};
    struct utsname system {};
    if (::uname(&system) == 0) {
        info.name = system.sysname;
        info.release = system.release;
        info.machine = system.machine;
    }
    return info;
}

bool IsTerminal(std::FILE* stream)
{
    return stream != nullptr && ::isatty(::fileno(stream)) != 0;
}

std::string ModuleFileOf(const void* address)
{
    Dl_info found{};
    if (::dladdr(address, &found) == 0 || found.dli_fname == nullptr)
        return {};
    return found.dli_fname;
}

}  // namespace platform
