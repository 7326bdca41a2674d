#include "debugger/symbols/DTypeTable.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "debugger/core/DParser.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {

// A type name ends here; member names also end at the operators of an expression, so s.b+2 reads b.
constexpr const char* kTypeNameEnd = " \t\r\n[.:";
constexpr const char* kMemberNameEnd = " \t\r\n[.:+-*/&|,()";
// Parenthesised type expressions nest no deeper than this: text is input, the stack is not.
constexpr int kMaxTypeNesting = 16;

// Columns: name, class, size. Index = position; a primitive's index is its format code.
struct BuiltInRow {
    const char* name;
    int typeClass;
    int size;
    int index;
};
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

// Bytes of each format code.
constexpr int kFormatBytes[] = {1, 1, 1, 1, 1, 2, 2, 2, 4, 4, 4, 4, 3, 3, 3};

int FormatBytes(int code)
{
    return code >= 0 && code < static_cast<int>(std::size(kFormatBytes)) ? kFormatBytes[code] : 0;
}

// Pointers show like the hexadecimal primitive of their size.
int PointerFormat(int size)
{
    switch (size) {
    case 1: return DTypeTable::X08;
    case 3: return DTypeTable::X24;
    case 4: return DTypeTable::X32;
    default: return DTypeTable::X16;
    }
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string HexText(uint32_t value, int digits, bool prefix)
{
    std::string text = GrFormat(digits == 2 ? "%02X" : digits == 4 ? "%04X" : digits == 6 ? "%06X" : "%08X",
                                {value});
    return prefix ? "0x" + text : text;
}

int32_t SignExtend(uint32_t value, int bits)
{
    if (bits >= 32)
        return static_cast<int32_t>(value);
    const uint32_t sign = 1u << (bits - 1);
    value &= (sign << 1) - 1;
    return static_cast<int32_t>((value ^ sign) - sign);
}

// Widens the address mask for one 24- or 32-bit value and puts both masks back, also on error.
class AddressMaskWidener {
public:
    explicit AddressMaskWidener(uint32_t mask) : m_page(MappedAddress::PageMask()), m_address(MappedAddress::Mask())
    {
        MappedAddress::SetAddressMasks(m_page, mask);
    }
    ~AddressMaskWidener() { MappedAddress::SetAddressMasks(m_page, m_address); }
    AddressMaskWidener(const AddressMaskWidener&) = delete;
    AddressMaskWidener& operator=(const AddressMaskWidener&) = delete;

private:
    uint32_t m_page;
    uint32_t m_address;
};

// An IEEE single-precision value as "%f" writes it when its magnitude is 0 or in [0.0001, 1000000),
// else as "%e"; never through the locale.
std::string FloatText(uint32_t bits)
{
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const double number = value;
    const double magnitude = std::fabs(number);
    const bool fixed = magnitude == 0 || (magnitude >= 0.0001 && magnitude < 1000000);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number,
                                      fixed ? std::chars_format::fixed : std::chars_format::scientific, 6);
    return std::string(text, result.ptr);
}

// Reads a C floating-point number at the parser, as "%f" would, without the locale; -27 when none.
int ParseFloatText(DParser& parser, uint32_t& bits)
{
    parser.EatWhite();
    const char* start = parser.String();
    const char* end = start + std::strlen(start);
    const char* from = start;
    // from_chars takes a minus sign but no plus sign.
    if (*from == '+' && from[1] != '-')
        ++from;
    float value = 0;
    const auto result = std::from_chars(from, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr == from)
        return GrError::IllegalValue;
    std::memcpy(&bits, &value, sizeof bits);
    parser.Set(result.ptr);
    return 0;
}

DTypeTable* s_currentTypeTable = nullptr;

}  // namespace

