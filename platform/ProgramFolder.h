#pragma once
#include <string>

namespace platform {

// The folder that holds the running program, with a trailing separator.
// Command files named without a path and the communications plug-ins are looked up there.
std::string ProgramFolder();

// The running program's own file (empty when the system does not tell).
std::string ProgramFile();

// The current working folder, with a trailing separator.
std::string CurrentFolder();

// The native path separator.
constexpr char kPathSeparator = '/';

}  // namespace platform
