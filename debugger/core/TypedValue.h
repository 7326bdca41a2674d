#pragma once
#include <cstdint>

#include "debugger/core/MappedAddress.h"

// The value of an expression or a symbol: an address (or an offset from a register), the scope it
// came from and its type.
struct TypedValue {
    // Scope kinds; as a lookup request kAnyScope asks for the current function, file, then global.
    static constexpr int8_t kGlobal = 0;
    static constexpr int8_t kBase = 1;
    static constexpr int8_t kFile = 2;
    static constexpr int8_t kFunction = 3;
    static constexpr int8_t kAnyScope = 102;
    static constexpr int8_t kNoRegister = -1;

    MappedAddress value;
    int8_t scopeKind = kGlobal;
    // The value is this register's contents plus the offset in `value`; kNoRegister for none.
    int8_t registerIndex = kNoRegister;
    // The value lives in the register itself (the offset must be 0).
    bool isRegisterVariable = false;
    // -1 for global and base; the file or function index otherwise.
    int scopeIndex = -1;
    // Index into the type table; 0 is X08.
    int typeIndex = 0;

    bool HasRegister() const { return registerIndex != kNoRegister; }
};
