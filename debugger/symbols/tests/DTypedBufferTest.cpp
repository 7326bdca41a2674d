/*
 * Checks how target bytes become text and text becomes bytes, first for single values, then for a
 * buffer with a cursor over the elements of an array or structure. The value tests hand byte
 * vectors to ValueText and ParseValue of the table; the buffer tests set a type, fill the buffer,
 * step through it and edit the current element. Byte order and radix live in the fixture's m_info,
 * and a change there affects the conversions that follow. A buffer needs SetType first, which
 * fixes its size and puts the cursor on the first element.
 */
#include "debugger/symbols/DTypedBuffer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "debugger/core/DDataInfo.h"
#include "debugger/core/DParser.h"
#include "debugger/core/DTargetMemory.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"

namespace {

// 64 KB of target memory; pages play no part.
class FlatMemory : public DTargetMemory {
public:
    // Addresses wrap at the end of the memory: two bytes read from 0xFFFF come from 0xFFFF and 0.
    // The result is 0 in every case, so errors of the target are not simulated.
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i)
            destination[i] = m_bytes[(address.Address() + static_cast<uint32_t>(i)) % m_bytes.size()];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_bytes[(address.Address() + static_cast<uint32_t>(i)) % m_bytes.size()] = source[i];
        return 0;
    }

private:
    // The parentheses ask for 65536 zero bytes; in braces the number would be taken as an element
    // of the vector.
    std::vector<uint8_t> m_bytes = std::vector<uint8_t>(65536);
};

class TypedValueTest : public ::testing::Test {
protected:
    // The value's bytes in the target's byte order.
    std::vector<uint8_t> TargetBytes(uint32_t value, int size)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        switch (size) {
        case 1: bytes[0] = static_cast<uint8_t>(value); break;
        case 2: m_info.PutTargetU16(bytes.data(), value); break;
        case 3: m_info.PutTargetU24(bytes.data(), value); break;
        default: m_info.PutTargetU32(bytes.data(), value); break;
        }
        return bytes;
    }
    // Parses a value, not a type. The length of bytes is passed on as the room available, so the
    // caller sizes the vector to the type beforehand.
    int Parse(const char* text, std::vector<uint8_t>& bytes, int type)
    {
        DParser parser(text, false);
        return m_types.ParseValue(parser, bytes.data(), static_cast<int>(bytes.size()), type);
    }
    int ParseType(const char* text)
    {
        DParser parser(text, false);
        int type = -1;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns an int. After a failure the caller still gets a type, -1 if the
        // parser stored nothing.
        EXPECT_EQ(m_types.ParseType(parser, &type), 0) << text;
        return type;
    }

    DDataInfo m_info{false, "SP", false};
    DTypeTable m_types{m_info};
};

