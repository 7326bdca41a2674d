/*
 * Runs the expression parser over tables of texts and expected outcomes, first against a fake
 * lookup and then against real symbol, type and register tables with the same content. The parser
 * finds names through one lookup shared by the whole program, so each fixture installs its own in
 * SetUp and takes it away in TearDown. The table of address cases serves both fixtures, so a
 * symbol, register value or type changed in one set-up must be changed in the other. Rows that
 * expect success also check the value and the text left for the next argument.
 */
#include "debugger/core/DParser.h"

#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/symbols/DSymbolParserLookup.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/target/DModelParserLookup.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"

namespace {

// Types of the fake tables: 10 names 11 (an array of 2-byte integers), 12 is a structure with member
// b (type 13) at offset 4.
constexpr int kIntArrayName = 10;
constexpr int kIntArray = 11;
constexpr int kStructure = 12;
constexpr int kMember = 13;

// Gives a value on page 0. Type 0 stands for a plain value here: "x" is built with it, and "x.b"
// is then refused under C style because there is no structure to look into.
TypedValue At(uint32_t address, int type = 0)
{
    TypedValue value;
    value.value.Set(0, address);
    value.typeIndex = type;
    return value;
}

class DParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The position in this list is the register's index: SP is 0 and R3 is 1, the numbers that
        // the typed-value test compares with registerIndex.
        m_lookup.registers = {{"SP", 0x40}, {"R3", 0x07}};
        TypedValue spPlus2;
        // Register 0 plus an offset of 2. Resolved to an address this gives 0x40 + 2 = 0x42; read
        // as a typed value it stays register 0 with offset 2.
        spPlus2.registerIndex = 0;
        spPlus2.value.Set(0, 2);
        // Two names are ambiguous on purpose. ADD is also the hex number 0xADD, and "s.b" is a
        // symbol at 0x999 as well as member b of s at 0x204, so the address found tells which
        // reading the parser chose.
        m_lookup.symbols = {{"ADD", At(0x1234)},         {"L", spPlus2},
                            {"arr", At(0x100, kIntArrayName)}, {"s", At(0x200, kStructure)},
                            {"x", At(0x300)},             {"s.b", At(0x999)}};
        // The array entry ends with the element size, which scales an index: arr[10] is 0x100 + 10
        // * 2 = 0x114.
        m_lookup.types = {{kIntArrayName, {DParserLookup::TypeKind::Named, kIntArray, 0}},
                          {kIntArray, {DParserLookup::TypeKind::Array, 1, 2}},
                          {kStructure, {DParserLookup::TypeKind::Structure, 0, 0}}};
        m_lookup.members = {{kStructure, "b", kMember, 4}};
        // The lookup is a member of the fixture, so the pointer installed here must be withdrawn
        // before the fixture is destroyed.
        SetCurrentParserLookup(&m_lookup);
    }
    void TearDown() override
    {
        SetCurrentParserLookup(nullptr);
        // The mapped window is shared state as well. One test narrows it, and without this reset
        // the tests after it would run with that window.
        MappedAddress::SetMappedRange(0, 0);
    }
    FakeParserLookup m_lookup;
};

