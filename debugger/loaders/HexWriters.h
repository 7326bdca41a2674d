#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/core/MappedAddress.h"

class CLongOperation;
class DComm;

// 24-bit addresses of S2 records and the mapped addresses they stand for. Linear (DDataInfo's S2
// format) counts the window's pages one after the other: value = page x window size + offset in the
// window; banked puts the page in bits 16..23. SAVE and LOAD both go through these two, so a saved
// region loads back to the page it came from whatever the window's size.
MappedAddress S2ValueToMapped(uint32_t value);
uint32_t MappedToS2Value(const MappedAddress& address);

// One record with CR LF: Intel data record (type 00, the 16-bit address part), or Motorola "S1"
// (16-bit address) or "S2" (24-bit address), each with the check sum of its format.
std::string IntelDataRecord(uint32_t address, const uint8_t* data, int count);
std::string MotorolaRecord(int type, uint32_t address, const uint8_t* data, int count);

enum class SaveFormat { Motorola, Intel, Binary };

// Reads `size` bytes of target memory from `start` through `comm` and writes them to `out`, in
// pieces of up to 32 bytes that never cross the end of the address space or an edge of the mapped
// window. No header or end record. 0, the interface's error, -21 on cancel, or -103 when the
// file cannot be written.
int SaveMemoryRegion(std::FILE* out, const MappedAddress& start, uint32_t size, SaveFormat format, DComm& comm,
                     CLongOperation& progress);
