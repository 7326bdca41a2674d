/*
 * Keeps the data types as one flat list of records in which a type's position is its index, and
 * aliases, pointers and arrays name other records by that index. A structure is a head record
 * followed by members one nest level deeper, an enumeration a head followed by its values, so the
 * begin call, the contents and the end call must come in that order. Equal derived types share one
 * record. When a top-level definition closes, it is compared with the earlier ones and, if it
 * repeats one, cut off the end of the list. Reading type expressions and converting values are
 * left to DTypeExpression and DTypeValues.
 */
#include "debugger/symbols/DTypeTable.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <iterator>

#include "debugger/core/DParser.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/symbols/DTypeExpression.h"
#include "debugger/symbols/DTypeValues.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {

// Member names end at a type name's end and at the operators of an expression, so s.b+2 reads b.
constexpr const char* kMemberNameEnd = " \t\r\n[.:+-*/&|,()";

// Columns: name, class, size. Index = position; a primitive's index is its format code.
struct BuiltInRow {
    const char* name;
    int typeClass;
    int size;
    // In a Named row, the built-in the name stands for, as int stands for S16.
    int index;
};
// Reset copies the rows in this order, so a row's position becomes its type index, and constants
// such as DTypeTable::S16 are used as such positions. A row put in the middle would shift the ones
// after it.
constexpr BuiltInRow kBuiltIns[] = {
    {"X08", DTypeTable::Primitive, 1, 0},    {"S08", DTypeTable::Primitive, 1, 1},
    {"U08", DTypeTable::Primitive, 1, 2},    {"B08", DTypeTable::Primitive, 1, 3},
    {"ASCII", DTypeTable::Primitive, 1, 4},  {"X16", DTypeTable::Primitive, 2, 5},
    {"S16", DTypeTable::Primitive, 2, 6},    {"U16", DTypeTable::Primitive, 2, 7},
    {"X32", DTypeTable::Primitive, 4, 8},    {"S32", DTypeTable::Primitive, 4, 9},
    {"U32", DTypeTable::Primitive, 4, 10},   {"float", DTypeTable::Primitive, 4, 11},
    {"X24", DTypeTable::Primitive, 3, 12},   {"S24", DTypeTable::Primitive, 3, 13},
    {"U24", DTypeTable::Primitive, 3, 14},   {"void", DTypeTable::Named, 1, DTypeTable::X08},
    {"code", DTypeTable::Named, 1, DTypeTable::X08}, {"int", DTypeTable::Named, 2, DTypeTable::S16},
    {"uint", DTypeTable::Named, 2, DTypeTable::U16},
};
static_assert(std::size(kBuiltIns) == DTypeTable::kBuiltInCount);

// Class names of the listing, by class.
constexpr const char* kClassNames[] = {"Primitive", "named", "enum", "enum_val", "array",
                                       "struct",    "ptr",   "sBits", "uBits"};

// Just a stored pointer, with no ownership: a table has to be uninstalled before it is destroyed.
DTypeTable* s_currentTypeTable = nullptr;

}  // namespace

// Three bits from bit 2 give (1 << 3) - 1 = 7, shifted to 0x1C. An empty field or a first bit
// outside the 32 gives 0, and bits pushed past bit 31 drop out.
uint32_t BitFieldMask(int bitCount, int firstBit)
{
    if (bitCount <= 0 || firstBit < 0 || firstBit >= 32)
        return 0;
    // Shifting a 32-bit value by 32 is undefined in C++, so a full-width field takes its mask
    // directly.
    const uint32_t low = bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
    return low << firstBit;
}

DTypeTable* CurrentTypeTable()
{
    return s_currentTypeTable;
}

void SetCurrentTypeTable(DTypeTable* table)
{
    s_currentTypeTable = table;
}

// Names are compared exactly here. Under style 0, Add has already put both in upper case, so two
// spellings of a name still match.
bool TypeRecord::SameDefinition(const TypeRecord& other) const
{
    if (typeClass != other.typeClass || nest != other.nest || offset != other.offset || size != other.size ||
        count != other.count || name != other.name || targetPage != other.targetPage)
        return false;
    // A structure or enumeration names itself in its index; its identity is in its records.
    return typeClass == DTypeTable::Enum || typeClass == DTypeTable::Struct || index == other.index;
}

