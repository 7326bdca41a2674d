// The debug part of an IEEE-695 file: names, attributes, types and blocks become entries of the
// type table, the symbol table and the source manager.
#include "debugger/loaders/DIeee695Loader.h"

#include "debugger/core/CommandContext.h"
#include "debugger/loaders/ProgramInfo.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Type-table indexes of the built-in types.
enum TableType {
    // BuiltInType returns these values directly and OnEnumeration uses them as base types, so each
    // number has to match the slot that type occupies in the type table.
    X08 = 0, S08 = 1, U08 = 2, ASCII = 4, S16 = 6, U16 = 7, S32 = 9, U32 = 10, Float = 11, Void = 15, Code = 16
};

// The file's built-in type numbers 0..31 and the type-table entries they stand for (16..18 as for
// an int of 2 bytes).
constexpr int kBuiltInTypes[32] = {
    Void, Void, S08, U08, S16, U16, S32, U32, X08, X08, Float, X08, X08, X08, ASCII, Code,
    S16,  U16,  U16, S08, S32, S16, U16, S16, S16, X08, X08,   X08, X08, X08, X08,   X08,
};

// Attribute numbers of AT records.
enum Attribute {
    // Automatic, register, version, model, tool and comment attributes are finished while the AT
    // record is read. Static, line and global ones wait in m_attributeNumber until OnAssignName
    // gets the address.
    kAutomatic = 1, kRegisterVariable = 2, kStatic = 3, kLine = 7, kGlobal = 8, kAutomaticSecond = 10,
    kGlobal16 = 16, kGlobal19 = 19, kFormatVersion = 37, kAbsolute = 38, kMemoryModel = 40,
    kCommandLine = 51, kTool = 54, kComments = 55
};

// Block types of BB records.
enum Block {
    // Both block handlers switch on these numbers. A type they don't list is still pushed and
    // popped, so nesting stays balanced.
    kModuleTypes = 1, kGlobalTypes = 2, kModule = 3, kGlobalFunction = 4, kSourceFile = 5,
    kLocalFunction = 6, kAssemblerModule = 10, kModuleSection = 11
};

// Arrays of more elements are taken as no type at all rather than sized past any target.
constexpr uint32_t kMaxArrayCount = 1u << 24;

DSymbolInfoSink& Symbols()
{
    return CurrentSymbolInfo();
}

DSourceInfoSink& Sources()
{
    return CurrentSourceInfo();
}

// Without a usable processor model an int counts as 2 bytes, which is also what the built-in table
// assumes.
int IntSize()
{
    return DModel::GoodModel() ? DModel::DataInfo().intSize : 2;
}

}  // namespace

// Works in place and keeps the length. "my var.x" becomes "my_var$x".
void SanitizeName(std::string& name)
{
    for (char& c : name) {
        // The unsigned cast keeps bytes above 127 from giving a negative remainder: 0xC1 is 193,
        // and 193 % 128 = 65, so it is kept as 'A'.
        const int ch = static_cast<unsigned char>(c) % 128;
        const bool keep = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                          ch == '_' || ch == '?' || ch == '$';
        c = keep ? static_cast<char>(ch) : ch == ' ' ? '_' : '$';
    }
}

// The table holds the 2-byte case; only numbers 16 to 18 change with the int size. 16 is the
// signed int, 17 and 18 are unsigned: with 4-byte ints 16 gives S32 and 18 gives U32. Sizes other
// than 1 and 4 use the table.
int DIeee695Types::BuiltInType(int number, int intSize)
{
    if (number >= 16 && number <= 18 && intSize == 1)
        return number == 16 ? S08 : U08;
    if (number >= 16 && number <= 18 && intSize == 4)
        return number == 16 ? S32 : U32;
    // A plain array index: the caller has to keep the number within 0..31, as TypeIndex does.
    return kBuiltInTypes[number];
}

// Gives the first record with the key. Members share their structure's key but are added after it,
// so a lookup finds the structure and not a member.
int DIeee695Types::FindIndex(int key) const
{
    const auto it = m_firstByKey.find(key);
    return it == m_firstByKey.end() ? -1 : static_cast<int>(it->second);
}

