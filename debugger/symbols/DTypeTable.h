#pragma once
#include <cstdint>
#include <string>
#include <vector>

class DDataInfo;
class DParser;
class GrTextLines;

// One record of the type table. Structures and enumerations are a head record followed by their
// member or value records.
struct TypeRecord {
    int typeClass = 0;
    // Structure depth at definition: 0 top level, d+1 for a member of a structure at depth d;
    // kNoLevel for derived types and enumeration values.
    int nest = 0;
    std::string name = "???";
    // Member offset in bytes, an enumeration value's value, else the offset given at definition.
    int offset = 0;
    // Bytes of a value of the type.
    int size = 1;
    // Array element count, bit count of a bit field, else 1.
    int count = 1;
    // By class: the record's own index (primitive, enumeration, structure), the aliased, element or
    // pointed-to type, or the first bit of a bit field.
    int index = 0;
    // A pointer's: the page of the memory it points into, kOwnPage for the memory the pointer itself
    // is read from, kTaggedPage when its most significant byte is the memory tag of a generic
    // pointer (sdcc's 3-byte pointers), kPagedPage when it holds the low byte of an address in the
    // target's paged memory (DDataInfo::pagedPage).
    int targetPage = kOwnPage;
    static constexpr int kOwnPage = -1;
    static constexpr int kTaggedPage = -2;
    static constexpr int kPagedPage = -3;

    // Equal as a definition: every field, the index only where it names another record.
    bool SameDefinition(const TypeRecord& other) const;
};

// The data types the debugger knows: the built-ins and what readers and command files define.
// Records are only appended (or a duplicate definition cut off the end again), so indexes stay valid.
class DTypeTable {
public:
    enum Class {
        Primitive = 0,
        Named = 1,
        Enum = 2,
        EnumValue = 3,
        Array = 4,
        Struct = 5,
        Pointer = 6,
        SignedBits = 7,
        UnsignedBits = 8,
    };
    // Indexes of the built-in types; a primitive's index is its format code.
    enum BuiltIn {
        X08 = 0, S08, U08, B08, ASCII, X16, S16, U16, X32, S32, U32, Float, X24, S24, U24,
        Void, Code, Int, UInt,
        kBuiltInCount
    };
    static constexpr int kNoLevel = 250;
    // A type name (or an enumeration value's name) ends at one of these characters.
    static constexpr const char* kTypeNameEnd = " \t\r\n[.:";
    static constexpr int kMaxOpenStructures = 10;
    static constexpr int kMaxPointerLevels = 10;
    static constexpr int kMaxDimensions = 10;

    // The data conventions give pointer sizes, the byte order of values and the entry radix; the table
    // reads them at each use, so the data-layout commands take effect at once.
    explicit DTypeTable(const DDataInfo& dataInfo);

    // 0 ignore case (names stored in upper case), 1 case sensitive, 2 C style. Set by the symbol table.
    int SymbolStyle() const { return m_symbolStyle; }
    void SetSymbolStyle(int style) { m_symbolStyle = style; }
    const DDataInfo& DataInfo() const { return m_dataInfo; }

    // Lookup.
    int Count() const { return static_cast<int>(m_records.size()); }
    const TypeRecord* GetType(int index) const;
    // Follows named records to the first record of another class; an index outside the table stays.
    int ResolveNamed(int index) const;
    const TypeRecord* GetResolvedType(int index) const;
    std::string TypeName(int index) const;
    // The type's name as a type expression reads it back to this very index; empty when no expression
    // does (an anonymous structure, or a name a newer type of that name hides and no alias rescues).
    std::string RecordableTypeName(int index) const;
    // The newest top-level record of that name, or -1.
    int FindTopLevel(const std::string& name) const;
    // Reads a member name at the parser (it ends at a blank, '[', '.', ':' or an operator of an
    // expression); -123 when structIndex is no structure, -124 when no member has that name.
    int FindMember(int structIndex, DParser& parser, int* member) const;
    // The member's record index, or -123 / -124.
    int FindMember(int structIndex, const std::string& name) const;
    // The first record after index at nest+1, skipping deeper ones; -1 at a shallower one or the end.
    int NextMember(int index, int nest) const;
    int PreviousMember(int index, int nest) const;
    // Names of the top-level records in table order, without those resolving to a structure when
    // noStructures (the type pickers of the symbol and watch dialogs).
    std::vector<std::string> TopLevelNames(bool noStructures) const;

    // Building.
    int Add(TypeRecord record);
    void Rename(const std::string& name, TypeRecord& record) const;
    int MakeDerived(int typeClass, int base, int count, int size, int targetPage = TypeRecord::kOwnPage);
    int MakePointer(int size, int target);
    int MakeArray(int count, int element);
    int MakeBitField(int bitCount, int firstBit, int base);
    int AddNamed(const std::string& name, int offset, int base);
    int BeginStruct(const std::string& name, int offset, int size);
    int EndStruct(const std::string& name, int size);
    int BeginEnum(const std::string& name, int offset, int base);
    int AddEnumValue(const std::string& name, int value);
    int EndEnum(const std::string& name);
    int MergeDuplicate(int index);
    int NameClosedDefinition(int index, const std::string& name);
    // A type expression at the parser (DTypeExpression::Define): the derived types it needs are
    // added. 0 with the index in *type, or an error.
    int ParseType(DParser& parser, int* type);
    void Reset();

    int OpenStructureCount() const { return static_cast<int>(m_openStructures.size()); }
    bool IsEnumOpen() const { return m_openEnum != 0; }

    // Values. `available` is the number of bytes at `bytes`: an element needing more is never touched
    // (shown as "??", refused with -27 when parsed).
    std::string ValueText(const uint8_t* bytes, int available, int type) const;
    int ParseValue(DParser& parser, uint8_t* bytes, int available, int type) const;
    // Bytes a scalar of this type reads and writes; 0 for types that are not scalars.
    int ScalarBytes(int type) const;

    // The listing of DEFTYPE: a header line, then one line per record, each added as a new line.
    void List(GrTextLines& text) const;

    // Names compare by the symbol style: ASCII case folded under style 0.
    bool NamesEqual(const std::string& a, const std::string& b) const;

private:
    // The records that follow `head` and belong to its definition, for a structure or enumeration.
    bool BelongsToDefinition(int head, int index) const;
    bool NewerTopLevelNamed(const std::string& name, int after, int before) const;

    const DDataInfo& m_dataInfo;
    int m_symbolStyle = 1;
    std::vector<TypeRecord> m_records;
    std::vector<int> m_openStructures;
    int m_openEnum = 0;
};

// The type table of the running debugger (the model's); null until one is installed.
DTypeTable* CurrentTypeTable();
void SetCurrentTypeTable(DTypeTable* table);

// Bit mask of `bitCount` bits (1 to 32) starting at `firstBit`, never shifting by 32 or more.
uint32_t BitFieldMask(int bitCount, int firstBit);

// Defines "int", "short" or "long" as the signed primitive of 1, 2 or 4 bytes (INTSIZE and its
// kin): 0, -27 for another size, or the table's error.
int DefineIntegerType(DTypeTable& types, const char* name, int byteCount);
