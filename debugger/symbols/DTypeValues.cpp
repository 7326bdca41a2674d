/*
 * Turns the raw bytes of a target value into display text and typed text back into bytes, guided
 * by the records of the type table. Both directions first follow aliases to the underlying record
 * and ask ScalarBytes for the width, so nothing is read or written before that width has been
 * checked against the bytes available. The record's class then either settles the matter directly
 * (enumerations by name, bit fields) or is reduced to a format code, which a second switch
 * handles. Multi-byte values pass through the table's data conventions, so byte order and radix
 * follow the settings in force at the call. When parsing, bytes are stored only after the input
 * was accepted; an error leaves them unchanged, although the parser may have moved.
 */
#include "debugger/symbols/DTypeValues.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "debugger/core/DDataInfo.h"
#include "debugger/core/DParser.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"

namespace {

// Bytes of each format code.
constexpr int kFormatBytes[] = {1, 1, 1, 1, 1, 2, 2, 2, 4, 4, 4, 4, 3, 3, 3};

int FormatBytes(int code)
{
    return code >= 0 && code < static_cast<int>(std::size(kFormatBytes)) ? kFormatBytes[code] : 0;
}

// Pointers show like the hexadecimal primitive of their size.
int PointerFormat(int size)
{
    // Sizes other than 1, 3 and 4 are treated as two bytes. ScalarBytes goes through this same
    // choice, so the width that is checked matches the width that is read or written.
    switch (size) {
    case 1: return DTypeTable::X08;
    case 3: return DTypeTable::X24;
    case 4: return DTypeTable::X32;
    default: return DTypeTable::X16;
    }
}


// Digits other than 2, 4 and 6 give the eight-digit form. Callers ask for the prefix when the
// radix is 10, where bare hexadecimal digits such as 10 could be taken for a decimal number.
std::string HexText(uint32_t value, int digits, bool prefix)
{
    std::string text = GrFormat(digits == 2 ? "%02X" : digits == 4 ? "%04X" : digits == 6 ? "%06X" : "%08X",
                                {value});
    return prefix ? "0x" + text : text;
}

// Bits above the given width are dropped first, then the sign bit is flipped and subtracted. With
// 8 bits, 0xF0 becomes 0x70, and 0x70 - 0x80 is -16; 0x70 becomes 0xF0, and 0xF0 - 0x80 is 112
// again. The width must be at least 1, as the shift count is bits - 1.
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
    // Both masks are saved by the initializers, before the body replaces the address mask; the
    // page mask is passed back as it was because the two can only be set together here.
    explicit AddressMaskWidener(uint32_t mask) : m_page(MappedAddress::PageMask()), m_address(MappedAddress::Mask())
    {
        MappedAddress::SetAddressMasks(m_page, mask);
    }
    ~AddressMaskWidener() { MappedAddress::SetAddressMasks(m_page, m_address); }
    // A copy would restore the masks a second time when it is destroyed, possibly undoing a change
    // made in between.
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
    // The comparisons are false for a NaN and for infinities, which therefore take the scientific
    // branch, where to_chars writes them as words.
    const bool fixed = magnitude == 0 || (magnitude >= 0.0001 && magnitude < 1000000);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, number,
                                      fixed ? std::chars_format::fixed : std::chars_format::scientific, 6);
    // to_chars adds no terminating zero, so the string's end comes from the returned pointer.
    return std::string(text, result.ptr);
}

// Reads a C floating-point number at the parser, as "%f" would, without the locale; -27 when none.
int ParseFloatText(DParser& parser, uint32_t& bits)
{
    // from_chars does not skip leading blanks itself.
    parser.EatWhite();
    const char* start = parser.String();
    const char* end = start + std::strlen(start);
    const char* from = start;
    // from_chars takes a minus sign but no plus sign.
    if (*from == '+' && from[1] != '-')
        ++from;
    float value = 0;
    const auto result = std::from_chars(from, end, value, std::chars_format::general);
    // A number out of float range, such as 1e50, is refused like text that is no number. In both
    // cases the parser stays at the start of the number, because it is advanced only on success.
    if (result.ec != std::errc() || result.ptr == from)
        return GrError::IllegalValue;
    std::memcpy(&bits, &value, sizeof bits);
    parser.Set(result.ptr);
    return 0;
}


}  // namespace

