#pragma once
#include <cstdint>

#include "debugger/target/MappedAddress.h"

// One breakpoint as handed to a communications interface to set, remove or test.
struct BreakPointTableEntry {
    MappedAddress address;
    // Before insertion the breakpoint instruction; after it the target bytes it replaced.
    uint8_t bytes[4] = {};
    int number = 0;
    // The target took it as a hardware breakpoint: no bytes are written.
    bool hardware = false;
};
