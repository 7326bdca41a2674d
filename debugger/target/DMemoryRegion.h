#pragma once
#include <cstdint>
#include <string>

#include "debugger/core/MappedAddress.h"

// Where the target's memory ends. A page to which the target gave a size ends there (an 8051's
// internal RAM, its bits and its direct bytes end at FF); any other memory ends at the top of the
// address range. A region of a memory command, a loader or a value editor lies inside one memory:
// one that would run past its top is refused, never wrapped round to its bottom.

// The last address of the memory that `address` lies in.
uint32_t MemoryTop(const MappedAddress& address);

// The name of that memory for messages: the target's name of the page, or "memory".
std::string MemoryName(const MappedAddress& address);

// 0, or -29 when `size` bytes from `start` would run past MemoryTop(start).
int CheckMemoryRegion(const MappedAddress& start, uint64_t size);

// `count` bytes after `address`, going on from the bottom of its memory past the top (a dump).
MappedAddress AdvanceInMemory(const MappedAddress& address, uint32_t count);

// The refusal of a region past the top, naming the region as the user wrote it, the memory and its
// last address: "FILL D:FFF8 9 runs past the top of external data, D:FFFF".
std::string RegionPastTopMessage(const std::string& region, const MappedAddress& start);

// CheckMemoryRegion with the refusal as a message: 0, or -140 (the message is the whole text) with
// RegionPastTopMessage in `message`.
int CheckNamedRegion(const std::string& region, const MappedAddress& start, uint64_t size, std::string& message);