uint32_t BitFieldMask(int bitCount, int firstBit)
{
    if (bitCount <= 0 || firstBit < 0 || firstBit >= 32)
        return 0;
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

bool TypeRecord::SameDefinition(const TypeRecord& other) const
{
    if (typeClass != other.typeClass || nest != other.nest || offset != other.offset || size != other.size ||
        count != other.count || name != other.name)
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
    m_openEnum = 0;
    for (const BuiltInRow& row : kBuiltIns) {
        TypeRecord record;
        record.typeClass = row.typeClass;
        record.name = row.name;
        record.size = row.size;
        record.index = row.index;
        m_records.push_back(record);
    }
}

const TypeRecord* DTypeTable::GetType(int index) const
{
    return index >= 0 && index < Count() ? &m_records[static_cast<size_t>(index)] : nullptr;
}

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
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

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
        if (record->size < m_dataInfo.pointerSize)
            text = "<";
        else if (record->size > m_dataInfo.pointerSize)
            text = ">";
        text += '*';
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
        return GrFormat("%s:%d@%d", {base, record->count, record->index});
    }
    default:
        return GrLoadString(2032);
    }
}

int DTypeTable::FindTopLevel(const std::string& name) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TypeRecord& record = m_records[static_cast<size_t>(i)];
        if (record.nest == 0 && NamesEqual(record.name, name))
            return i;
    }
    return -1;
}

std::string DTypeTable::RecordableTypeName(int index) const
{
    const TypeRecord* record = GetType(index);
    if (record == nullptr)
        return {};
    const std::string name = TypeName(index);
    {
        DParser parser(name.c_str(), false);
        int found = -1;
        if (const_cast<DTypeTable*>(this)->ParseTypeInner(parser, &found, -1) == 0 && found == index &&
            parser.IsEmpty())
            return name;
    }
    // A member, or an alias that a newer one of its name hides: the layout it names can still be written.
    if (record->typeClass == Named)
        return index == record->index ? std::string() : RecordableTypeName(record->index);
    return {};
}

int DTypeTable::FindMember(int structIndex, const std::string& name) const
{
    const int resolved = ResolveNamed(structIndex);
    const TypeRecord* head = GetType(resolved);
    if (head == nullptr || head->typeClass != Struct)
        return GrError::NotAStructure;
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
        parser.Set(start);
        return found;
    }
    *member = found;
    return 0;
}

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
            const TypeRecord* resolved = GetResolvedType(i);
            if (resolved != nullptr && resolved->typeClass == Struct)
                continue;
        }
        names.push_back(record.name);
    }
    return names;
}

void DTypeTable::Rename(const std::string& name, TypeRecord& record) const
{
    record.name = name;
    if (m_symbolStyle == 0) {
        for (char& c : record.name)
            c = UpperAscii(c);
    }
}

int DTypeTable::Add(TypeRecord record)
{
    Rename(record.name, record);
    m_records.push_back(std::move(record));
    return Count() - 1;
}

int DTypeTable::MakeDerived(int typeClass, int base, int count, int size)
{
    // A bit field's base is a bit number, not a record.
    const int from = (typeClass == SignedBits || typeClass == UnsignedBits) ? 0 : base;
    for (int i = from < 0 ? 0 : from; i < Count(); ++i) {
        const TypeRecord& r = m_records[static_cast<size_t>(i)];
        if (r.typeClass == typeClass && r.nest == kNoLevel && r.index == base && r.size == size && r.count == count)
            return i;
    }
    TypeRecord record;
    record.typeClass = typeClass;
    record.nest = kNoLevel;
    record.name.clear();
    record.size = size;
    record.count = count;
    record.index = base;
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
    return MakeDerived(Array, element, count, count * record->size);
}

int DTypeTable::MakeBitField(int bitCount, int firstBit, int base)
{
    const TypeRecord* record = GetType(base);
    if (record == nullptr)
        return GrError::NoSuchDataType;
    const int size = record->size;
    // The bits must lie inside their container, an integer of 1 to 4 bytes.
    if (size < 1 || size > 4 || bitCount < 1 || bitCount > 32 || firstBit < 0 || firstBit + bitCount > size * 8)
        return GrError::IllegalValue;
    const bool isUnsigned = base == U08 || base == U16 || base == U32 || base == U24;
    return MakeDerived(isUnsigned ? UnsignedBits : SignedBits, firstBit, bitCount, size);
}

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
    record.nest = OpenStructureCount();
    record.name = name;
    record.offset = offset;
    record.size = size;
    record.index = Count();
    const int index = Add(std::move(record));
    m_openStructures.push_back(index);
    return index;
}

