/*
 * Describes the 8051's registers as masked fields of the raw register block and performs the stack
 * push of a call on the target. Initialize turns a constant table into register objects and
 * remembers the indexes of those that code needs directly. PushAddress and the value getters rely
 * on these indexes, so Initialize must have succeeded first.
 */
#include "front51/DTargetRegs51.h"

#include <memory>
#include <string_view>

#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// One register as a masked field of the raw block. Several rows may cover the same bytes: DPTR,
// DPH and DPL all start at offset 3, and because the low byte comes first, mask 0xFF00 picks the
// byte at offset 4 for DPH. Likewise RR0 spans R0 as its low byte and R1 as its high byte.
struct RegisterRow51 {
    const char* name;
    int byteOffset;
    uint32_t mask;
    bool shown;
    bool offered;   // by the change dialog
    bool binary;    // shown bit by bit
};

// Columns: name, byte offset in the raw block, bit mask, shown in the register pane, offered by the
// change dialog, shown bit by bit. The order is the register pane's.
constexpr RegisterRow51 kRegisters51[] = {
    {"A", 6, 0xFF, true, true, false},
    {"B", 7, 0xFF, true, true, false},
    {"R0", 8, 0xFF, true, true, false},
    {"R1", 9, 0xFF, true, true, false},
    {"R2", 10, 0xFF, true, true, false},
    {"R3", 11, 0xFF, true, true, false},
    {"R4", 12, 0xFF, true, true, false},
    {"R5", 13, 0xFF, true, true, false},
    {"R6", 14, 0xFF, true, true, false},
    {"R7", 15, 0xFF, true, true, false},
    {"DPTR", 3, 0xFFFF, true, true, false},
    {"DPH", 3, 0xFF00, false, true, false},
    {"DPL", 3, 0x00FF, false, true, false},
    {"PC", 16, 0xFFFF, true, true, false},
    {"SP", 18, 0xFF, true, true, false},
    {"IE", 5, 0xFF, true, true, false},
    {"RB", 2, 0x18, true, true, false},
    {"PSW", 2, 0xFF, true, true, false},
    {"CAF11VXP", 2, 0xFF, true, false, true},
    {"PSW.C", 2, 0x80, false, true, false},
    {"PSW.A", 2, 0x40, false, true, false},
    {"PSW.F", 2, 0x20, false, true, false},
    {"PSW.V", 2, 0x04, false, true, false},
    {"PSW.X", 2, 0x02, false, true, false},
    {"PSW.P", 2, 0x01, false, true, false},
    {"PG", 1, 0xFF, true, true, false},
    {"RR0", 8, 0xFFFF, false, true, false},
    {"RR2", 10, 0xFFFF, false, true, false},
    {"RR4", 12, 0xFFFF, false, true, false},
    {"RR6", 14, 0xFFFF, false, true, false},
    {"$$STATE", 0, 0xFF, false, false, false},
};

// Compares the text; a plain == on the two pointers would compare addresses instead.
bool Named(const RegisterRow51& row, const char* name)
{
    return std::string_view(row.name) == name;
}

}  // namespace

DTargetRegs51::DTargetRegs51() : DTargetRegs(RegBlock51::kSize) {}

DTargetRegs51::~DTargetRegs51() = default;

int DTargetRegs51::Initialize()
{
    // The base goes first, and if it fails no 8051 register is added and the indexes stay unset.
    if (int rc = DTargetRegs::Initialize(); rc != 0)
        return rc;
    for (const RegisterRow51& row : kRegisters51) {
        std::unique_ptr<DTargetRegister> reg;
        if (row.binary)
            reg = std::make_unique<DTargetRegisterBinary>(row.name, row.byteOffset, row.mask, row.shown, row.offered);
        else
            reg = std::make_unique<DTargetRegister>(row.name, row.byteOffset, row.mask, row.shown, row.offered);
        // Ownership passes to the register set here, so `reg` is empty afterwards and only the
        // index is kept.
        const int index = Add(std::move(reg));
        // Names in the table are unique, so each index is set once. Renaming one of these rows
        // without changing its test here would leave the index unset.
        if (Named(row, "A"))
            m_aIndex = index;
        else if (Named(row, "DPTR"))
            m_dptrIndex = index;
        else if (Named(row, "PC"))
            m_pcIndex = index;
        else if (Named(row, "SP"))
            m_spIndex = index;
        else if (Named(row, "PG"))
            m_pageIndex = index;
        else if (Named(row, "$$STATE"))
            m_stateIndex = index;
    }
    // The state byte at offset 0 of the raw block is an index into these names.
    InitializeTargetStateStrings(StrId::FirstStateName, StrId::FirstStateName + 50);
    return 0;
}

int DTargetRegs51::PushAddress(const MappedAddress& address, bool far)
{
    // Both refusals come before anything is written, so they leave SP and the target's memory as
    // they were.
    if (far)
        return GrError::NotSupported;
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // The old SP is kept because both byte addresses below count from it, after the register
    // itself has already moved on.
    const uint32_t sp = SP();
    // SP wraps within a byte: 0x07 becomes 0x09, and 0xFE becomes 0x00.
    if (int rc = PutRegVal(m_spIndex, (sp + 2) & 0xFF, true); rc != 0)
        return rc;
    // Two writes, not one of two bytes: at SP FE or FF the second byte belongs at 00, not at 100.
    const uint8_t low = static_cast<uint8_t>(address.Address() & 0xFF);
    // Only 16 bits of the address are pushed; its page is not saved on the stack.
    const uint8_t high = static_cast<uint8_t>((address.Address() >> 8) & 0xFF);
    DComm& comm = DModel::TargetComm();
    if (int rc = comm.WriteMemory(MappedAddress(0, (sp + 1) & 0xFF), &low, 1); rc != 0)
        return rc;
    // Pushing 0x1234 at SP 0x07 puts 0x34 at 0x08 and 0x12 at 0x09. At SP 0xFE the low byte goes
    // to 0xFF and the high byte to 0x00. The result of this last write is the result of the push.
    return comm.WriteMemory(MappedAddress(0, (sp + 2) & 0xFF), &high, 1);
}