// A row with a non-zero result expects that error; its address and rest are fillers that are not
// compared. Style 2 is the C style, in which a full stop selects a structure member.
struct AddressCase {
    const char* name;
    const char* text;
    int style;
    int result;
    uint32_t address;
    const char* rest;  // what is left for the next argument
};
// Operators have no precedence: FF&0F|100/2 goes 0F, 10F, 87, and 2+3*4 is 5*4 = 0x14. Results are
// cut to 16 bits, but a single number past 32 bits is an error. Otherwise 100000001 would shrink
// to 1, and so would the decimal array index 4294967297, and both would look valid. In "1F." the
// trailing point makes the number decimal, so F is an illegal digit.
const AddressCase kAddressCases[] = {
    {"sum of hex numbers", "10+10", 0, 0, 0x20, ""},
    {"trailing point is decimal", "10.+1", 0, 0, 11, ""},
    {"strictly left to right", "2+3*4", 0, 0, 0x14, ""},
    {"wraps in 16 bits", "8-9", 0, 0, 0xFFFF, ""},
    {"and, or, divide", "FF&0F|100/2", 0, 0, 0x87, ""},
    {"divide by zero is refused", "10/0", 0, GrError::IllegalValue, 0, nullptr},
    {"blank ends the expression", "1234 5678", 0, 0, 0x1234, "5678"},
    {"comma is no operator", "1234,5678", 0, GrError::UnknownOperator, 0, nullptr},
    {"negative number", "-1", 0, 0, 0xFFFF, ""},
    {"page outside the window goes", "3:100", 0, 0, 0x100, ""},
    {"trailing CR is no argument", "100\r", 0, 0, 0x100, ""},
    {"hex word is a number", "ADD", 0, 0, 0xADD, ""},
    {"apostrophe makes it a symbol", "'ADD", 0, 0, 0x1234, ""},
    {"register-relative symbol resolves", "L", 0, 0, 0x42, ""},
    {"register contents", "{SP}+1", 0, 0, 0x41, ""},
    {"register name alone", "r3", 0, 0, 0x07, ""},
    {"unknown register in braces", "{XYZ}", 0, GrError::NoSuchSymbol, 0, nullptr},
    {"register variable refused", "&R3", 0, GrError::IllegalRegisterVariable, 0, nullptr},
    {"no such register after &", "&XYZ", 0, GrError::NoSuchRegister, 0, nullptr},
    {"array index is decimal", "arr[10]", 0, 0, 0x114, ""},
    {"empty array index", "arr[]", 0, GrError::IllegalDigit, 0, nullptr},
    {"member under C style", "s.b", 2, 0, 0x204, ""},
    {"no such member", "s.zz", 2, GrError::NotAStructureMember, 0, nullptr},
    {"full stop after a plain type", "x.b", 2, GrError::UnknownOperator, 0, nullptr},
    {"full stop belongs to the name", "s.b", 0, 0, 0x999, ""},
    {"hash makes one name", "a+b#c", 0, GrError::NoSuchSymbol, 0, nullptr},
    {"unknown symbol", "nosuch", 0, GrError::NoSuchSymbol, 0, nullptr},
    {"operand missing after operator", "5+", 0, GrError::OperandMissing, 0, nullptr},
    {"empty text", "", 0, GrError::OperandMissing, 0, nullptr},
    {"illegal digit", "1F.", 0, GrError::IllegalDigit, 0, nullptr},
    {"a number past 32 bits is refused", "100000000", 0, GrError::ValueTooLarge, 0, nullptr},
    {"also as a term after an operator", "1+100000001", 0, GrError::ValueTooLarge, 0, nullptr},
    {"and as an array index", "arr[4294967297]", 0, GrError::ValueTooLarge, 0, nullptr},
    {"the largest 32-bit number is cut to the width", "FFFFFFFF", 0, 0, 0xFFFF, ""},
    {"a blank after an operator is no term", "1+ 2", 0, GrError::OperandMissing, 0, nullptr},
};

// Sizes read with GetSize in radix 16: worked out whole in 64 bits, refused only for their value.
TEST_F(DParserTest, SizeExpressions)
{
    struct Case {
        const char* text;
        int result;
        unsigned size;
        const char* rest;
    };
    // The largest size is 0x10000, the whole 16-bit memory. Only the final value has to lie in
    // range, but each step must fit signed 64 bits. The row with two 7FFFFFFFFFFFFFFF terms shows
    // why: the sum would wrap round to 2 and pass as a small valid size.
    const Case cases[] = {
        {"10000", 0, 0x10000, ""},
        {"FFFF+1", 0, 0x10000, ""},
        {"1-2+3", 0, 2, ""},                       // below zero on the way only
        {"0-5+5", 0, 0, ""},
        {"-1+1", 0, 0, ""},
        {"100000000-FFFFFFFF", 0, 1, ""},          // terms past 32 bits are exact too
        {"2 B", 0, 2, "B"},
        {"1+ B", GrError::OperandMissing, 0, nullptr},
        {"1+\tB", GrError::OperandMissing, 0, nullptr},
        {"0-1", GrError::NegativeValue, 0, nullptr},
        {"-FFFF", GrError::NegativeValue, 0, nullptr},
        {"10001", GrError::ValueTooLarge, 0, nullptr},
        {"7FFFFFFFFFFFFFFF+1", GrError::ValueTooLarge, 0, nullptr},
        {"8000000000000000", GrError::ValueTooLarge, 0, nullptr},
        {"4000000000000000*2", GrError::ValueTooLarge, 0, nullptr},
        {"-7FFFFFFFFFFFFFFF-7FFFFFFFFFFFFFFF", GrError::ValueTooLarge, 0, nullptr},
        {"10/0", GrError::IllegalValue, 0, nullptr},
        {"arr+2-arr", 0, 2, ""},                   // a symbol is its address
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DParser parser(c.text, false);
        // A marker value that no row expects as a size; the check below uses it to prove that a
        // refused expression leaves the caller's variable untouched.
        unsigned size = 7;
        EXPECT_EQ(parser.GetSize(&size, 16), c.result);
        EXPECT_EQ(size, c.result == 0 ? c.size : 7u);
        if (c.result == 0) {
            EXPECT_STREQ(parser.String(), c.rest);
        }
    }
}

