#pragma once
#include <cstdint>
#include <string>

class DCommandContext;
class MappedAddress;

// Memory commands: DUMP (D), COPY, FILL, CHECKSUM (CHECK).
int CmdDump(DCommandContext& frame);
int CmdCopy(DCommandContext& frame);
int CmdFill(DCommandContext& frame);
int CmdChecksum(DCommandContext& frame);

// The 65 characters after the address of a DUMP line: 16 hex slots of three characters, a blank, and
// the bytes as characters ('.' for the unprintable). `count` is 1 to 16; the rest stays blank.
std::string FormatDumpLine(const uint8_t* bytes, int count);

// Bytes that COPY, FILL and CHECKSUM move per request: the target's buffer less 8, within 1..256.
int MemoryPieceSize();

// A region as the user wrote it, for the message that refuses it: the command's name, then the
// address (the text from `address` to `size`) and the size (from `size` to `end`) without the
// blanks after them: "FILL D:FFF8 9".
std::string WrittenRegion(int commandId, const char* address, const char* size, const char* end);