// The value is the raw bit pattern, not the number it means; radix16 and radix10 are the texts
// expected for it in each radix.
struct FormatCase {
    const char* name;
    int type;
    uint32_t value;
    const char* radix16;
    const char* radix10;
};
// 0xFF as S08 is -1, shown as "-0x1" or, with the point that marks a decimal number, as "-1.". X
// types have no prefix in radix 16 and get one in radix 10, so the text stays readable in the
// radix it was written in. Characters, binary values and floats look the same in both. The
// backslash is written as \x5C, which keeps it apart from the start of an escape.
const FormatCase kFormatCases[] = {
    {"X08", DTypeTable::X08, 0xAB, "AB", "0xAB"},
    {"S08 negative", DTypeTable::S08, 0xFF, "-0x1", "-1."},
    {"U08", DTypeTable::U08, 0xFF, "0xFF", "255."},
    {"B08", DTypeTable::B08, 0xA5, "10100101", "10100101"},
    {"ASCII letter", DTypeTable::ASCII, 0x41, "'A'", "'A'"},
    {"ASCII backslash", DTypeTable::ASCII, 0x5C, "'\\x5C'", "'\\x5C'"},
    {"ASCII bell", DTypeTable::ASCII, 0x07, "'\\x07'", "'\\x07'"},
    {"ASCII line feed", DTypeTable::ASCII, 0x0A, "'\\n'", "'\\n'"},
    {"X16", DTypeTable::X16, 0x1234, "1234", "0x1234"},
    {"S16 negative", DTypeTable::S16, 0xFFFE, "-0x2", "-2."},
    {"U16", DTypeTable::U16, 0x1234, "0x1234", "4660."},
    {"X32", DTypeTable::X32, 0x12345678, "12345678", "0x12345678"},
    {"S32 negative", DTypeTable::S32, 0xFFFFFFFF, "-0x1", "-1."},
    {"U32 top bit", DTypeTable::U32, 0x80000000, "0x80000000", "2147483648."},
    {"float 1.5", DTypeTable::Float, 0x3FC00000, "1.500000", "1.500000"},
    {"float 1e7", DTypeTable::Float, 0x4B189680, "1.000000e+07", "1.000000e+07"},
    {"float tiny", DTypeTable::Float, 0x38D1B717, "1.000000e-04", "1.000000e-04"},
    {"float zero", DTypeTable::Float, 0, "0.000000", "0.000000"},
    {"float negative", DTypeTable::Float, 0xC0200000, "-2.500000", "-2.500000"},
    {"X24", DTypeTable::X24, 0x123456, "123456", "0x123456"},
    {"S24 negative", DTypeTable::S24, 0xFFFFFE, "-0x2", "-2."},
    {"U24", DTypeTable::U24, 0x800000, "0x800000", "8388608."},
    {"int alias", DTypeTable::Int, 0xFFFF, "-0x1", "-1."},
};

TEST_F(TypedValueTest, EveryFormatInBothRadixesAndByteOrders)
{
    for (const bool msbFirst : {false, true}) {
        m_info.SetMsbFirst(msbFirst);
        for (const int radix : {16, 10}) {
            ASSERT_EQ(m_info.SetRadix(radix), 0);
            for (const FormatCase& c : kFormatCases) {
                SCOPED_TRACE(std::string(c.name) + (msbFirst ? ", MSB first" : ", LSB first") + ", radix " +
                             std::to_string(radix));
                // The size comes from the resolved type, so the alias "int" gets the two bytes of
                // the type behind it.
                const int size = m_types.GetResolvedType(c.type)->size;
                std::vector<uint8_t> bytes = TargetBytes(c.value, size);
                const std::string text = m_types.ValueText(bytes.data(), size, c.type);
                EXPECT_EQ(text, radix == 16 ? c.radix16 : c.radix10);
                // What is shown reads back to the same bytes.
                std::vector<uint8_t> parsed(bytes.size(), 0x5A);
                ASSERT_EQ(Parse(text.c_str(), parsed, c.type), 0) << text;
                EXPECT_EQ(parsed, bytes);
            }
        }
    }
}

TEST_F(TypedValueTest, ByteOrderOfTheTarget)
{
    // Fixed bytes pin down the order itself. A round trip alone would also succeed if writing and
    // reading had the same two orders swapped.
    const uint8_t bytes[] = {0x12, 0x34};
    m_info.SetMsbFirst(true);
    EXPECT_EQ(m_types.ValueText(bytes, 2, DTypeTable::X16), "1234");
    m_info.SetMsbFirst(false);
    EXPECT_EQ(m_types.ValueText(bytes, 2, DTypeTable::X16), "3412");
}

