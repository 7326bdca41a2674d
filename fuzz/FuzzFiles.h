#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The scratch folder of one fuzzing process (under the system's temporary folder, removed at exit)
// and the start directory of the workbench programs set to it, so the readers find their files.
const std::string& FuzzFolder();
// Writes `size` bytes at `data` as the file `name` in the scratch folder; its full path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// Ends the process with the text when a property of the reader does not hold: libFuzzer keeps the input.
[[noreturn]] void FuzzFailure(const std::string& text);