DTypeTable::DTypeTable(const DDataInfo& dataInfo) : m_dataInfo(dataInfo)
{
    Reset();
}

void DTypeTable::Reset()
{
    m_records.clear();
    m_openStructures.clear();
    // 0 can stand for no open enumeration because record 0 is a built-in type.
    m_openEnum = 0;
    // The rows bypass Add, so built-in names keep their spelling under style 0 as well.
    for (const BuiltInRow& row : kBuiltIns) {
        TypeRecord record;
        record.typeClass = row.typeClass;
        record.name = row.name;
        record.size = row.size;
        record.index = row.index;
        m_records.push_back(record);
    }
}

// The pointer leads into the record vector and holds only until a record is added or the table is
// cut back; keep the index for longer use.
const TypeRecord* DTypeTable::GetType(int index) const
{
    return index >= 0 && index < Count() ? &m_records[static_cast<size_t>(index)] : nullptr;
}

// int at 17 leads to S16 at 6 in one step. An index that is not an alias comes back unchanged,
// even one outside the table, for which GetType then answers null.
int DTypeTable::ResolveNamed(int index) const
{
    // A chain of aliases is shorter than the table; a longer walk is a loop.
    for (int steps = 0; steps <= Count(); ++steps) {
        const TypeRecord* record = GetType(index);
        if (record == nullptr || record->typeClass != Named)
            return index;
        index = record->index;
    }
    return -1;
}

const TypeRecord* DTypeTable::GetResolvedType(int index) const
{
    return GetType(ResolveNamed(index));
}

bool DTypeTable::NamesEqual(const std::string& a, const std::string& b) const
{
    if (m_symbolStyle != 0)
        return a == b;
    // Upper-casing the stored names would not be enough: built-ins such as float stay in lower
    // case, and the name searched for comes as it was typed.
    return GrEqualNoCase(a, b);
}

// Writes an unnamed type in the notation DTypeExpression reads, working inward by recursion until
// it meets a type with a name.
std::string DTypeTable::TypeName(int index) const
{
    const TypeRecord* record = GetType(index);
    if (record == nullptr)
        return GrLoadString(2033);
    if (!record->name.empty())
        return record->name;
    switch (record->typeClass) {
    case Array: {
        std::string dimensions;
        const TypeRecord* element = record;
        int elementIndex = index;
        // Collects the dimensions from the outside in, so an array of 2 arrays of 3 X08 reads
        // X08[2][3]. A named element type ends the walk and is written by its name.
        for (int level = 0; element != nullptr && element->typeClass == Array && element->name.empty() &&
                            level <= kMaxDimensions;
             ++level) {
            dimensions += GrFormat("[%d]", {element->count});
            elementIndex = element->index;
            element = GetType(elementIndex);
        }
        return TypeName(elementIndex) + dimensions;
    }
    case Pointer: {
        std::string text;
        if (record->targetPage == TypeRecord::kTaggedPage)
            text = "^?";
        else if (record->targetPage == TypeRecord::kPagedPage)
            text = "^p";
        else if (record->targetPage != TypeRecord::kOwnPage)
            text = GrFormat("^%x", {record->targetPage});
        // The size mark is relative to the default pointer size, so the same record can be written
        // differently under another DDataInfo.
        if (record->size < m_dataInfo.pointerSize)
            text += "<";
        else if (record->size > m_dataInfo.pointerSize)
            text += ">";
        text += '*';
        // Without the parentheses a pointer to X08[4] would read back as an array of 4 pointers.
        const TypeRecord* target = GetType(record->index);
        if (target != nullptr && target->typeClass == Array)
            return text + "(" + TypeName(record->index) + ")";
        return text + TypeName(record->index);
    }
    case SignedBits:
    case UnsignedBits: {
        const bool isSigned = record->typeClass == SignedBits;
        const char* base = record->size == 1 ? (isSigned ? "S08" : "U08")
                           : record->size == 2 ? (isSigned ? "S16" : "U16")
                                               : (isSigned ? "S32" : "U32");
        // A bit field keeps its width in count and its first bit in index: 3 bits from bit 2 of a
        // U08 read U08:3@2.
        return GrFormat("%s:%d@%d", {base, record->count, record->index});
    }
    default:
        return GrLoadString(2032);
    }
}