TEST_F(TypedValueTest, ParsedValues)
{
    struct Case {
        const char* name;
        int type;
        const char* text;
        int result;
        uint32_t value;
    };
    // Where an error is expected, the value repeats the filler 0x5A in each byte: a refused text
    // must leave the destination unchanged. Numbers without a mark are read as hexadecimal, so
    // "123456" is 0x123456, but as binary for B08, where "101" is 5.
    const Case cases[] = {
        {"X32 of eight F digits", DTypeTable::X32, "FFFFFFFF", 0, 0xFFFFFFFF},
        {"U24 beyond 16 bits", DTypeTable::U24, "123456", 0, 0x123456},
        {"S16 negative", DTypeTable::S16, "-2", 0, 0xFFFE},
        {"B08 in binary", DTypeTable::B08, "101", 0, 5},
        {"ASCII escape x", DTypeTable::ASCII, "'\\x41'", 0, 0x41},
        {"ASCII escape t", DTypeTable::ASCII, "\\t", 0, 9},
        {"ASCII at the end", DTypeTable::ASCII, "", 0, 0},
        {"ASCII unknown escape", DTypeTable::ASCII, "'\\q'", GrError::IllegalValue, 0x5A},
        {"float with exponent", DTypeTable::Float, "-2.5e0", 0, 0xC0200000},
        {"float with plus sign", DTypeTable::Float, "+1.5", 0, 0x3FC00000},
        {"no float", DTypeTable::Float, "abc", GrError::IllegalValue, 0x5A5A5A5A},
        {"structure", DTypeTable::Void, "1", 0, 1},
        {"unknown type", 9999, "1", GrError::NoSuchDataType, 0x5A},
    };
    // The address mask is static, so it outlasts each case. Parsing a value, even one as wide as
    // FFFFFFFF, must not alter it.
    const uint32_t maskBefore = MappedAddress::Mask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeRecord* record = m_types.GetResolvedType(c.type);
        // The unknown type has no record to take a size from; one byte is enough to see that
        // nothing was written.
        const int size = record ? record->size : 1;
        std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x5A);
        EXPECT_EQ(Parse(c.text, bytes, c.type), c.result);
        EXPECT_EQ(bytes, TargetBytes(c.value, size));
        EXPECT_EQ(MappedAddress::Mask(), maskBefore);
    }
}

// A numpunct that writes a decimal comma, for a locale like de_DE where none is installed.
class CommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

TEST_F(TypedValueTest, FloatsIgnoreTheLocale)
{
    // The locale takes ownership of the facet and deletes it with the last locale that uses it. A
    // locale made from a facet has no name to hand to the C library, which is why setlocale is
    // called separately below.
    const std::locale oldGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // when installed; the C++ global locale is set either way
    const uint32_t bits = 0x3FC00000;
    std::vector<uint8_t> bytes = TargetBytes(bits, 4);
    EXPECT_EQ(m_types.ValueText(bytes.data(), 4, DTypeTable::Float), "1.500000");
    std::vector<uint8_t> parsed(4, 0);
    EXPECT_EQ(Parse("1.5", parsed, DTypeTable::Float), 0);
    EXPECT_EQ(parsed, bytes);
    // Both locales belong to the whole process and would affect the tests that follow. The checks
    // above are EXPECT, not ASSERT, so a failure still reaches these two lines.
    std::setlocale(LC_ALL, oldC.c_str());
    std::locale::global(oldGlobal);
}