int DTypeTable::EndStruct(const std::string& name, int size)
{
    if (m_openStructures.empty())
        return GrError::NoSuchDataType;
    int index = m_openStructures.back();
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
            const int offset = record.offset;
            index = MergeDuplicate(index);
            index = AddNamed(name, offset, index);
            if (index < 0)
                return index;
        }
    }
    return MergeDuplicate(index);
}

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
    m_openEnum = 0;
    return NameClosedDefinition(index, name);
}

bool DTypeTable::BelongsToDefinition(int head, int index) const
{
    const TypeRecord& h = m_records[static_cast<size_t>(head)];
    const TypeRecord& r = m_records[static_cast<size_t>(index)];
    if (h.typeClass == Enum)
        return r.typeClass == EnumValue;
    return r.nest > h.nest && r.nest != kNoLevel;
}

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
            for (int newSide = index + 1; newSide < Count() && same; ++newSide) {
                // Derived records made while a structure was defined are not part of its layout.
                if (isStruct && m_records[static_cast<size_t>(newSide)].nest == kNoLevel)
                    continue;
                while (isStruct && oldSide < index && m_records[static_cast<size_t>(oldSide)].nest == kNoLevel)
                    ++oldSide;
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
        m_records.resize(static_cast<size_t>(index));
        return i;
    }
    return index;
}

int DTypeTable::ParseType(DParser& parser, int* type)
{
    return ParseTypeInner(parser, type, 0);
}

// depth < 0: look the expression up only, creating nothing (-120 when a derived type is missing).
int DTypeTable::ParseTypeInner(DParser& parser, int* type, int depth)
{
    const bool lookupOnly = depth < 0;
    if ((lookupOnly ? -depth : depth) > kMaxTypeNesting)
        return GrError::IllegalValue;
    parser.EatWhite();
    parser.GetChar('%');

    // Pointer marks: the size mark before the k-th '*' from the left sizes the k-th pointer counted
    // from the outside, as TypeName writes them.
    std::vector<int> pointerSizes;
    int pendingSize = m_dataInfo.pointerSize;
    for (;;) {
        const char c = parser.PeekChar();
        if (c == '*') {
            parser.Next();
            if (static_cast<int>(pointerSizes.size()) >= kMaxPointerLevels)
                return GrError::TooManyPointerLevels;
            pointerSizes.push_back(pendingSize);
            pendingSize = m_dataInfo.pointerSize;
        } else if (c == '<') {
            parser.Next();
            pendingSize = m_dataInfo.smallPointerSize;
        } else if (c == '>') {
            parser.Next();
            pendingSize = m_dataInfo.largePointerSize;
        } else {
            break;
        }
    }

    int base = -1;
    if (parser.PeekChar() == '(') {
        parser.Next();
        const char* start = parser.String();
        int level = 1;
        const char* p = start;
        for (; *p; ++p) {
            if (*p == '(')
                ++level;
            else if (*p == ')' && --level == 0)
                break;
        }
        if (*p != ')')
            return GrError::OperandMissing;
        const std::string inner(start, p);
        parser.Set(p + 1);
        DParser innerParser(inner.c_str(), parser.LeadingDigitRequired());
        if (int rc = ParseTypeInner(innerParser, &base, lookupOnly ? depth - 1 : depth + 1); rc < 0)
            return rc;
    } else {
        const std::string name = parser.GetToken(kTypeNameEnd);
        if (name.empty())
            return GrError::NoSuchDataType;
        parser.EatWhite();
        base = FindTopLevel(name);
        if (base < 0)
            return GrError::NoSuchDataType;
    }

    std::vector<int> dimensions;
    while (parser.PeekChar() == '[') {
        parser.Next();
        if (static_cast<int>(dimensions.size()) >= kMaxDimensions)
            return GrError::TooManyArrayDimensions;
        int count = 0;
        if (int rc = parser.GetInteger(&count, 10); rc < 0)
            return rc;
        if (count < 0)
            return GrError::IllegalValue;
        parser.EatWhite();
        if (!parser.GetChar(']'))
            return GrError::IllegalDigit;
        dimensions.push_back(count);
    }

    int bitCount = 0;
    int firstBit = 0;
    bool isBitField = false;
    if (parser.GetChar(':')) {
        isBitField = true;
        if (int rc = parser.GetInteger(&bitCount, 10); rc < 0)
            return rc;
        if (!parser.GetChar('@'))
            return GrError::OperandMissing;
        if (int rc = parser.GetInteger(&firstBit, 10); rc < 0)
            return rc;
    }

    // Build from the inside out: the innermost pointer first.
    int current = base;
    auto derive = [&](int typeClass, int derivedBase, int count, int size) -> int {
        if (!lookupOnly)
            return MakeDerived(typeClass, derivedBase, count, size);
        const int from = (typeClass == SignedBits || typeClass == UnsignedBits) ? 0 : derivedBase;
        for (int i = from < 0 ? 0 : from; i < Count(); ++i) {
            const TypeRecord& r = m_records[static_cast<size_t>(i)];
            if (r.typeClass == typeClass && r.nest == kNoLevel && r.index == derivedBase && r.size == size &&
                r.count == count)
                return i;
        }
        return GrError::NoSuchDataType;
    };
    for (auto size = pointerSizes.rbegin(); size != pointerSizes.rend(); ++size) {
        if (*size < 1 || *size > 4)
            return GrError::IllegalValue;
        current = derive(Pointer, current, 1, *size);
        if (current < 0)
            return current;
    }
    for (auto count = dimensions.rbegin(); count != dimensions.rend(); ++count) {
        const int elementSize = m_records[static_cast<size_t>(current)].size;
        if (elementSize > 0 && *count > INT_MAX / elementSize)
            return GrError::IllegalValue;
        current = derive(Array, current, *count, *count * elementSize);
        if (current < 0)
            return current;
    }
    if (isBitField) {
        const int size = m_records[static_cast<size_t>(current)].size;
        if (size < 1 || size > 4 || bitCount < 1 || bitCount > 32 || firstBit < 0 || firstBit + bitCount > size * 8)
            return GrError::IllegalValue;
        if (lookupOnly) {
            const bool isUnsigned = current == U08 || current == U16 || current == U32 || current == U24;
            current = derive(isUnsigned ? UnsignedBits : SignedBits, firstBit, bitCount, size);
        } else {
            current = MakeBitField(bitCount, firstBit, current);
        }
        if (current < 0)
            return current;
    }
    *type = current;
    return 0;
}

