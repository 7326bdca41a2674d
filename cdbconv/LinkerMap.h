#pragma once
// Reads the value of a global symbol from the map file that sdcc's linker writes beside the
// program. Library modules come without debug records, so a symbol that only a library defines
// (the frame pointer "_bp" of the stock libraries) is named nowhere else.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

// The value of `symbol` (the linker's name, such as "_bp") in a linker map: the hexadecimal
// number written just before the name. Empty when the map does not define it.
std::optional<uint32_t> FindLinkerMapValue(std::istream& map, std::string_view symbol);