TEST_F(TypedValueTest, BitFieldsAndEnumerations)
{
    const int bits = ParseType("U08:3@4");
    std::vector<uint8_t> byte = {0xF0};
    // The field covers bits 4 to 6: 0xF0 shifted right by 4 is 0xF, and its lowest three bits are
    // 7. Bit 7 is set as well but does not count.
    EXPECT_EQ(m_types.ValueText(byte.data(), 1, bits), "0x7");
    byte = {0xFF};
    ASSERT_EQ(Parse("2", byte, bits), 0);
    // Only the field changes: 0xFF without bits 4 to 6 is 0x8F, and 2 shifted left by 4 adds 0x20.
    EXPECT_EQ(byte[0], 0xAF);

    m_types.BeginEnum("colour", 0, DTypeTable::S16);
    m_types.AddEnumValue("red", 1);
    m_types.AddEnumValue("green", 2);
    const int colour = m_types.EndEnum("");
    std::vector<uint8_t> value(2, 0);
    ASSERT_EQ(Parse("green", value, colour), 0);
    EXPECT_EQ(m_types.ValueText(value.data(), 2, colour), "green");
    // A number is accepted as well as a name, and is shown by its name afterwards.
    ASSERT_EQ(Parse("1", value, colour), 0);
    EXPECT_EQ(m_types.ValueText(value.data(), 2, colour), "red");
    EXPECT_EQ(Parse("blue", value, colour), GrError::NoSuchSymbol);

    // An enumeration or bit field of no integer width reads nothing.
    m_types.BeginEnum("huge", 0, ParseType("U32[2]"));
    const int huge = m_types.EndEnum("");
    std::vector<uint8_t> eight(8, 0);
    EXPECT_EQ(m_types.ValueText(eight.data(), 8, huge), "??");
    EXPECT_EQ(Parse("1", eight, huge), GrError::NoSuchDataType);

    // An enumeration of three bytes reads three bytes, no more.
    m_types.BeginEnum("wide", 0, DTypeTable::U24);
    m_types.AddEnumValue("far", -1);
    const int wide = m_types.EndEnum("");
    std::vector<uint8_t> three = {0xFF, 0xFF, 0xFF};
    // Three bytes of 0xFF match the value -1 only when they are sign-extended from 24 bits.
    EXPECT_EQ(m_types.ValueText(three.data(), 3, wide), "far");
}

class TypedBufferTest : public TypedValueTest {
protected:
    // Starts at the cursor, not at the beginning, and takes the current element before moving, so
    // the first one is included. It needs a type that was set successfully, and leaves the cursor
    // on the last element.
    std::vector<std::string> WalkForward(DTypedBuffer& buffer)
    {
        std::vector<std::string> seen;
        do
            seen.push_back(buffer.ElementPath() + "=" + buffer.ValueText());
        while (buffer.NextElement() == 0);
        return seen;
    }
};

TEST_F(TypedBufferTest, ArrayElementsOneAtATime)
{
    const int array = ParseType("U16[3]");
    DTypedBuffer buffer(m_types);
    ASSERT_EQ(buffer.SetType(array), 0);
    EXPECT_EQ(buffer.Size(), 6);
    EXPECT_EQ(buffer.ElementPath(), "[0]");
    // There is nothing before the first element; the refused step leaves the cursor at [0], so the
    // next step forward reaches [1].
    EXPECT_EQ(buffer.PreviousElement(), GrError::NotFoundBackward);
    ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ElementPath(), "[1]");
    ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ElementPath(), "[2]");
    EXPECT_EQ(buffer.NextElement(), GrError::NotFoundForward);
    EXPECT_EQ(buffer.SetType(9999), GrError::OutOfMemory);
    EXPECT_EQ(buffer.SetType(ParseType("U08[0]")), GrError::ZeroSizeVariable);
}