// The pointer leads into the vector, so a later Add or Reset may invalidate it.
Ieee695TypeRecord* DIeee695Types::Find(int key)
{
    const int index = FindIndex(key);
    return index < 0 ? nullptr : &m_records[static_cast<size_t>(index)];
}

void DIeee695Types::Add(int kind, int key, const std::string& name, int number, int base)
{
    Ieee695TypeRecord record;
    record.kind = kind;
    record.key = key;
    record.name = name;
    record.number = number;
    record.base = base;
    // emplace leaves an existing entry alone, so a repeated key is stored in the vector but
    // lookups still give its first record. OnStructure depends on this when it adds members under
    // the structure's key.
    m_firstByKey.emplace(key, m_records.size());
    m_records.push_back(std::move(record));
}

// A non-negative index makes ResolveAt return at once, so a type already in the type table isn't
// entered a second time.
void DIeee695Types::AddResolved(int kind, int key, const std::string& name, int resolved)
{
    Add(kind, key, name, 0, 0);
    m_records.back().resolved = resolved;
}

// Forgets records only; type-table entries made from them are not touched here. If no mark was
// set, the mark is 0 and both forms empty the tracker.
void DIeee695Types::Reset(bool all)
{
    if (all)
        m_mark = 0;
    m_records.resize(std::min(m_mark, m_records.size()));
    // The map may point at records just cut off, so it is rebuilt. Going from front to back keeps
    // the rule that the first record of a key wins.
    m_firstByKey.clear();
    for (size_t i = 0; i < m_records.size(); ++i)
        m_firstByKey.emplace(m_records[i].key, i);
}

// Maps by range: 0..31 are built-in types, 32..63 pointers to built-in type number - 32, and 256
// and up the collected records, resolved on first use. For example, 34 is a pointer to type 2,
// S08. Negative, unassigned and unknown numbers give Void, so callers get a usable index without
// checking for errors.
int DIeee695Types::TypeIndex(int number)
{
    if (number >= 0 && number < 32)
        return BuiltInType(number, IntSize());
    if (number >= 32 && number < 64) {
        const int target = kBuiltInTypes[number - 32];
        const int pointer = Symbols().MakePointer(4, target);
        return pointer < 0 ? Void : pointer;
    }
    if (number < 256)
        return Void;
    const int index = FindIndex(number);
    if (index < 0)
        return Void;
    Ieee695TypeRecord* record = &m_records[static_cast<size_t>(index)];
    if (record->resolved < 0 && !record->resolving)
        ResolveAt(static_cast<size_t>(index));
    record = &m_records[static_cast<size_t>(index)];
    // No index can mean that the entry failed, that the depth limit was reached, or that the
    // record refers back to itself while still being resolved. Each case reads as void, which also
    // ends the recursion.
    if (record->resolved < 0) {
        record->resolving = false;
        return Void;
    }
    return record->resolved;
}

void DIeee695Types::Resolve(int key)
{
    const int index = FindIndex(key);
    if (index >= 0)
        ResolveAt(static_cast<size_t>(index));
}

