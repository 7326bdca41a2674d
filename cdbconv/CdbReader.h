#pragma once
// Reads an SDCC debug file record by record into the writer's lists; module and line records write
// their FILE, ENDFILE and LINE lines at once.
#include <iosfwd>

#include <cstddef>

class CommandFileWriter;

// The reader takes the file in blocks of this many bytes; a line may span any number of them.
inline constexpr size_t kCdbReadBlockBytes = size_t{1} << 20;

// False at the first bad record, after its message on the writer's message stream.
bool ReadCdbRecords(std::istream& input, CommandFileWriter& writer);
