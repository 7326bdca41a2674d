#pragma once
#include <cstdint>

class MappedAddress;

// Target memory as the tables read and write it (a typed value in a watch or a memory edit). The
// target model implements it over the installed interface.
class DTargetMemory {
public:
    virtual ~DTargetMemory() = default;
    // 0, or the interface's error (-11 while there is none).
    virtual int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) = 0;
    virtual int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) = 0;
};