// Searching from the end lets the newest definition of a name hide the older ones; MergeDuplicate
// depends on this order. Structure members have a deeper nest and are not found.
int DTypeTable::FindTopLevel(const std::string& name) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TypeRecord& record = m_records[static_cast<size_t>(i)];
        if (record.nest == 0 && NamesEqual(record.name, name))
            return i;
    }
    return -1;
}

// Returns text that surely reads back as this type, by parsing it: the lookup must give the same
// index and use up the whole text. When that fails, an alias falls back on the type it names and
// any other type gives an empty string.
std::string DTypeTable::RecordableTypeName(int index) const
{
    const TypeRecord* record = GetType(index);
    if (record == nullptr)
        return {};
    const std::string name = TypeName(index);
    {
        DParser parser(name.c_str(), false);
        int found = -1;
        if (DTypeExpression::LookUp(*this, parser, &found) == 0 && found == index &&
            parser.IsEmpty())
            return name;
    }
    // A member, or an alias that a newer one of its name hides: the layout it names can still be written.
    if (record->typeClass == Named)
        return index == record->index ? std::string() : RecordableTypeName(record->index);
    return {};
}

// Accepts an alias of a structure as well. Only direct members are searched, not those of inner
// structures; the result is the member's record index or a negative error.
int DTypeTable::FindMember(int structIndex, const std::string& name) const
{
    const int resolved = ResolveNamed(structIndex);
    const TypeRecord* head = GetType(resolved);
    if (head == nullptr || head->typeClass != Struct)
        return GrError::NotAStructure;
    // An empty name would otherwise match an unnamed member.
    if (name.empty())
        return GrError::NotAStructureMember;
    for (int member = NextMember(resolved, head->nest); member >= 0; member = NextMember(member, head->nest)) {
        if (NamesEqual(m_records[static_cast<size_t>(member)].name, name))
            return member;
    }
    return GrError::NotAStructureMember;
}

int DTypeTable::FindMember(int structIndex, DParser& parser, int* member) const
{
    const char* start = parser.String();
    const std::string name = parser.GetToken(kMemberNameEnd);
    const int found = FindMember(structIndex, name);
    if (found < 0) {
        // On failure the parser goes back to where it was, so the caller can read the same text in
        // another way.
        parser.Set(start);
        return found;
    }
    *member = found;
    return 0;
}

// `nest` is the level of the structure's head, and the walk starts by passing the head's own
// index. With a head at level 0, records at level 1 are returned, those at level 2 belong to an
// inner structure and are passed over, and the next record at level 0 ends the walk.
int DTypeTable::NextMember(int index, int nest) const
{
    for (int i = index + 1; i < Count(); ++i) {
        const int n = m_records[static_cast<size_t>(i)].nest;
        if (n == nest + 1)
            return i;
        if (n <= nest)
            return -1;
    }
    return -1;
}

// The same walk backwards; here it is the head itself, being at level `nest`, that ends it.
int DTypeTable::PreviousMember(int index, int nest) const
{
    for (int i = index - 1; i >= 0; --i) {
        const int n = m_records[static_cast<size_t>(i)].nest;
        if (n == nest + 1)
            return i;
        if (n <= nest)
            return -1;
    }
    return -1;
}

std::vector<std::string> DTypeTable::TopLevelNames(bool noStructures) const
{
    std::vector<std::string> names;
    for (int i = 0; i < Count(); ++i) {
        const TypeRecord& record = m_records[static_cast<size_t>(i)];
        if (record.nest != 0)
            continue;
        if (noStructures) {
            // Resolving first leaves out aliases of structures too.
            const TypeRecord* resolved = GetResolvedType(i);
            if (resolved != nullptr && resolved->typeClass == Struct)
                continue;
        }
        names.push_back(record.name);
    }
    return names;
}

// Changes the record passed in, which may not be in the table yet, and applies the upper-case rule
// of style 0.
void DTypeTable::Rename(const std::string& name, TypeRecord& record) const
{
    record.name = name;
    if (m_symbolStyle == 0) {
        record.name = GrAsciiUpperCopy(record.name);
    }
}

int DTypeTable::Add(TypeRecord record)
{
    // The name is given to itself just to have the case rule applied.
    Rename(record.name, record);
    // Growing the vector may move all records, so pointers and references taken before this call
    // must not be used after it.
    m_records.push_back(std::move(record));
    return Count() - 1;
}