// The second argument is a byte count, and start plus count may reach 0x10000 but not pass it. One
// byte at 0xFFFF ends exactly there, while two bytes are refused. A count of zero fits, and the
// largest 64-bit count must be refused, not cut to a smaller one.
TEST(CheckAddressRange, ARegionEndsAtTheTopOfMemory)
{
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 0xFFFF), 1), 0);
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 0xFFFF), 2), GrError::ValueTooLarge);
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 0), 0x10000), 0);
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 1), 0x10000), GrError::ValueTooLarge);
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 0x8000), 0), 0);
    EXPECT_EQ(CheckAddressRange(MappedAddress(0, 0), UINT64_MAX), GrError::ValueTooLarge);
}

// Address expressions read with GetMappedAddress in radix 16 without the leading-digit rule.
TEST_F(DParserTest, AddressExpressions)
{
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.name);
        // The style belongs to the lookup and not to the parser, so it is set for each row before
        // the parser reads the text.
        m_lookup.style = c.style;
        // The second argument switches the leading-digit rule. With false, ADD is the number
        // 0xADD; LeadingDigitRuleMakesHexWordsNames passes true and gets the symbol.
        DParser parser(c.text, false);
        MappedAddress address;
        // A wrong result ends the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(parser.GetMappedAddress(&address), c.result);
        if (c.result == 0) {
            EXPECT_EQ(address.Address(), c.address);
            EXPECT_STREQ(parser.String(), c.rest);
        }
    }
}

TEST_F(DParserTest, PageSurvivesOnlyInsideTheWindow)
{
    // Address 9000 lies in this window and keeps page 3; address 100 lies below it and falls back
    // to page 0.
    MappedAddress::SetMappedRange(0x8000, 0xFFFF);
    DParser inside("3:9000", false);
    MappedAddress address;
    ASSERT_EQ(inside.GetMappedAddress(&address), 0);
    EXPECT_EQ(address.Page(), 3u);
    DParser outside("3:100", false);
    ASSERT_EQ(outside.GetMappedAddress(&address), 0);
    EXPECT_EQ(address.Page(), 0u);
}

// With false as the second argument GetTypedValue leaves a register symbolic: L comes back as
// register 0 with offset 2, not as 0x42. That is also the way to get a register variable such as
// &R3, which GetMappedAddress refuses.
TEST_F(DParserTest, TypedValuesKeepRegistersWithoutAddressOnly)
{
    TypedValue value;
    DParser symbol("L", false);
    ASSERT_EQ(symbol.GetTypedValue(&value, false), 0);
    EXPECT_EQ(value.registerIndex, 0);
    EXPECT_EQ(value.value.Address(), 2u);

    DParser variable("&R3", false);
    ASSERT_EQ(variable.GetTypedValue(&value, false), 0);
    EXPECT_TRUE(value.isRegisterVariable);
    EXPECT_EQ(value.registerIndex, 1);

    // A register variable must stand alone, so even adding 1 to it is an error.
    DParser offset("&R3+1", false);
    EXPECT_EQ(offset.GetTypedValue(&value, false), GrError::IllegalRegisterVariable);

    // The member's type comes with the address.
    m_lookup.style = 2;
    DParser member("s.b", false);
    ASSERT_EQ(member.GetTypedValue(&value, false), 0);
    EXPECT_EQ(value.typeIndex, kMember);
}

