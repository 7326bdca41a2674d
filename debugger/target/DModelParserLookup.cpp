#include "debugger/target/DModelParserLookup.h"

#include "debugger/target/DTargetRegs.h"

int DModelParserLookup::RegisterIndex(const std::string& name) const
{
    const int index = m_registers.GetRegIndex(name.c_str());
    return index < 0 ? -1 : index;
}

uint32_t DModelParserLookup::RegisterValue(int index) const
{
    return m_registers.GetRegVal(index);
}

uint32_t DModelParserLookup::ExecutionPage() const
{
    MappedAddress at;
    m_registers.GetExeAddress(at);
    return at.Page();
}