int DTypeTable::ScalarBytes(int type) const
{
    const TypeRecord* record = GetResolvedType(type);
    if (record == nullptr)
        return 0;
    switch (record->typeClass) {
    case Primitive: return FormatBytes(record->index);
    case Pointer: return FormatBytes(PointerFormat(record->size));
    case Enum:
    case SignedBits:
    case UnsignedBits: return record->size >= 1 && record->size <= 4 ? record->size : 0;
    default: return 0;
    }
}

namespace {

uint32_t ReadTargetInteger(const DDataInfo& info, const uint8_t* bytes, int size)
{
    uint32_t value = 0;
    switch (size) {
    case 1: value = bytes[0]; break;
    case 2: info.GetTargetU16(&value, bytes); break;
    case 3: info.GetTargetU24(&value, bytes); break;
    default: info.GetTargetU32(&value, bytes); break;
    }
    return value;
}

void WriteTargetInteger(const DDataInfo& info, uint8_t* bytes, int size, uint32_t value)
{
    switch (size) {
    case 1: bytes[0] = static_cast<uint8_t>(value); break;
    case 2: info.PutTargetU16(bytes, value); break;
    case 3: info.PutTargetU24(bytes, value); break;
    default: info.PutTargetU32(bytes, value); break;
    }
}

}  // namespace