// Enters one record into the type table and calls TypeIndex for what it refers to, which may come
// back here. If 300 is an alias of 301 and 301 a pointer to type 2, the pointer is entered first
// and the alias after it. The cases leave the switch by break, never by return, because m_depth
// must be lowered again at the end.
void DIeee695Types::ResolveAt(size_t index)
{
    if (m_records[index].resolving || m_records[index].resolved >= 0)
        return;
    if (m_depth >= kMaxResolveDepth)
        return;
    ++m_depth;
    m_records[index].resolving = true;
    // Copies: resolving other records may not move these, but the record's own fields are read
    // across calls that touch the tracker.
    const Ieee695TypeRecord record = m_records[index];
    DSymbolInfoSink& types = Symbols();
    // Starting from an error makes a kind without a case count as failed.
    int result = GrError::NoSuchDataType;
    const DDataInfo* data = DModel::GoodModel() ? &DModel::DataInfo() : nullptr;
    switch (record.kind) {
    case Ieee695TypeRecord::Pointer:
        result = types.MakePointer(data ? data->largePointerSize : 2, TypeIndex(record.base));
        break;
    case Ieee695TypeRecord::SmallPointer:
        result = types.MakePointer(data ? data->smallPointerSize : 2, TypeIndex(record.base));
        break;
    case Ieee695TypeRecord::Alias:
        result = types.AddNamed(record.name, 0, TypeIndex(record.base));
        break;
    case Ieee695TypeRecord::Array:
        result = types.MakeArray(record.number, TypeIndex(record.base));
        break;
    case Ieee695TypeRecord::BitField:
        // Outside a structure the field has no position, so it starts at bit 0. The structure case
        // below makes a separate bit-field type with the real first bit.
        result = types.MakeBitField(record.number, 0, TypeIndex(record.base));
        break;
    case Ieee695TypeRecord::Structure: {
        // Members are the alias records behind the structure that carry its key.
        std::vector<size_t> members;
        for (size_t i = index + 1; i < m_records.size(); ++i) {
            if (m_records[i].kind == Ieee695TypeRecord::Alias && m_records[i].key == record.key)
                members.push_back(i);
        }
        // Resolving the member types first lets a structure used as a member be entered before
        // BeginStruct opens this one.
        for (size_t member : members)
            TypeIndex(m_records[member].base);
        std::string name = record.name;
        if (name.empty()) {
            // An unnamed structure borrows the name of the first later alias that refers to it:
            // with structure 300 unnamed and alias 301 "POINT" based on 300, it becomes POINT. The
            // key test skips its own members.
            for (size_t i = index + 1; i < m_records.size(); ++i) {
                if (m_records[i].kind == Ieee695TypeRecord::Alias && m_records[i].base == record.key &&
                    m_records[i].key != record.key) {
                    name = m_records[i].name;
                    break;
                }
            }
        }
        result = types.BeginStruct(name, 0, record.number);
        if (result < 0)
            break;
        // Members may refer to the structure itself from here on.
        m_records[index].resolved = result;
        for (size_t member : members) {
            const Ieee695TypeRecord current = m_records[member];
            bool added = false;
            // Follows the base numbers from the member's type until a bit field turns up or the
            // number falls below 256. A bit field behind an alias is found this way too.
            int number = current.base;
            // A chain of records that loops back on itself ends after as many steps as there are records.
            for (size_t steps = 0; number >= 256 && steps <= m_records.size(); ++steps) {
                const int link = FindIndex(number);
                if (link < 0)
                    break;
                const Ieee695TypeRecord& target = m_records[static_cast<size_t>(link)];
                if (target.kind == Ieee695TypeRecord::BitField) {
                    const int bitCount = target.number;
                    const int base = TypeIndex(target.base);
                    // The bit offset splits into a byte offset and a bit within that byte. With
                    // order 'M' the bit is then counted from the other end of the base type:
                    // offset 19, 3 bits and a 2-byte base give byte 2, bit 3, and 16 - 3 - 3 = 10
                    // as first bit.
                    int firstBit = current.number % 8;
                    if (m_byteOrder == 'M')
                        firstBit = types.TypeSize(base) * 8 - firstBit - bitCount;
                    const int field = types.MakeBitField(bitCount, firstBit, base);
                    if (field >= 0) {
                        types.AddNamed(current.name, current.number / 8, field);
                        added = true;
                    }
                    break;
                }
                number = target.base;
            }
            // Reached by ordinary members, whose offset is passed on undivided, and by bit fields
            // for which no type could be made.
            if (!added)
                types.AddNamed(current.name, current.number, TypeIndex(current.base));
        }
        result = types.EndStruct("", record.number);
        break;
    }
    default:
        break;
    }
    Ieee695TypeRecord& done = m_records[index];
    // Clearing both fields lets a later TypeIndex try the record again. For a structure this also
    // withdraws the index set before its members were added.
    if (result < 0) {
        done.resolved = -1;
        done.resolving = false;
    } else {
        done.resolved = result;
    }
    --m_depth;
}

// The map ends at an entry with a negative number. A missing map, a missing model and an unlisted
// number all give the same error.
int DIeee695Loader::RegisterIndex(int number) const
{
    if (!m_registerMap || !DModel::GoodModel())
        return GrError::NoSuchRegister;
    for (const RegisterMapEntry* entry = m_registerMap; entry->number >= 0; ++entry) {
        if (entry->number == number)
            return DModel::Registers().GetRegIndex(entry->name);
    }
    return GrError::NoSuchRegister;
}

