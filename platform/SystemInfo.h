#pragma once
#include <cstdio>
#include <string>

namespace platform {

// The running system as the About box names it.
struct SystemInfo {
    std::string name;     // "Linux"; "??" when unknown
    std::string release;  // the kernel's release
    std::string machine;  // "x86_64"
};
SystemInfo RunningSystem();

// True when `stream` writes to a terminal (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

// The file of the loaded binary (program or shared library) that holds `address`; empty when unknown.
std::string ModuleFileOf(const void* address);

}  // namespace platform
