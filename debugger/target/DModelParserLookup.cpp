/*
 * Answers register and page queries from expressions out of a register set it refers to but does
 * not own, so that set must outlive its use. Nothing is cached here.
 */
#include "debugger/target/DModelParserLookup.h"

#include "debugger/core/DDataInfo.h"
#include "debugger/target/DTargetRegs.h"

int DModelParserLookup::RegisterIndex(const std::string& name) const
{
    const int index = m_registers.GetRegIndex(name.c_str());
    // Every negative index becomes -1, so callers have one value to test for.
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

uint32_t DModelParserLookup::RegisterPage(int index) const
{
    // Stack page 0 is a valid page; only a negative one falls back to the execution page.
    const DDataInfo* dataInfo = CurrentDataInfo();
    // The program counter (and the page register beside it) address code.
    if (dataInfo == nullptr || dataInfo->stackPage < 0 || index == m_registers.GetPcRegIndex() ||
        index == m_registers.GetPageRegIndex())
        return ExecutionPage();
    return static_cast<uint32_t>(dataInfo->stackPage);
}