// Positive results become 0, because a handler's 1 means "not there" to the reader.
int DIeee695Loader::DefineSymbol(const std::string& name, bool hasType, const TypedValue& value)
{
    const int rc = Symbols().DefineSymbol(name, hasType, value);
    return rc < 0 ? rc : 0;
}

// Keeps the name for the AT, AS and TY records that follow, which use it without looking it up by
// index.
int DIeee695Loader::OnName()
{
    uint32_t index = 0;
    if (int rc = ReadNumber(index); rc != 0)
        return rc;
    std::string name;
    if (int rc = ReadName(name); rc != 0)
        return rc;
    SanitizeName(name);
    m_lastNameIndex = static_cast<int>(index);
    m_lastName = name;
    // Cleared so that an address assigned to this name isn't handled by the previous name's
    // attribute.
    m_attributeType = 0;
    m_attributeNumber = 0;
    return 0;
}

// Reads the fixed part, then up to 20 numbers whose meaning depends on the attribute. Symbols that
// need no assigned address are defined here from m_lastName.
int DIeee695Loader::OnAttribute()
{
    char letter = 0;
    int index = 0;
    bool hasIndex = false;
    if (int rc = ReadLetterNumber(letter, index, hasIndex); rc != 0)
        return rc;
    uint32_t type = 0;
    uint32_t number = 0;
    if (int rc = ReadNumber(type); rc != 0)
        return rc;
    if (int rc = ReadNumber(number); rc != 0)
        return rc;
    m_attributeType = static_cast<int>(type);
    m_attributeNumber = static_cast<int>(number);
    // Numbers absent from the record must read as 0 and not as leftovers from the last one: a
    // version given as just 4 is shown as 4.0.
    std::fill(std::begin(m_attributeNumbers), std::end(m_attributeNumbers), 0u);
    if (number == kCommandLine || number == kComments) {
        // A name follows at once: its length byte would read as one more number.
        std::string text;
        if (int rc = ReadName(text); rc != 0)
            return rc;
        ShowData(GrFormat(number == kCommandLine ? "\n  Command line: %s" : "\n  Comments: %s", {text}));
        return 0;
    }
    for (uint32_t& value : m_attributeNumbers) {
        const int rc = ReadNumber(value);
        if (rc < 0)
            return rc;
        if (rc == 1)
            break;
    }
    const int first = static_cast<int>(m_attributeNumbers[0]);
    switch (number) {
    case kAutomatic:
    case kAutomaticSecond: {
        TypedValue value = m_framePointer;
        // The offset is the first number for attribute 1 and the second for attribute 10. Offset 4
        // in a function with frame size 8 lies 12 above the frame pointer's address.
        const uint32_t offset = m_attributeNumbers[number == kAutomatic ? 0 : 1];
        value.value.SetAddress(value.value.Address() + offset + static_cast<uint32_t>(m_functionFrameSize));
        value.typeIndex = m_types.TypeIndex(m_attributeType);
        value.scopeKind = TypedValue::kFunction;
        value.scopeIndex = Sources().CurrentFunction();
        return DefineSymbol(m_lastName, true, value);
    }
    case kRegisterVariable: {
        const int reg = RegisterIndex(first);
        // A register the debugger doesn't know costs only this variable; returning 0 lets the load
        // go on.
        if (reg < 0)
            return 0;
        TypedValue value;
        value.value = MappedAddress(m_defaultPage, 0);
        value.registerIndex = static_cast<int8_t>(reg);
        value.isRegisterVariable = true;
        value.typeIndex = m_types.TypeIndex(m_attributeType);
        value.scopeKind = TypedValue::kFunction;
        value.scopeIndex = Sources().CurrentFunction();
        return DefineSymbol(m_lastName, true, value);
    }
    case kFormatVersion:
        ShowData(GrFormat("\n  Format version %d.%d", {first, static_cast<int>(m_attributeNumbers[1])}));
        return 0;
    case kAbsolute:
        if (first != 1)
            ShowData(GrFormat("\nCaution: IEEE-695 format %d is not absolute.  Debrix may not load this correctly", {first}));
        return 0;
    case kMemoryModel:
        ShowData(GrFormat("\n  Memory model %d", {first}));
        return 0;
    case kTool:
        ShowData(GrFormat("\n  Tool %d, version %d.%d",
                          {first, static_cast<int>(m_attributeNumbers[1]), static_cast<int>(m_attributeNumbers[2])}));
        return 0;
    default:
        return 0;  // the address comes with the following AS record, or nothing is kept
    }
}

