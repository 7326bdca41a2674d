/*
 * Answers the expression parser's questions by passing each to the table or lookup that knows:
 * names to the symbol table, types and members to the type table, registers and the execution page
 * to an optional third lookup. It owns none of them and keeps no other state, so they must outlive
 * it. Without the third lookup every register is unknown and register values and pages read as 0.
 */
#include "debugger/symbols/DSymbolParserLookup.h"

#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"

DSymbolParserLookup::DSymbolParserLookup(const DSymbolTable& symbols, const DTypeTable& types,
                                         const DParserLookup* registers)
    : m_symbols(symbols), m_types(types), m_registers(registers)
{
}

int DSymbolParserLookup::SymbolStyle() const
{
    return m_symbols.GetSymbolStyle();
}

int DSymbolParserLookup::FindSymbol(const std::string& name, TypedValue& out) const
{
    TypedValue request;
    // Any scope makes Find prefer the current function, then the current file, then globals. The
    // scope it writes into the request is dropped, since the record's own value carries it.
    request.scopeKind = TypedValue::kAnyScope;
    const int index = m_symbols.Find(name, request);
    if (index < 0)
        return index;
    out = m_symbols.Symbol(index)->value;
    return 0;
}

int DSymbolParserLookup::RegisterIndex(const std::string& name) const
{
    return m_registers ? m_registers->RegisterIndex(name) : -1;
}

uint32_t DSymbolParserLookup::RegisterValue(int index) const
{
    return m_registers ? m_registers->RegisterValue(index) : 0;
}

uint32_t DSymbolParserLookup::ExecutionPage() const
{
    return m_registers ? m_registers->ExecutionPage() : 0;
}

uint32_t DSymbolParserLookup::RegisterPage(int index) const
{
    return m_registers ? m_registers->RegisterPage(index) : 0;
}

DParserLookup::TypeShape DSymbolParserLookup::ShapeOfType(int typeIndex) const
{
    TypeShape shape;
    const TypeRecord* record = m_types.GetType(typeIndex);
    if (record == nullptr)
        return shape;
    switch (record->typeClass) {
    case DTypeTable::Named:
        shape.kind = TypeKind::Named;
        shape.targetType = record->index;
        break;
    case DTypeTable::Array: {
        const TypeRecord* element = m_types.GetType(record->index);
        // An array whose element type is missing keeps the default shape, as no element size can
        // be given.
        if (element == nullptr)
            break;
        shape.kind = TypeKind::Array;
        shape.targetType = record->index;
        shape.elementSize = static_cast<uint32_t>(element->size);
        break;
    }
    case DTypeTable::Struct:
        shape.kind = TypeKind::Structure;
        break;
    default:
        break;
    }
    return shape;
}

int DSymbolParserLookup::FindMember(int structureType, const std::string& member, int& memberType,
                                    uint32_t& offset) const
{
    const int found = m_types.FindMember(structureType, member);
    // Any failure becomes this one code, and memberType and offset stay as they were.
    if (found < 0)
        return GrError::NotAStructureMember;
    memberType = found;
    offset = static_cast<uint32_t>(m_types.GetType(found)->offset);
    return 0;
}

int DSymbolParserLookup::ValidateName(const std::string& name) const
{
    return m_symbols.ValidateName(name);
}
