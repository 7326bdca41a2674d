#pragma once
#include <cstdint>

// The registers as the symbol table reads them: a register-relative symbol is shown with the
// register's name and located from its value. The target's register set implements it.
class DRegisterValues {
public:
    virtual ~DRegisterValues() = default;
    // "" when out of range.
    virtual const char* GetRegName(int index) const = 0;
    // 0 when out of range.
    virtual uint32_t GetRegVal(int index) const = 0;
};
