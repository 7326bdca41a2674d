#pragma once
// Reads an SDCC debug file record by record into the writer's lists; module and line records write
// their FILE, ENDFILE and LINE lines at once.
#include <iosfwd>

class CommandFileWriter;

// False at the first bad record, after its message on the writer's message stream.
bool ReadCdbRecords(std::istream& input, CommandFileWriter& writer);