// Second half of a name's definition: joins the address with the name, type and numbers left by
// OnName and OnAttribute. Attributes without a case here need no address and are ignored.
int DIeee695Loader::OnAssignName(char letter, uint32_t value)
{
    const MappedAddress address = SetAddress(value);
    switch (m_attributeNumber) {
    case kStatic: {
        if (m_lastName.empty())
            return 0;
        TypedValue symbol;
        symbol.value = address;
        symbol.typeIndex = m_types.TypeIndex(m_attributeType);
        symbol.scopeKind = TypedValue::kFile;
        symbol.scopeIndex = Sources().CurrentFile();
        return DefineSymbol(m_lastName, true, symbol);
    }
    case kLine: {
        const int rc = Sources().AddLine(static_cast<int>(m_attributeNumbers[0]), address);
        return rc < 0 ? rc : 0;
    }
    case kGlobal:
    case kGlobal16:
    case kGlobal19: {
        // Letter 'I' is accepted only with type 15, the code type; 'N' goes with any type. Type 0
        // means no type is known, and the symbol is defined without one.
        if (m_lastName.empty() || !(letter == 'N' || (letter == 'I' && m_attributeType == 15)))
            return 0;
        TypedValue symbol;
        symbol.value = address;
        symbol.typeIndex = m_types.TypeIndex(m_attributeType);
        return DefineSymbol(m_lastName, m_attributeType != 0, symbol);
    }
    default:
        return 0;
    }
}

// Collects a type without entering it into the type table, enumerations excepted. The name is the
// one OnName read last, so that record has to come before this one.
int DIeee695Loader::OnType()
{
    uint32_t key = 0;
    if (int rc = ReadNumber(key); rc != 0)
        return rc;
    char letter = 0;
    int nameIndex = 0;
    bool hasIndex = false;
    if (int rc = ReadLetterNumber(letter, nameIndex, hasIndex); rc != 0)
        return rc;
    const int code = ReadByte();
    if (code < 0)
        return code;
    // Not a type code, so the byte is handed back for the next read to see.
    if (code >= 0x80) {
        PushBack(code);
        return 1;
    }
    const int typeKey = static_cast<int>(key);
    const std::string& name = m_lastName;
    uint32_t first = 0;
    uint32_t second = 0;
    switch (code) {
    case 'P':
    case 'O':
        if (ReadNumber(first) != 0)
            return 1;
        m_types.Add(code == 'P' ? Ieee695TypeRecord::Pointer : Ieee695TypeRecord::SmallPointer, typeKey, name, 0,
                    static_cast<int>(first));
        return 0;
    case 'T':
        if (ReadNumber(first) != 0)
            return 1;
        m_types.Add(Ieee695TypeRecord::Alias, typeKey, name, 0, static_cast<int>(first));
        return 0;
    case 'H':
    case 'I':
        // 18 and 16 are the unsigned and signed int, whose size is settled at resolution by the
        // target.
        m_types.Add(Ieee695TypeRecord::Alias, typeKey, name, 0, code == 'H' ? 18 : 16);
        return 0;
    case 'Z':
        if (ReadNumber(first) != 0 || ReadNumber(second) != 0)
            return 1;
        // The file gives the highest index, so 9 means 10 elements. Testing before the addition
        // also keeps 0xFFFFFFFF from wrapping to 0. A rejected array has no record and reads as
        // void.
        if (second >= kMaxArrayCount)
            return 1;
        m_types.Add(Ieee695TypeRecord::Array, typeKey, name, static_cast<int>(second + 1), static_cast<int>(first));
        return 0;
    case 'g': {
        uint32_t base = 0;
        if (ReadNumber(first) != 0 || ReadNumber(second) != 0)
            return 1;
        const int rc = ReadNumber(base);
        if (rc < 0)
            return rc;
        // The base type is optional. Without it, a nonzero first number selects signed int and
        // zero unsigned int.
        if (rc == 1)
            base = first != 0 ? 16 : 18;
        m_types.Add(Ieee695TypeRecord::BitField, typeKey, name, static_cast<int>(second), static_cast<int>(base));
        return 0;
    }
    case 'S':
    case 'U':
        return OnStructure(typeKey, name);
    case 'N':
        return OnEnumeration(typeKey, name);
    case 'G':
        return GrError::Ieee695Error;
    default:
        // An unknown code still gets a record, an alias of built-in type 1, so that references to
        // its number resolve.
        m_types.Add(Ieee695TypeRecord::Alias, typeKey, "void", 0, 1);
        return 0;
    }
}