// Returns an equal record when there is one, so that the same derived type has the same index
// wherever it is used. The base and the size are not checked here; that is up to the caller.
int DTypeTable::MakeDerived(int typeClass, int base, int count, int size, int targetPage)
{
    // A bit field's base is a bit number, not a record.
    const int from = (typeClass == SignedBits || typeClass == UnsignedBits) ? 0 : base;
    for (int i = from < 0 ? 0 : from; i < Count(); ++i) {
        const TypeRecord& r = m_records[static_cast<size_t>(i)];
        if (r.typeClass == typeClass && r.nest == kNoLevel && r.index == base && r.size == size && r.count == count &&
            r.targetPage == targetPage)
            return i;
    }
    TypeRecord record;
    record.typeClass = typeClass;
    // A derived record can land between the members of an open structure; this level marks it as
    // no part of the layout.
    record.nest = kNoLevel;
    record.name.clear();
    record.size = size;
    record.count = count;
    record.index = base;
    record.targetPage = targetPage;
    return Add(std::move(record));
}

int DTypeTable::MakePointer(int size, int target)
{
    if (GetType(target) == nullptr)
        return GrError::NoSuchDataType;
    if (size < 1 || size > 4)
        return GrError::IllegalValue;
    return MakeDerived(Pointer, target, 1, size);
}

int DTypeTable::MakeArray(int count, int element)
{
    const TypeRecord* record = GetType(element);
    if (record == nullptr)
        return GrError::NoSuchDataType;
    // An empty dimension (a flexible member) is an array of no elements; a negative one is nonsense.
    if (count < 0 || (record->size > 0 && count > INT_MAX / record->size))
        return GrError::IllegalValue;
    // The test above bounds this product: with 4-byte elements, up to 536870911 of them are
    // accepted.
    return MakeDerived(Array, element, count, count * record->size);
}

int DTypeTable::MakeBitField(int bitCount, int firstBit, int base)
{
    const TypeRecord* record = GetType(base);
    if (record == nullptr)
        return GrError::NoSuchDataType;
    const int size = record->size;
    // The bits must lie inside their container, an integer of 1 to 4 bytes.
    if (size < 1 || size > 4 || bitCount < 1 || bitCount > 32 || firstBit < 0 ||
            static_cast<int64_t>(firstBit) + bitCount > size * 8)
        return GrError::IllegalValue;
    const bool isUnsigned = base == U08 || base == U16 || base == U32 || base == U24;
    // The first bit takes the place where other derived types keep their base. Of the container,
    // only its size and whether it is unsigned survive.
    return MakeDerived(isUnsigned ? UnsignedBits : SignedBits, firstBit, bitCount, size);
}

// Adds a member when a structure is open and a top-level alias otherwise; the nest level, which is
// the number of open structures, makes the difference. Only a top-level alias can merge with an
// earlier one, so the index returned may be an old one.
int DTypeTable::AddNamed(const std::string& name, int offset, int base)
{
    const TypeRecord* target = GetType(base);
    if (target == nullptr)
        return GrError::NoSuchDataType;
    TypeRecord record;
    record.typeClass = Named;
    record.nest = OpenStructureCount();
    record.name = name;
    record.offset = offset;
    record.size = target->size;
    record.count = target->count;
    record.index = base;
    const int index = Add(std::move(record));
    return m_openStructures.empty() ? MergeDuplicate(index) : index;
}

int DTypeTable::BeginStruct(const std::string& name, int offset, int size)
{
    if (OpenStructureCount() >= kMaxOpenStructures)
        return GrError::TooManyPointerLevels;
    TypeRecord record;
    record.typeClass = Struct;
    // Taken before this structure is pushed, so the head lies at the outer level and its members
    // one deeper: the first structure is at 0, its members and any inner structure at 1.
    record.nest = OpenStructureCount();
    record.name = name;
    record.offset = offset;
    record.size = size;
    // The position the record is about to get, so nothing may be added between this line and Add.
    record.index = Count();
    const int index = Add(std::move(record));
    m_openStructures.push_back(index);
    return index;
}