std::string DTypeTable::ValueText(const uint8_t* bytes, int available, int type) const
{
    const int resolved = ResolveNamed(type);
    const TypeRecord* record = GetType(resolved);
    if (record == nullptr)
        return GrLoadString(2033);
    const int needed = ScalarBytes(resolved);
    const bool isScalarClass = record->typeClass == Primitive || record->typeClass == Pointer ||
                               record->typeClass == Enum || record->typeClass == SignedBits ||
                               record->typeClass == UnsignedBits;
    // A scalar of no known width, or one that does not lie inside the bytes at hand, is not read.
    if (isScalarClass && (needed == 0 || bytes == nullptr || needed > available))
        return "??";
    const bool radix10 = m_dataInfo.Radix() == 10;

    int code = -1;
    switch (record->typeClass) {
    case Enum: {
        const int32_t value = SignExtend(ReadTargetInteger(m_dataInfo, bytes, record->size), record->size * 8);
        for (int i = resolved + 1; i < Count() && m_records[static_cast<size_t>(i)].typeClass == EnumValue; ++i) {
            if (m_records[static_cast<size_t>(i)].offset == value)
                return m_records[static_cast<size_t>(i)].name;
        }
        return GrFormat(GrLoadString(2034), {value});
    }
    case Pointer:
        code = PointerFormat(record->size);
        break;
    case Primitive:
        code = record->index;
        break;
    case SignedBits:
    case UnsignedBits: {
        const uint32_t container = ReadTargetInteger(m_dataInfo, bytes, record->size);
        const uint32_t mask = BitFieldMask(record->count, record->index);
        return m_dataInfo.UnsignedIntString(mask == 0 ? 0 : (container & mask) >> record->index);
    }
    default:
        return GrFormat(GrLoadString(2035), {record->name});
    }

    switch (code) {
    case X08: return HexText(bytes[0], 2, radix10);
    case S08: return m_dataInfo.SignedIntString(SignExtend(bytes[0], 8));
    case U08: return m_dataInfo.UnsignedIntString(bytes[0]);
    case B08: {
        std::string bits;
        for (int bit = 7; bit >= 0; --bit)
            bits += (bytes[0] >> bit) & 1 ? '1' : '0';
        return bits;
    }
    case ASCII: {
        const unsigned char c = bytes[0];
        if (c == '\t')
            return "'\\t'";
        if (c == '\n')
            return "'\\n'";
        if (c == '\r')
            return "'\\r'";
        if (GrIsPrintable(c) && c != '\\')
            return std::string("'") + static_cast<char>(c) + "'";
        return GrFormat("'\\x%02X'", {static_cast<unsigned>(c)});
    }
    case X16: return HexText(ReadTargetInteger(m_dataInfo, bytes, 2), 4, radix10);
    case S16: return m_dataInfo.SignedIntString(SignExtend(ReadTargetInteger(m_dataInfo, bytes, 2), 16));
    case U16: return m_dataInfo.UnsignedIntString(ReadTargetInteger(m_dataInfo, bytes, 2));
    case X32: return HexText(ReadTargetInteger(m_dataInfo, bytes, 4), 8, radix10);
    case S32: return m_dataInfo.SignedIntString(SignExtend(ReadTargetInteger(m_dataInfo, bytes, 4), 32));
    case U32: return m_dataInfo.UnsignedIntString(ReadTargetInteger(m_dataInfo, bytes, 4));
    case Float: return FloatText(ReadTargetInteger(m_dataInfo, bytes, 4));
    case X24: return HexText(ReadTargetInteger(m_dataInfo, bytes, 3), 6, radix10);
    case S24: return m_dataInfo.SignedIntString(SignExtend(ReadTargetInteger(m_dataInfo, bytes, 3), 24));
    case U24: return m_dataInfo.UnsignedIntString(ReadTargetInteger(m_dataInfo, bytes, 3));
    default: return "??";
    }
}