int DIeee695Loader::OnStructure(int key, const std::string& name)
{
    uint32_t size = 0;
    if (int rc = ReadNumber(size); rc != 0)
        return rc;
    // Must be added before the members: the first record with a key is the one lookups return.
    m_types.Add(Ieee695TypeRecord::Structure, key, name, static_cast<int>(size), 0);
    // Reads name, type and offset triples. The normal way out is ReadName returning 1 when no
    // further name follows.
    for (;;) {
        std::string member;
        uint32_t type = 0;
        uint32_t bitOffset = 0;
        if (int rc = ReadName(member); rc != 0)
            return rc;
        SanitizeName(member);
        if (int rc = ReadNumber(type); rc != 0)
            return rc;
        if (int rc = ReadNumber(bitOffset); rc != 0)
            return rc;
        m_types.Add(Ieee695TypeRecord::Alias, key, member, static_cast<int>(bitOffset), static_cast<int>(type));
    }
}

// Entered into the type table at once, since a record has no place for the values. Two layouts are
// told apart by what comes first: a name starts the value list directly, a number selects the base
// type.
int DIeee695Loader::OnEnumeration(int key, const std::string& name)
{
    DSymbolInfoSink& types = Symbols();
    std::string firstName;
    int base = Code;
    int rc = ReadName(firstName);
    if (rc < 0)
        return rc;
    const bool hasFirstName = rc == 0;
    if (!hasFirstName) {
        uint32_t selector = 0;
        if ((rc = ReadNumber(selector)) < 0)
            return rc;
        base = selector == 1 ? U08 : selector == 4 ? S16 : ASCII;
    }
    if ((rc = types.BeginEnum(name, 0, base)) < 0)
        return rc;
    // The name read to tell the layouts apart is already the first value's name and must not be
    // lost.
    bool useFirst = hasFirstName;
    for (;;) {
        std::string valueName;
        if (useFirst) {
            valueName = firstName;
            useFirst = false;
        } else if ((rc = ReadName(valueName)) != 0) {
            if (rc < 0)
                return rc;
            break;
        }
        SanitizeName(valueName);
        uint32_t value = 0;
        if ((rc = ReadNumber(value)) != 0) {
            if (rc < 0)
                return rc;
            break;
        }
        if ((rc = types.AddEnumValue(valueName, static_cast<int>(value))) < 0)
            return rc;
    }
    const int result = types.EndEnum("");
    if (result < 0)
        return result;
    // The record ties the file's type number to the finished entry.
    m_types.AddResolved(Ieee695TypeRecord::Enumeration, key, name, result);
    return 0;
}

