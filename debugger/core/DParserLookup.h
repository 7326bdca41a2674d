#pragma once
#include <cstdint>
#include <string>

#include "debugger/core/TypedValue.h"

class DDataInfo;

// What expressions need from the symbol, register and type tables. The parser asks through this
// interface only, so one table of parser cases runs against small fakes and against the real tables.
class DParserLookup {
public:
    enum class TypeKind { Plain, Named, Array, Structure };
    struct TypeShape {
        TypeKind kind = TypeKind::Plain;
        // Named: the type it names; Array: the element type.
        int targetType = 0;
        // Array: bytes per element.
        uint32_t elementSize = 0;
    };

    virtual ~DParserLookup() = default;

    // 0 ignore case, 1 case sensitive, 2 C-style ('.' selects structure members).
    virtual int SymbolStyle() const = 0;
    // Finds a symbol in any scope; 0 and the symbol's value, or -106 (or -14, -119 for bad scope parts).
    virtual int FindSymbol(const std::string& name, TypedValue& out) const = 0;
    // The register's index (names compare without regard to case), or -1.
    virtual int RegisterIndex(const std::string& name) const = 0;
    virtual uint32_t RegisterValue(int index) const = 0;
    // The page of the current execution address.
    virtual uint32_t ExecutionPage() const = 0;
    // The page of an address taken from register `index` (DDataInfo::stackPage); the execution page
    // unless the target says otherwise.
    virtual uint32_t RegisterPage(int /*index*/) const { return ExecutionPage(); }
    virtual TypeShape ShapeOfType(int typeIndex) const = 0;
    // 0 with the member's type and offset, or -124.
    virtual int FindMember(int structureType, const std::string& member, int& memberType,
                           uint32_t& offset) const = 0;
    // The naming rules of symbols under SymbolStyle: 0, -25 (illegal name) or -105 (empty).
    virtual int ValidateName(const std::string& name) const;
};

// The tables as they stand with no program loaded: no symbols, no registers, page 0, plain types.
class DEmptyParserLookup : public DParserLookup {
public:
    int SymbolStyle() const override { return 0; }
    int FindSymbol(const std::string&, TypedValue&) const override;
    int RegisterIndex(const std::string&) const override { return -1; }
    uint32_t RegisterValue(int) const override { return 0; }
    uint32_t ExecutionPage() const override { return 0; }
    TypeShape ShapeOfType(int) const override { return {}; }
    int FindMember(int, const std::string&, int&, uint32_t&) const override;
};

// The model's lookup and data conventions as the parsers of this process see them. Until a target
// model installs its own, the lookup is an empty one and the data info is null (radix 16, no
// leading-digit rule).
DParserLookup& CurrentParserLookup();
void SetCurrentParserLookup(DParserLookup* lookup);
DDataInfo* CurrentDataInfo();
void SetCurrentDataInfo(DDataInfo* dataInfo);