int DTypeTable::ParseValue(DParser& parser, uint8_t* bytes, int available, int type) const
{
    const int resolved = ResolveNamed(type);
    const TypeRecord* record = GetType(resolved);
    if (record == nullptr)
        return GrError::NoSuchDataType;
    const int needed = ScalarBytes(resolved);
    if (needed == 0)
        return GrError::NoSuchDataType;
    if (bytes == nullptr || needed > available)
        return GrError::IllegalValue;  // never written outside the bytes at hand
    const int entryRadix = m_dataInfo.Radix();

    int code = -1;
    switch (record->typeClass) {
    case Primitive:
        code = record->index;
        break;
    case Enum: {
        const char* start = parser.String();
        const std::string token = parser.GetToken(kTypeNameEnd);
        parser.EatWhite();
        if (!token.empty()) {
            for (int i = resolved + 1; i < Count() && m_records[static_cast<size_t>(i)].typeClass == EnumValue; ++i) {
                if (NamesEqual(m_records[static_cast<size_t>(i)].name, token)) {
                    WriteTargetInteger(m_dataInfo, bytes, record->size,
                                       static_cast<uint32_t>(m_records[static_cast<size_t>(i)].offset));
                    return 0;
                }
            }
        }
        parser.Set(start);
        code = record->size == 1 ? S08 : record->size == 2 ? S16 : record->size == 3 ? S24 : S32;
        break;
    }
    case Pointer:
        code = PointerFormat(record->size);
        break;
    case SignedBits:
    case UnsignedBits: {
        unsigned number = 0;
        if (int rc = parser.GetExpr(&number, entryRadix); rc < 0)
            return rc;
        const uint32_t mask = BitFieldMask(record->count, record->index);
        uint32_t container = ReadTargetInteger(m_dataInfo, bytes, record->size);
        container = (container & ~mask) | ((static_cast<uint32_t>(number) << record->index) & mask);
        WriteTargetInteger(m_dataInfo, bytes, record->size, container);
        return 0;
    }
    default:
        return GrError::NoSuchDataType;
    }

    unsigned number = 0;
    switch (code) {
    case X08:
    case S08:
    case U08:
    case B08: {
        const int radix = code == X08 ? 16 : code == B08 ? 2 : entryRadix;
        if (int rc = parser.GetExpr(&number, radix); rc < 0)
            return rc;
        bytes[0] = static_cast<uint8_t>(number);
        return 0;
    }
    case ASCII: {
        parser.GetChar('\'');
        if (parser.IsEmpty()) {
            bytes[0] = 0;
            return 0;
        }
        char c = parser.GetChar();
        uint8_t value = static_cast<uint8_t>(c);
        if (c == '\\') {
            const char escape = parser.GetChar();
            if (escape == 'n') {
                value = '\n';
            } else if (escape == 'r') {
                value = '\r';
            } else if (escape == 't') {
                value = '\t';
            } else if (escape == 'x') {
                if (int rc = parser.GetUINT(&number, 16); rc < 0)
                    return rc;
                value = static_cast<uint8_t>(number);
            } else {
                return GrError::IllegalValue;
            }
        }
        parser.GetChar('\'');
        bytes[0] = value;
        return 0;
    }
    case X16:
    case S16:
    case U16:
        if (int rc = parser.GetExpr(&number, code == X16 ? 16 : entryRadix); rc < 0)
            return rc;
        m_dataInfo.PutTargetU16(bytes, number);
        return 0;
    case X32:
    case S32:
    case U32: {
        AddressMaskWidener widen(0xFFFFFFFFu);
        if (int rc = parser.GetExpr(&number, code == X32 ? 16 : entryRadix); rc < 0)
            return rc;
        m_dataInfo.PutTargetU32(bytes, number);
        return 0;
    }
    case X24:
    case S24:
    case U24: {
        AddressMaskWidener widen(0xFFFFFFu);
        if (int rc = parser.GetExpr(&number, code == X24 ? 16 : entryRadix); rc < 0)
            return rc;
        m_dataInfo.PutTargetU24(bytes, number);
        return 0;
    }
    case Float: {
        uint32_t bits = 0;
        if (int rc = ParseFloatText(parser, bits); rc < 0)
            return rc;
        m_dataInfo.PutTargetU32(bytes, bits);
        return 0;
    }
    default:
        return GrError::NoSuchDataType;
    }
}

void DTypeTable::List(GrTextLines& text) const
{
    text.NewLine(-1);
    text.Append("     class     nest offset size nItems index name");
    for (int i = 0; i < Count(); ++i) {
        const TypeRecord& r = m_records[static_cast<size_t>(i)];
        const char* className =
            r.typeClass >= 0 && r.typeClass < static_cast<int>(std::size(kClassNames)) ? kClassNames[r.typeClass] : "?";
        text.NewLine(-1);
        text.Append(GrFormat("%2i) %10s %3i %6x %4u. %6u. %5u. %s",
                             {i, className, r.nest, static_cast<unsigned>(r.offset), static_cast<unsigned>(r.size),
                              static_cast<unsigned>(r.count), static_cast<unsigned>(r.index), r.name}));
    }
}

int DefineIntegerType(DTypeTable& types, const char* name, int byteCount)
{
    const int base = byteCount == 1 ? DTypeTable::S08 : byteCount == 2 ? DTypeTable::S16
                     : byteCount == 4 ? DTypeTable::S32 : -1;
    if (base < 0)
        return GrError::IllegalValue;
    const int rc = types.AddNamed(name, 0, base);
    return rc < 0 ? rc : 0;
}