// Reads the common head, then what the block type adds. The size is read only to get past it.
int DIeee695Loader::OnBlockBegin()
{
    uint32_t type = 0;
    uint32_t size = 0;
    std::string name;
    if (int rc = ReadNumber(type); rc != 0)
        return rc;
    if (int rc = ReadNumber(size); rc != 0)
        return rc;
    if (int rc = ReadName(name); rc != 0)
        return rc;
    if (m_blocks.size() >= static_cast<size_t>(kMaxBlocks))
        return GrError::TooManyPointerLevels;
    // Pushed before the type is looked at, so OnBlockEnd finds an entry for ignored types too.
    m_blocks.push_back(static_cast<int>(type));
    DSourceInfoSink& sources = Sources();
    switch (type) {
    case kModuleTypes:
        // Drops the previous module's types but keeps the global ones before the mark.
        m_types.Reset(false);
        return 0;
    case kModule:
    case kSourceFile: {
        if (m_sourceFiles.size() >= static_cast<size_t>(kMaxBlocks))
            return GrError::TooManyPointerLevels;
        // The stack remembers the enclosing files, so that OnBlockEnd can return to them.
        m_sourceFiles.push_back(name);
        if (type == kSourceFile)
            m_lastNameIndex = 0;
        const int rc = sources.BeginFile(name, false, MappedAddress());
        return rc < 0 ? rc : 0;
    }
    case kGlobalFunction:
    case kLocalFunction: {
        uint32_t stackSpace = 0;
        uint32_t typeNumber = 0;
        uint32_t start = 0;
        if (int rc = ReadNumber(stackSpace); rc != 0)
            return rc;
        const int frameSize = static_cast<int>(stackSpace);
        // OnAttribute adds this to the offsets of automatic variables. A value above 0x7FFFFFFF
        // turns negative as an int and counts as 0.
        m_functionFrameSize = frameSize < 0 ? 0 : frameSize;
        if (int rc = ReadNumber(typeNumber); rc != 0)
            return rc;
        if (int rc = ReadNumber(start); rc != 0)
            return rc;
        if (name.empty())
            return 0;
        const bool global = type == kGlobalFunction;
        TypedValue symbol;
        symbol.value = SetAddress(start);
        symbol.typeIndex = m_types.TypeIndex(15);
        // A local function is visible in its file only; a global one keeps the default scope.
        if (!global) {
            symbol.scopeKind = TypedValue::kFile;
            symbol.scopeIndex = sources.CurrentFile();
        }
        if (int rc = DefineSymbol(name, true, symbol); rc < 0)
            return rc;
        const int rc = sources.BeginFunction(name, global, true, SetAddress(start));
        return rc < 0 ? rc : 0;
    }
    case kAssemblerModule: {
        // Kept for the section blocks inside, which begin the file again under this name with a
        // start address.
        m_moduleName = name;
        const int rc = sources.BeginFile(name, false, MappedAddress());
        return rc < 0 ? rc : 0;
    }
    case kModuleSection: {
        if (int rc = ReadNumber(m_sectionType); rc != 0)
            return rc;
        if (int rc = ReadNumber(m_sectionIndex); rc != 0)
            return rc;
        if (int rc = ReadNumber(m_sectionStart); rc != 0)
            return rc;
        if (m_sectionType == 0 || m_sectionType == 1) {
            const int rc = sources.BeginFile(m_moduleName, true, SetAddress(m_sectionStart));
            return rc < 0 ? rc : 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

int DIeee695Loader::OnBlockEnd()
{
    if (m_blocks.empty())
        return GrError::TooManyPointerLevels;
    const int type = m_blocks.back();
    // Counts the blocks around the one that ends: for a function directly inside a module this is
    // 1.
    const size_t enclosing = m_blocks.size() - 1;
    m_blocks.pop_back();
    DSourceInfoSink& sources = Sources();
    int rc = 0;
    switch (type) {
    case kGlobalTypes:
        // Types collected up to here survive the Reset at each later module.
        m_types.SetMark();
        break;
    case kModule:
    case kSourceFile:
        if (!m_sourceFiles.empty())
            m_sourceFiles.pop_back();
        // Ending an inner file makes the enclosing one current again; only the outermost ends
        // without a successor.
        rc = m_sourceFiles.empty() ? sources.EndFile(false, MappedAddress())
                                   : sources.BeginFile(m_sourceFiles.back(), false, MappedAddress());
        break;
    case kGlobalFunction:
    case kLocalFunction: {
        if (enclosing > 1)
            break;
        uint32_t end = 0;
        if ((rc = ReadNumber(end)) != 0)
            return rc;
        // The file gives the address after the function, so 0x120 makes 0x11F its last one.
        rc = sources.EndFunction(true, SetAddress(end - 1));
        break;
    }
    case kAssemblerModule:
        if (!m_moduleName.empty())
            rc = sources.EndFile(false, MappedAddress());
        break;
    case kModuleSection: {
        uint32_t size = 0;
        if ((rc = ReadNumber(size)) != 0)
            return rc;
        if (m_sectionType == 0 || m_sectionType == 1) {
            // Start 0x100 and size 0x20 give 0x11F as the last address. Clearing the name
            // afterwards tells the end of the assembler block that its file has already ended.
            rc = sources.EndFile(true, SetAddress(m_sectionStart + size - 1));
            m_moduleName.clear();
        }
        break;
    }
    default:
        break;
    }
    return rc < 0 ? rc : 0;
}