int DTypeValues::ScalarBytes(int type) const
{
    const TypeRecord* record = m_table.GetResolvedType(type);
    if (record == nullptr)
        return 0;
    switch (record->typeClass) {
    case DTypeTable::Primitive: return FormatBytes(record->index);
    // Takes the width of the display format, not the record's own size: a pointer recorded with
    // size 5 counts as 2 bytes.
    case DTypeTable::Pointer: return FormatBytes(PointerFormat(record->size));
    case DTypeTable::Enum:
    case DTypeTable::SignedBits:
    // Sizes outside 1 to 4 count as no scalar, which keeps them away from the integer helpers,
    // whose default branch handles four bytes.
    case DTypeTable::UnsignedBits: return record->size >= 1 && record->size <= 4 ? record->size : 0;
    default: return 0;
    }
}

namespace {

// The size must already have passed ScalarBytes: anything other than 1, 2 or 3 reads four bytes.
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

std::string DTypeValues::ValueText(const uint8_t* bytes, int available, int type) const
{
    // The resolved index is kept, not just the record, because an enumeration's value records are
    // found by counting on from its head.
    const int resolved = m_table.ResolveNamed(type);
    const TypeRecord* record = m_table.GetType(resolved);
    if (record == nullptr)
        return GrLoadString(2033);
    const int needed = ScalarBytes(resolved);
    // Structures and arrays are left out of the width test, since their text needs no bytes; they
    // reach the default branch below even when bytes is null.
    const bool isScalarClass = record->typeClass == DTypeTable::Primitive || record->typeClass == DTypeTable::Pointer ||
                               record->typeClass == DTypeTable::Enum || record->typeClass == DTypeTable::SignedBits ||
                               record->typeClass == DTypeTable::UnsignedBits;
    // A scalar of no known width, or one that does not lie inside the bytes at hand, is not read.
    if (isScalarClass && (needed == 0 || bytes == nullptr || needed > available))
        return "??";
    const bool radix10 = m_table.DataInfo().Radix() == 10;

    int code = -1;
    switch (record->typeClass) {
    case DTypeTable::Enum: {
        // Value records hold signed integers, so the stored bytes are sign-extended before
        // comparing: in a one-byte enumeration, 0xFF matches the value -1. If several names share
        // a value, the first one defined is shown.
        const int32_t value = SignExtend(ReadTargetInteger(m_table.DataInfo(), bytes, record->size), record->size * 8);
        for (int i = resolved + 1; i < m_table.Count() && (*m_table.GetType(i)).typeClass == DTypeTable::EnumValue; ++i) {
            if ((*m_table.GetType(i)).offset == value)
                return (*m_table.GetType(i)).name;
        }
        // No value record matches, so the number itself goes into the text.
        return GrFormat(GrLoadString(2034), {value});
    }
    case DTypeTable::Pointer:
        code = PointerFormat(record->size);
        break;
    case DTypeTable::Primitive:
        code = record->index;
        break;
    case DTypeTable::SignedBits:
    case DTypeTable::UnsignedBits: {
        const uint32_t container = ReadTargetInteger(m_table.DataInfo(), bytes, record->size);
        const uint32_t mask = BitFieldMask(record->count, record->index);
        // For 3 bits from bit 4 the mask is 0x70: a container of 0xA5 gives 0x20, shown as 2. A
        // zero mask skips the shift, whose count could otherwise be out of range.
        return m_table.DataInfo().UnsignedIntString(mask == 0 ? 0 : (container & mask) >> record->index);
    }
    default:
        return GrFormat(GrLoadString(2035), {record->name});
    }

    switch (code) {
    case DTypeTable::X08: return HexText(bytes[0], 2, radix10);
    case DTypeTable::S08: return m_table.DataInfo().SignedIntString(SignExtend(bytes[0], 8));
    case DTypeTable::U08: return m_table.DataInfo().UnsignedIntString(bytes[0]);
    case DTypeTable::B08: {
        std::string bits;
        // Most significant bit first, so 0xA5 becomes 10100101.
        for (int bit = 7; bit >= 0; --bit)
            bits += (bytes[0] >> bit) & 1 ? '1' : '0';
        return bits;
    }
    case DTypeTable::ASCII: {
        const unsigned char c = bytes[0];
        if (c == '\t')
            return "'\\t'";
        if (c == '\n')
            return "'\\n'";
        if (c == '\r')
            return "'\\r'";
        if (GrIsPrintable(c) && c != '\\')
            return std::string("'") + static_cast<char>(c) + "'";
        // A backslash is written in this form too, as '\x5C', because ParseValue takes a bare
        // backslash as the start of an escape.
        return GrFormat("'\\x%02X'", {static_cast<unsigned>(c)});
    }
    case DTypeTable::X16: return HexText(ReadTargetInteger(m_table.DataInfo(), bytes, 2), 4, radix10);
    case DTypeTable::S16: return m_table.DataInfo().SignedIntString(SignExtend(ReadTargetInteger(m_table.DataInfo(), bytes, 2), 16));
    case DTypeTable::U16: return m_table.DataInfo().UnsignedIntString(ReadTargetInteger(m_table.DataInfo(), bytes, 2));
    case DTypeTable::X32: return HexText(ReadTargetInteger(m_table.DataInfo(), bytes, 4), 8, radix10);
    case DTypeTable::S32: return m_table.DataInfo().SignedIntString(SignExtend(ReadTargetInteger(m_table.DataInfo(), bytes, 4), 32));
    case DTypeTable::U32: return m_table.DataInfo().UnsignedIntString(ReadTargetInteger(m_table.DataInfo(), bytes, 4));
    case DTypeTable::Float: return FloatText(ReadTargetInteger(m_table.DataInfo(), bytes, 4));
    case DTypeTable::X24: return HexText(ReadTargetInteger(m_table.DataInfo(), bytes, 3), 6, radix10);
    case DTypeTable::S24: return m_table.DataInfo().SignedIntString(SignExtend(ReadTargetInteger(m_table.DataInfo(), bytes, 3), 24));
    case DTypeTable::U24: return m_table.DataInfo().UnsignedIntString(ReadTargetInteger(m_table.DataInfo(), bytes, 3));
    default: return "??";
    }
}

int DTypeValues::ParseValue(DParser& parser, uint8_t* bytes, int available, int type) const
{
    const int resolved = m_table.ResolveNamed(type);
    const TypeRecord* record = m_table.GetType(resolved);
    if (record == nullptr)
        return GrError::NoSuchDataType;
    const int needed = ScalarBytes(resolved);
    if (needed == 0)
        return GrError::NoSuchDataType;
    // Tested before the parser is touched, so a refusal for lack of room consumes no input.
    if (bytes == nullptr || needed > available)
        return GrError::IllegalValue;  // never written outside the bytes at hand
    const int entryRadix = m_table.DataInfo().Radix();

    int code = -1;
    switch (record->typeClass) {
    case DTypeTable::Primitive:
        code = record->index;
        break;
    case DTypeTable::Enum: {
        // The position is remembered because a token that names no value must be read again as an
        // expression. Names are tried first, so a value's name wins over anything else of that
        // spelling.
        const char* start = parser.String();
        const std::string token = parser.GetToken(DTypeTable::kTypeNameEnd);
        parser.EatWhite();
        if (!token.empty()) {
            for (int i = resolved + 1; i < m_table.Count() && (*m_table.GetType(i)).typeClass == DTypeTable::EnumValue; ++i) {
                if (m_table.NamesEqual((*m_table.GetType(i)).name, token)) {
                    WriteTargetInteger(m_table.DataInfo(), bytes, record->size,
                                       static_cast<uint32_t>((*m_table.GetType(i)).offset));
                    return 0;
                }
            }
        }
        parser.Set(start);
        // The signed codes are chosen by width and make the number read in the entry radix;
        // ScalarBytes has already limited the size to 1 to 4.
        code = record->size == 1 ? DTypeTable::S08 : record->size == 2 ? DTypeTable::S16 : record->size == 3 ? DTypeTable::S24 : DTypeTable::S32;
        break;
    }
    case DTypeTable::Pointer:
        code = PointerFormat(record->size);
        break;
    case DTypeTable::SignedBits:
    case DTypeTable::UnsignedBits: {
        unsigned number = 0;
        if (int rc = parser.GetExpr(&number, entryRadix); rc < 0)
            return rc;
        const uint32_t mask = BitFieldMask(record->count, record->index);
        uint32_t container = ReadTargetInteger(m_table.DataInfo(), bytes, record->size);
        // Replaces the field's own bits and keeps its neighbours; excess bits of the number are
        // cut off. With 3 bits from bit 4, storing 9 into 0xA5 keeps 0x85, adds 0x10 and gives
        // 0x95.
        container = (container & ~mask) | ((static_cast<uint32_t>(number) << record->index) & mask);
        WriteTargetInteger(m_table.DataInfo(), bytes, record->size, container);
        return 0;
    }
    default:
        return GrError::NoSuchDataType;
    }

    unsigned number = 0;
    switch (code) {
    case DTypeTable::X08:
    case DTypeTable::S08:
    case DTypeTable::U08:
    case DTypeTable::B08: {
        // Hexadecimal and binary types keep their own radix whatever the entry radix is.
        const int radix = code == DTypeTable::X08 ? 16 : code == DTypeTable::B08 ? 2 : entryRadix;
        if (int rc = parser.GetExpr(&number, radix); rc < 0)
            return rc;
        // Only the low byte is kept: 300 is stored as 44.
        bytes[0] = static_cast<uint8_t>(number);
        return 0;
    }
    case DTypeTable::ASCII: {
        // The results of both quote reads are ignored, so the quotes are optional. Input that ends
        // here stores a zero byte.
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
    case DTypeTable::X16:
    case DTypeTable::S16:
    case DTypeTable::U16:
        if (int rc = parser.GetExpr(&number, code == DTypeTable::X16 ? 16 : entryRadix); rc < 0)
            return rc;
        m_table.DataInfo().PutTargetU16(bytes, number);
        return 0;
    case DTypeTable::X32:
    case DTypeTable::S32:
    case DTypeTable::U32: {
        // Must stand before the expression is evaluated, and lasts until the block is left, by
        // either return.
        AddressMaskWidener widen(0xFFFFFFFFu);
        if (int rc = parser.GetExpr(&number, code == DTypeTable::X32 ? 16 : entryRadix); rc < 0)
            return rc;
        m_table.DataInfo().PutTargetU32(bytes, number);
        return 0;
    }
    case DTypeTable::X24:
    case DTypeTable::S24:
    case DTypeTable::U24: {
        AddressMaskWidener widen(0xFFFFFFu);
        if (int rc = parser.GetExpr(&number, code == DTypeTable::X24 ? 16 : entryRadix); rc < 0)
            return rc;
        m_table.DataInfo().PutTargetU24(bytes, number);
        return 0;
    }
    case DTypeTable::Float: {
        uint32_t bits = 0;
        if (int rc = ParseFloatText(parser, bits); rc < 0)
            return rc;
        // The float's bit pattern, not its numeric value, is stored as a 32-bit integer, so it
        // gets the target's byte order.
        m_table.DataInfo().PutTargetU32(bytes, bits);
        return 0;
    }
    default:
        return GrError::NoSuchDataType;
    }
}