// The layout sdcc gives struct { int a; char m[2]; float c; int f1:3; unsigned char f2:4; }: the bit
// fields share one byte at offset 8, the end of the 9-byte structure, and the converter types the
// signed one as "int" (a two-byte container that would reach past the end).
TEST_F(TypedBufferTest, SdccStructureWithBitFieldsWalkedAndEdited)
{
    m_types.BeginStruct("s", 0, 0);
    m_types.AddNamed("a", 0, DTypeTable::Int);
    m_types.AddNamed("m", 2, ParseType("U08[2]"));
    m_types.AddNamed("c", 4, DTypeTable::Float);
    m_types.AddNamed("f1", 8, ParseType("int:3@0"));
    m_types.AddNamed("f2", 8, ParseType("U08:4@3"));
    const int s = m_types.EndStruct("", 9);
    m_info.SetMsbFirst(true);

    DTypedBuffer buffer(m_types);
    ASSERT_EQ(buffer.SetType(s), 0);
    ASSERT_EQ(buffer.Size(), 9);
    const uint8_t image[] = {0xFF, 0xFE, 'h', 'i', 0x3F, 0xC0, 0x00, 0x00, 0x2D};
    std::copy(image, image + 9, buffer.Buffer());
    EXPECT_EQ(WalkForward(buffer), (std::vector<std::string>{".a=-0x2", ".m[0]=0x68", ".m[1]=0x69", ".c=1.500000",
                                                             ".f1=??", ".f2=0x5"}));

    // The walk ended on the last element; setting the type again returns the cursor to the first.
    // The image stays in the buffer, as the check of byte 8 below depends on its low bits.
    ASSERT_EQ(buffer.SetType(s), 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ElementPath(), ".c");
    ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ElementPath(), ".f1");
    EXPECT_EQ(buffer.ValueText(), "??");
    DParser refused("1", false);
    EXPECT_EQ(buffer.ParseValue(refused), GrError::IllegalValue);
    ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ElementPath(), ".f2");
    DParser three("3", false);
    ASSERT_EQ(buffer.ParseValue(three), 0);
    // 0x2D without bits 3 to 6 is 0x05, and 3 shifted left by 3 adds 0x18.
    EXPECT_EQ(buffer.Buffer()[8], 0x1D);  // bits 3..6 replaced, the others kept
    EXPECT_EQ(buffer.ValueText(), "0x3");
    EXPECT_EQ(buffer.Buffer()[7], 0x00);
    EXPECT_EQ(buffer.NextElement(), GrError::NotFoundForward);

    // A refused move leaves the cursor where it was; backwards visits the same elements in reverse.
    std::vector<std::string> backwards;
    do
        backwards.push_back(buffer.ElementPath());
    while (buffer.PreviousElement() == 0);
    EXPECT_EQ(backwards, (std::vector<std::string>{".f2", ".f1", ".c", ".m[1]", ".m[0]", ".a"}));
}

TEST_F(TypedBufferTest, OffsetsOnlyForMembers)
{
    // An alias defined at offset 10 is still the whole value at the buffer's start.
    const int alias = m_types.AddNamed("x", 0x10, DTypeTable::U16);
    m_info.SetMsbFirst(true);
    DTypedBuffer buffer(m_types);
    ASSERT_EQ(buffer.SetType(alias), 0);
    buffer.Buffer()[0] = 0x12;
    buffer.Buffer()[1] = 0x34;
    // The buffer has only two bytes, so applying the alias's offset of 0x10 would read past its
    // end. The path is empty because no member or index was followed.
    EXPECT_EQ(buffer.ValueText(), "0x1234");
    EXPECT_EQ(buffer.ElementPath(), "");
}

TEST_F(TypedBufferTest, ReadsAndWritesTargetMemory)
{
    FlatMemory comm;
    const int array = ParseType("U08[4]");
    DTypedBuffer buffer(m_types);
    ASSERT_EQ(buffer.SetType(array), 0);
    const uint8_t bytes[] = {1, 2, 3, 4};
    MappedAddress at(0, 0x100);
    ASSERT_EQ(comm.WriteMemory(at, bytes, 4), 0);
    ASSERT_EQ(buffer.Read(comm, at), 0);
    ASSERT_EQ(buffer.NextElement(), 0);
    EXPECT_EQ(buffer.ValueText(), "0x2");
    DParser nine("9", false);
    // Changes the buffer only; the target gets the new value with Write, which stores the whole
    // array at 0x200.
    ASSERT_EQ(buffer.ParseValue(nine), 0);
    ASSERT_EQ(buffer.Write(comm, MappedAddress(0, 0x200)), 0);
    uint8_t back[4] = {};
    ASSERT_EQ(comm.ReadMemory(MappedAddress(0, 0x200), back, 4), 0);
    EXPECT_EQ(back[1], 9);
}

}  // namespace