TEST_F(DParserTest, AddressesFromRegistersLieInTheRegistersPage)
{
    // Code runs on page C; what SP and a frame pointer address lies on page 0.
    m_lookup.executionPage = 0xC;
    m_lookup.registerPage = 0;
    struct Case {
        const char* name;
        const char* text;
        bool addressOnly;
        uint32_t page;
    };
    // The page comes from the first of these that applies: a page written in the text, the
    // register's page if a register takes part, or the execution page.
    const Case cases[] = {
        {"a number is on the execution page", "1234", false, 0xC},
        {"register-relative value", "SP-4", false, 0},
        {"register in braces", "{SP}+1", false, 0},
        {"register contents as an address", "SP", true, 0},
        {"a page written beats the register's", "5:SP-4", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DParser parser(c.text, false);
        TypedValue value;
        ASSERT_EQ(parser.GetTypedValue(&value, c.addressOnly), 0);
        EXPECT_EQ(value.value.Page(), c.page);
    }
    // A target without a page of its own for them keeps the execution page.
    m_lookup.registerPage = -1;
    DParser parser("SP-4", false);
    TypedValue value;
    ASSERT_EQ(parser.GetTypedValue(&value, false), 0);
    EXPECT_EQ(value.value.Page(), 0xCu);
}

TEST_F(DParserTest, LeadingDigitRuleMakesHexWordsNames)
{
    DParser parser("ADD", true);
    MappedAddress address;
    ASSERT_EQ(parser.GetMappedAddress(&address), 0);
    EXPECT_EQ(address.Address(), 0x1234u);
}

TEST_F(DParserTest, NumbersAndBooleans)
{
    struct Case { const char* name; const char* text; int result; bool value; };
    const Case booleans[] = {
        {"one", "1", 0, true},
        {"zero", "0", 0, false},
        {"two", "2", GrError::IllegalDigit, false},
        {"empty", "", GrError::OperandMissing, false},
    };
    for (const Case& c : booleans) {
        SCOPED_TRACE(c.name);
        DParser parser(c.text, false);
        // Starts as the opposite of what the row expects, so a GetBoolean that reported success
        // without storing anything would fail.
        bool value = !c.value;
        ASSERT_EQ(parser.GetBoolean(&value), c.result);
        if (c.result == 0) {
            EXPECT_EQ(value, c.value);
        }
    }
    // One parser serves several reads, each taking the next argument. The decimal read of 1F fails
    // without consuming it, which is why the read in radix 0 below can still take the same text as
    // 0x1F.
    DParser numbers("12 -5 1F", false);
    unsigned u = 0;
    int i = 0;
    ASSERT_EQ(numbers.GetUINT(&u, 10), 0);
    EXPECT_EQ(u, 12u);
    ASSERT_EQ(numbers.GetInteger(&i, 10), 0);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(numbers.GetUINT(&u, 10), GrError::IllegalDigit);
    // Radix 0 is the entry radix: 16 without a data info.
    ASSERT_EQ(numbers.GetUINT(&u, 0), 0);
    EXPECT_EQ(u, 0x1Fu);
}

TEST_F(DParserTest, SymbolNames)
{
    struct Case { const char* name; const char* text; int style; int result; };
    const Case cases[] = {
        {"plain name", "abc_1", 0, 0},
        {"scoped name with a path", "c:\\src\\main#x", 0, 0},
        {"digit first", "9abc", 0, GrError::IllegalSymbolName},
        {"path in the name part", "a:b", 0, GrError::IllegalSymbolName},
        {"dot under C style", "a.b", 2, GrError::IllegalSymbolName},
        {"dot under other styles", "a.b", 0, 0},
        {"missing", "", 0, GrError::SymbolNameMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_lookup.style = c.style;
        DParser parser(c.text, false);
        std::string name;
        ASSERT_EQ(parser.GetValidSymbolName(name), c.result);
        if (c.result == 0) {
            EXPECT_EQ(name, c.text);
        } else {
            // A refused name stays in the parser, so the caller can still report it or read it in
            // another way.
            EXPECT_STREQ(parser.String(), c.text);
        }
    }
}

TEST_F(DParserTest, OpenFileNamesTheFileItCannotOpen)
{
    std::string argument;
    std::string name;
    FileHandle file;
    DParser empty("   ", false);
    EXPECT_EQ(empty.OpenFile(file, "r", name, argument), GrError::NoFileSpecified);
    // The quotes hold the blank inside the path together and are dropped from the argument, which
    // is then ready for the error message.
    DParser missing("\"/nonexistent dir/x.dbr\" rest", false);
    EXPECT_EQ(missing.OpenFile(file, "r", name, argument), GrError::CannotOpenFile);
    EXPECT_EQ(argument, "/nonexistent dir/x.dbr");
    // Finding the text at position 0 makes this a test of the beginning only; more may follow in
    // the message.
    EXPECT_EQ(GrErrorMessage(GrError::CannotOpenFile, argument).rfind("Cannot open file /nonexistent dir/x.dbr.", 0), 0u);
}

// The same symbols, registers and types as the fakes, held by the real tables.
class DParserRealTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_registers.Initialize(), 0);
        // The second argument is the index by which PutRegVal and the symbol L refer to the
        // register, so it has to match the order in the fakes.
        m_registers.Add(std::make_unique<DTargetRegister>("SP", 0, 0xFF, true, true));
        m_registers.Add(std::make_unique<DTargetRegister>("R3", 1, 0xFF, true, true));
        m_registers.PutRegVal(0, 0x40, false);
        m_registers.PutRegVal(1, 0x07, false);
        m_symbols.SetRegisters(&m_registers);
        m_symbols.SetSymbolStyle(1);

        const int intArray = m_types.MakeArray(16, DTypeTable::S16);
        const int intArrayName = m_types.AddNamed("intarray", 0, intArray);
        // Between BeginStruct and EndStruct, AddNamed adds a member: b at offset 4 with 2 bytes,
        // which gives the total of 6. Outside them, as for intarray, it names a type.
        m_types.BeginStruct("S", 0, 0);
        m_types.AddNamed("b", 4, DTypeTable::U16);
        const int structure = m_types.EndStruct("", 6);
        TypedValue spPlus2;
        spPlus2.registerIndex = 0;
        spPlus2.value.Set(0, 2);
        ASSERT_EQ(m_symbols.Define("ADD", false, true, At(0x1234)), 0);
        ASSERT_EQ(m_symbols.Define("L", false, true, spPlus2), 0);
        ASSERT_EQ(m_symbols.Define("arr", true, true, At(0x100, intArrayName)), 0);
        ASSERT_EQ(m_symbols.Define("s", true, true, At(0x200, structure)), 0);
        ASSERT_EQ(m_symbols.Define("x", false, true, At(0x300)), 0);
        ASSERT_EQ(m_symbols.Define("s.b", false, true, At(0x999)), 0);
        // Installed last, when the tables are filled. If an ASSERT above fails, SetUp returns
        // early, and TearDown still runs and clears the pointer.
        SetCurrentParserLookup(&m_lookup);
    }
    void TearDown() override { SetCurrentParserLookup(nullptr); }

    // The order of these members matters: each is built from references to earlier ones, and they
    // are destroyed in reverse.
    DDataInfo m_info{false, "SP", false};
    DTypeTable m_types{m_info};
    DSymbolTable m_symbols{m_info, m_types};
    DTargetRegs m_registers{4};
    DModelParserLookup m_registerLookup{m_registers};
    DSymbolParserLookup m_lookup{m_symbols, m_types, &m_registerLookup};
};

