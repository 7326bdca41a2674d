#pragma once
#include "debugger/core/DParserLookup.h"

class DTargetRegs;

// What expressions find in the target model: its registers and the page of the execution address.
// Symbols and types answer as with no program loaded until their tables exist.
class DModelParserLookup : public DEmptyParserLookup {
public:
    explicit DModelParserLookup(const DTargetRegs& registers) : m_registers(registers) {}

    int RegisterIndex(const std::string& name) const override;
    uint32_t RegisterValue(int index) const override;
    uint32_t ExecutionPage() const override;
    uint32_t RegisterPage(int index) const override;

private:
    const DTargetRegs& m_registers;
};
