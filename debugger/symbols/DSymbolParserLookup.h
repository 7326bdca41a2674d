#pragma once
#include "debugger/core/DParserLookup.h"

class DSymbolTable;
class DTypeTable;

// What expressions find in the symbol and type tables; registers and the execution page come from
// another lookup (the target model's), or from none.
class DSymbolParserLookup : public DParserLookup {
public:
    DSymbolParserLookup(const DSymbolTable& symbols, const DTypeTable& types, const DParserLookup* registers = nullptr);

    int SymbolStyle() const override;
    int FindSymbol(const std::string& name, TypedValue& out) const override;
    int RegisterIndex(const std::string& name) const override;
    uint32_t RegisterValue(int index) const override;
    uint32_t ExecutionPage() const override;
    uint32_t RegisterPage(int index) const override;
    TypeShape ShapeOfType(int typeIndex) const override;
    int FindMember(int structureType, const std::string& member, int& memberType, uint32_t& offset) const override;
    int ValidateName(const std::string& name) const override;

private:
    const DSymbolTable& m_symbols;
    const DTypeTable& m_types;
    const DParserLookup* m_registers;
};