// Closes the innermost open structure. A size of 0 keeps the one given at the start. The index
// returned can differ from BeginStruct's when the definition merges with an earlier one, so use
// this one from here on.
int DTypeTable::EndStruct(const std::string& name, int size)
{
    if (m_openStructures.empty())
        return GrError::NoSuchDataType;
    int index = m_openStructures.back();
    // Popped before naming, so that an alias made for the structure lies at the structure's own
    // level.
    m_openStructures.pop_back();
    if (size != 0)
        m_records[static_cast<size_t>(index)].size = size;
    return NameClosedDefinition(index, name);
}

// A structure or enumeration just closed: an unnamed one takes the name; a named one keeps its own
// and the name becomes an alias of it. Either way a duplicate of an earlier definition merges.
int DTypeTable::NameClosedDefinition(int index, const std::string& name)
{
    TypeRecord& record = m_records[static_cast<size_t>(index)];
    if (!name.empty()) {
        if (record.name.empty()) {
            Rename(name, record);
        } else {
            // Copied first, because merging may cut off the record that the reference points to.
            const int offset = record.offset;
            // Must come before the alias is added: the comparison takes everything from the head
            // to the end of the table as the definition's body.
            index = MergeDuplicate(index);
            index = AddNamed(name, offset, index);
            if (index < 0)
                return index;
        }
    }
    return MergeDuplicate(index);
}

// Enumerations do not nest, so a second one is refused until EndEnum. Of the base type only the
// size is kept.
int DTypeTable::BeginEnum(const std::string& name, int offset, int base)
{
    if (m_openEnum != 0)
        return GrError::TooManyPointerLevels;
    const TypeRecord* target = GetType(base);
    if (target == nullptr)
        return GrError::NoSuchDataType;
    TypeRecord record;
    record.typeClass = Enum;
    record.nest = OpenStructureCount();
    record.name = name;
    record.offset = offset;
    record.size = target->size;
    record.index = Count();
    m_openEnum = Add(std::move(record));
    return m_openEnum;
}

// In a one-byte enumeration 255 is stored as -1 and 127 stays 127; with two bytes 0x8000 becomes
// -32768. Other values are stored as given.
int DTypeTable::AddEnumValue(const std::string& name, int value)
{
    if (m_openEnum == 0)
        return GrError::NoSuchDataType;
    const int size = m_records[static_cast<size_t>(m_openEnum)].size;
    // Values are kept as signed numbers of the enumeration's width.
    if (size == 1 && value >= 128 && value < 256)
        value -= 256;
    else if (size == 2 && value > 0x7FFF && value < 0x10000)
        value -= 0x10000;
    TypeRecord record;
    record.typeClass = EnumValue;
    record.nest = kNoLevel;
    record.name = name;
    // For a value record the offset field holds the value itself.
    record.offset = value;
    record.size = size;
    record.index = 0;
    return Add(std::move(record));
}

int DTypeTable::EndEnum(const std::string& name)
{
    if (m_openEnum == 0)
        return GrError::NoSuchDataType;
    int index = m_openEnum;
    // Cleared first, so the enumeration counts as closed even if naming it fails.
    m_openEnum = 0;
    return NameClosedDefinition(index, name);
}

// Enumeration values carry no nest level and are known by their class; structure members are known
// by their deeper level.
bool DTypeTable::BelongsToDefinition(int head, int index) const
{
    const TypeRecord& h = m_records[static_cast<size_t>(head)];
    const TypeRecord& r = m_records[static_cast<size_t>(index)];
    if (h.typeClass == Enum)
        return r.typeClass == EnumValue;
    return r.nest > h.nest && r.nest != kNoLevel;
}

// Both ends are left out. With definitions of one name at 20 and 30 and a new one at 40, asking
// about 20 finds 30, so the new one must not merge into 20.
bool DTypeTable::NewerTopLevelNamed(const std::string& name, int after, int before) const
{
    if (name.empty())
        return false;  // anonymous types are never found by name, so none hides another
    for (int k = after + 1; k < before; ++k) {
        const TypeRecord& r = m_records[static_cast<size_t>(k)];
        if (r.nest == 0 && NamesEqual(r.name, name))
            return true;
    }
    return false;
}

