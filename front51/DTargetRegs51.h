#pragma once
#include <cstdint>

#include "debugger/target/DTargetRegs.h"

// The raw 8051 register block: 19 bytes, one per field, 16-bit values least significant byte first.
// Every 8051 interface exchanges exactly this block with the debugger.
namespace RegBlock51 {
inline constexpr int kState = 0;    // index into the target-state names
inline constexpr int kPage = 1;     // PG, the page of the program counter
inline constexpr int kPsw = 2;
inline constexpr int kDpl = 3;
inline constexpr int kDph = 4;
inline constexpr int kIe = 5;
inline constexpr int kA = 6;
inline constexpr int kB = 7;
inline constexpr int kR0 = 8;       // R0-R7 of the bank that PSW selects, at 8-15
inline constexpr int kPcLow = 16;
inline constexpr int kPcHigh = 17;
inline constexpr int kSp = 18;
inline constexpr int kSize = 19;
}  // namespace RegBlock51

// The 8051 register set over the raw block, with the target-state names of the 8051 front end.
class DTargetRegs51 : public DTargetRegs {
public:
    DTargetRegs51();
    ~DTargetRegs51() override;

    // The base's block, then the registers in display order, then the state names.
    int Initialize() override;
    // CALL's push of a return address: SP grows by 2 and the address goes low byte first to internal
    // RAM at the old SP + 1, wrapping at 256 as the 8051's stack does. A far push is not supported (-136).
    int PushAddress(const MappedAddress& address, bool far) override;

    // Values as last read from the target.
    uint32_t SP() const { return GetRegVal(m_spIndex); }
    uint32_t A() const { return GetRegVal(m_aIndex); }
    uint32_t DPTR() const { return GetRegVal(m_dptrIndex); }

private:
    int m_spIndex = -1;
    int m_aIndex = -1;
    int m_dptrIndex = -1;
};