TEST_F(DParserRealTablesTest, AddressExpressions)
{
    for (const AddressCase& c : kAddressCases) {
        SCOPED_TRACE(c.name);
        // Rows with style 0 run the real table in style 1, the one its symbols were defined under;
        // the C style rows pass unchanged.
        m_symbols.SetSymbolStyle(c.style == 0 ? 1 : c.style);
        DParser parser(c.text, false);
        MappedAddress address;
        ASSERT_EQ(parser.GetMappedAddress(&address), c.result);
        if (c.result == 0) {
            EXPECT_EQ(address.Address(), c.address);
            EXPECT_STREQ(parser.String(), c.rest);
        }
    }
}

// An offset after a member or an element counts bytes and is not scaled by the type: s.b+2 is
// 0x200 + 4 + 2, and arr[1]+2 is 0x100 + 1 * 2 + 2 = 0x104. The element's type stays with the
// result.
TEST_F(DParserRealTablesTest, MembersAndElementsTakeOffsets)
{
    m_symbols.SetSymbolStyle(2);
    TypedValue value;
    DParser member("s.b+2", false);
    ASSERT_EQ(member.GetTypedValue(&value, false), 0);
    EXPECT_EQ(value.value.Address(), 0x206u);
    DParser element("arr[1]+2", false);
    ASSERT_EQ(element.GetTypedValue(&value, false), 0);
    EXPECT_EQ(value.value.Address(), 0x104u);
    EXPECT_EQ(m_types.ResolveNamed(value.typeIndex), DTypeTable::S16);
}

}  // namespace