// The definition at `index` must be the last one in the table, with its body reaching to the end.
// Returns the earlier index after a merge, else `index`; records inside an open structure are left
// alone.
int DTypeTable::MergeDuplicate(int index)
{
    const TypeRecord* newRecord = GetType(index);
    if (newRecord == nullptr || newRecord->nest != 0)
        return index;
    const bool isStruct = newRecord->typeClass == Struct;
    const bool hasBody = isStruct || newRecord->typeClass == Enum;
    for (int i = 0; i < index; ++i) {
        if (!m_records[static_cast<size_t>(i)].SameDefinition(*newRecord))
            continue;
        // Merging into an older definition that a newer one of the same name hides would make the
        // newest definition of that name the wrong one.
        if (NewerTopLevelNamed(newRecord->name, i, index))
            continue;
        if (hasBody) {
            int oldSide = i + 1;
            bool same = true;
            // Walks both bodies in step. With an old head at 20 and members 21 and 22, and a new
            // head at 30 followed by a derived record 31 and members 32 and 33, it compares 32
            // with 21 and 33 with 22; then 23 tells whether the old definition goes on.
            for (int newSide = index + 1; newSide < Count() && same; ++newSide) {
                // Derived records made while a structure was defined are not part of its layout.
                if (isStruct && m_records[static_cast<size_t>(newSide)].nest == kNoLevel)
                    continue;
                // Restricted to structures because enumeration values have kNoLevel themselves and
                // must be compared.
                while (isStruct && oldSide < index && m_records[static_cast<size_t>(oldSide)].nest == kNoLevel)
                    ++oldSide;
                // Member types are compared by index, which works for pointers and arrays because
                // MakeDerived shares equal records.
                same = oldSide < index &&
                       m_records[static_cast<size_t>(oldSide)].SameDefinition(m_records[static_cast<size_t>(newSide)]);
                ++oldSide;
            }
            if (!same)
                continue;
            while (isStruct && oldSide < index && m_records[static_cast<size_t>(oldSide)].nest == kNoLevel)
                ++oldSide;
            // A longer old definition with the same beginning is another type.
            if (oldSide < index && BelongsToDefinition(i, oldSide))
                continue;
        }
        // Drops the new definition together with the derived records made during it, so indices
        // from `index` upwards that were handed out earlier are no longer valid.
        m_records.resize(static_cast<size_t>(index));
        return i;
    }
    return index;
}

int DTypeTable::ParseType(DParser& parser, int* type)
{
    return DTypeExpression::Define(*this, parser, type);
}

int DTypeTable::ScalarBytes(int type) const
{
    return DTypeValues(*this).ScalarBytes(type);
}

std::string DTypeTable::ValueText(const uint8_t* bytes, int available, int type) const
{
    return DTypeValues(*this).ValueText(bytes, available, type);
}

int DTypeTable::ParseValue(DParser& parser, uint8_t* bytes, int available, int type) const
{
    return DTypeValues(*this).ParseValue(parser, bytes, available, type);
}

void DTypeTable::List(GrTextLines& text) const
{
    text.NewLine(-1);
    text.Append("     class     nest offset size nItems index name");
    for (int i = 0; i < Count(); ++i) {
        const TypeRecord& r = m_records[static_cast<size_t>(i)];
        // The names are looked up by class number, so kClassNames must keep the order of the class
        // constants; a number outside it shows as "?".
        const char* className =
            r.typeClass >= 0 && r.typeClass < static_cast<int>(std::size(kClassNames)) ? kClassNames[r.typeClass] : "?";
        text.NewLine(-1);
        // The offset prints as unsigned hex, so an enumeration value of -1 appears as ffffffff.
        text.Append(GrFormat("%2i) %10s %3i %6x %4u. %6u. %5u. %s",
                             {i, className, r.nest, static_cast<unsigned>(r.offset), static_cast<unsigned>(r.size),
                              static_cast<unsigned>(r.count), static_cast<unsigned>(r.index), r.name}));
    }
}

// Sizes of 1, 2 and 4 bytes map to the signed built-ins; any other, 3 included, is refused before
// the table is touched. Call it with no structure open, since AddNamed would otherwise add a
// member. Success is 0, not the new index.
int DefineIntegerType(DTypeTable& types, const char* name, int byteCount)
{
    const int base = byteCount == 1 ? DTypeTable::S08 : byteCount == 2 ? DTypeTable::S16
                     : byteCount == 4 ? DTypeTable::S32 : -1;
    if (base < 0)
        return GrError::IllegalValue;
    const int rc = types.AddNamed(name, 0, base);
    return rc < 0 ? rc : 0;
}
