#pragma once
#include <cstdint>

#include "debugger/core/MappedAddress.h"

// One breakpoint as handed to a communications interface to set, remove or test. Arrays of it are
// contiguous: an interface reads and writes them in place.
struct BreakPointTableEntry {
    // Where the breakpoint is, normalised.
    MappedAddress address;
    // Before insertion the breakpoint instruction (its first break-length bytes count); after a
    // successful insertion the target bytes it replaced, written back on removal.
    uint8_t bytes[4] = {};
    // Shown to the user: the lowest number from 1 not in use when it was set; 0 for the temporary
    // breakpoint and the step breakpoints, which the user never sees.
    int number = 0;
    // The target took it as a hardware breakpoint: no bytes are written.
    bool hardware = false;
};
