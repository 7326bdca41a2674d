/*
 * Checks how type expressions become records in a type table, and how duplicates, hidden names,
 * bit fields and enumerations behave there. An expression goes through a DParser into ParseType,
 * which returns 0 or an error code and passes the type index out by pointer, while the defining
 * calls return the index itself. A structure or enumeration is built in a fixed order: begin, add
 * the members, end, and the index to use is the one the end call returns. A later definition
 * changes what a name finds, so the order of calls within a test matters.
 */
#include "debugger/symbols/DTypeTable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "debugger/core/DParser.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/symbols/DTypeExpression.h"
#include "grlib/GrErrors.h"
#include "grlib/GrTextLines.h"

namespace {

// GoogleTest builds a new object for each test, so types and names defined in one test are not
// there in the next.
class DTypeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three different sizes make a mixed-up pointer kind show in the record's size. They are
        // set after m_types was built on m_info, so the tests rely on the table seeing later
        // changes to m_info.
        m_info.pointerSize = 2;
        m_info.smallPointerSize = 1;
        m_info.largePointerSize = 3;
    }
    // Returns ParseType's result, 0 for success. Each call has its own parser, which starts at the
    // beginning of the text, so a test can parse the same expression twice and compare the
    // indexes.
    int Parse(const char* text, int* type)
    {
        DParser parser(text, false);
        return m_types.ParseType(parser, type);
    }
    // Only for an index the table knows, since GetType's pointer is dereferenced directly.
    const TypeRecord& Record(int index) { return *m_types.GetType(index); }
    // STRUCT name with U08 members at offsets 0, 1, ...; the ENDSTRUCT result.
    int DefineStruct(const std::string& name, const std::vector<std::string>& members, int size)
    {
        m_types.BeginStruct(name, 0, 0);
        // The position serves as the offset, which fits because each member takes one byte: {"a",
        // "b"} puts a at 0 and b at 1. The size is given separately and may leave room after the
        // last member.
        for (size_t i = 0; i < members.size(); ++i)
            m_types.AddNamed(members[i], static_cast<int>(i), DTypeTable::U08);
        return m_types.EndStruct("", size);
    }
    // Values count up from 0 in a signed 16-bit type, so {"A", "B"} gives A = 0 and B = 1.
    int DefineEnum(const std::string& name, const std::vector<std::string>& values)
    {
        m_types.BeginEnum(name, 0, DTypeTable::S16);
        for (size_t i = 0; i < values.size(); ++i)
            m_types.AddEnumValue(values[i], static_cast<int>(i));
        return m_types.EndEnum("");
    }

    // Must stay declared before m_types: members are built in the order of declaration, and the
    // table is built from this object.
    DDataInfo m_info{false, "SP", false};
    DTypeTable m_types{m_info};
};

TEST_F(DTypeTableTest, TypeExpressionsGiveSizesAndPointerLevels)
{
    struct Case {
        const char* name;
        const char* text;
        int typeClass;
        int size;
        // Sizes of the pointers from the outside in, or of the array levels' counts.
        std::vector<int> chain;
    };
    // Pointer marks read from the left, outermost first: "<**U08" is a one-byte pointer to a
    // two-byte pointer, hence {1, 2}. Brackets apply to everything before them, so "*U16[4]" is
    // four two-byte pointers, 8 bytes, and a pointer to an array needs parentheses. A bit field
    // has the size of its container: "U16:3@4" covers bits 4 to 6 but counts as 2 bytes.
    const Case cases[] = {
        {"primitive", "U16", DTypeTable::Primitive, 2, {}},
        {"percent sign is optional", "%U16", DTypeTable::Primitive, 2, {}},
        {"pointer of the default size", "*U16", DTypeTable::Pointer, 2, {2}},
        {"small pointer", "<*U16", DTypeTable::Pointer, 1, {1}},
        {"large pointer", ">*U16", DTypeTable::Pointer, 3, {3}},
        {"small pointer to a pointer", "<**U08", DTypeTable::Pointer, 1, {1, 2}},
        {"pointer to a small pointer", "*<*U08", DTypeTable::Pointer, 2, {2, 1}},
        {"large pointer to a small pointer", ">*<*U08", DTypeTable::Pointer, 3, {3, 1}},
        {"pointer into a named memory", "^d*U16", DTypeTable::Pointer, 2, {2}},
        {"memory and size marks", "^0<*^c*U08", DTypeTable::Pointer, 1, {1, 2}},
        {"pointer with a tag byte", "^?>*U16", DTypeTable::Pointer, 3, {3}},
        {"paged pointer", "^p<*U08", DTypeTable::Pointer, 1, {1}},
        {"array of pointers", "*U16[4]", DTypeTable::Array, 8, {4}},
        {"pointer to an array", "*(U16[4])", DTypeTable::Pointer, 2, {2}},
        {"two arrays of three", "U16[2][3]", DTypeTable::Array, 12, {2, 3}},
        {"empty dimension", "U08[0]", DTypeTable::Array, 0, {0}},
        {"unsigned bit field", "U16:3@4", DTypeTable::UnsignedBits, 2, {}},
        {"bit field of an alias is signed", "uint:3@4", DTypeTable::SignedBits, 2, {}},
        {"whole container", "U32:32@0", DTypeTable::UnsignedBits, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int type = -1;
        ASSERT_EQ(Parse(c.text, &type), 0);
        EXPECT_EQ(Record(type).typeClass, c.typeClass);
        EXPECT_EQ(Record(type).size, c.size);
        int level = type;
        // Follows index from each record to the type it points to or is made of. "U16[2][3]" gives
        // count 2, then 3, and 2 * 3 elements of 2 bytes make the size 12. Primitives and bit
        // fields have an empty chain and skip the loop.
        for (const int link : c.chain) {
            if (c.typeClass == DTypeTable::Pointer) {
                EXPECT_EQ(Record(level).typeClass, DTypeTable::Pointer);
                EXPECT_EQ(Record(level).size, link);
            } else {
                EXPECT_EQ(Record(level).count, link);
            }
            level = Record(level).index;
        }
        // The name the table writes reads back as the same type.
        int again = -1;
        ASSERT_EQ(Parse(m_types.TypeName(type).c_str(), &again), 0) << m_types.TypeName(type);
        // The indexes agree only if the written name is complete, memory mark included, and the
        // table reuses the derived type instead of adding a second one.
        EXPECT_EQ(again, type) << m_types.TypeName(type);
    }
}

// A pointer's memory mark makes a type of its own: the same pointer into another memory is another
// type, and the mark is what the record holds.
TEST_F(DTypeTableTest, PointersIntoDifferentMemoriesAreDifferentTypes)
{
    struct Case {
        const char* text;
        int targetPage;
    };
    // A hexadecimal digit after ^ is the page itself, so ^d gives 0xD, while ? and p select
    // special values. No mark gives kOwnPage, which is distinct from page 0: "*U16" and "^0*U16"
    // must not share a record.
    const Case cases[] = {
        {"*U16", TypeRecord::kOwnPage}, {"^d*U16", 0xD}, {"^c*U16", 0xC}, {"^0*U16", 0x0}, {"^?*U16", TypeRecord::kTaggedPage},
        {"^p<*U16", TypeRecord::kPagedPage},
    };
    std::vector<int> types;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int type = -1;
        ASSERT_EQ(Parse(c.text, &type), 0);
        EXPECT_EQ(Record(type).targetPage, c.targetPage);
        // Compares the new index with those of all earlier cases, so two marks that ended up in
        // one record would fail here.
        EXPECT_EQ(std::count(types.begin(), types.end(), type), 0);
        types.push_back(type);
        int again = -1;
        ASSERT_EQ(Parse(c.text, &again), 0);
        EXPECT_EQ(again, type);
    }
}

TEST_F(DTypeTableTest, NonsenseTypeExpressionsAreRefused)
{
    struct Case {
        const char* name;
        const char* text;
        int result;
    };
    // A field must fit both 32 bits and its container: "U08:4@5" would need bits 5 to 8, but a
    // byte ends at bit 7. In "U08:2@2147483646" first bit plus width is 2147483648, one more than
    // a 32-bit int can hold. "U32[1000000000][1000]" would take 4 * 10^12 bytes.
    const Case cases[] = {
        {"unknown name", "nosuch", GrError::NoSuchDataType},
        {"no name", "", GrError::NoSuchDataType},
        {"dimension without bracket", "U08[2", GrError::IllegalDigit},
        {"negative dimension", "U08[-1]", GrError::IllegalValue},
        {"bit field without first bit", "U08:3", GrError::OperandMissing},
        {"parenthesis not closed", "(U16", GrError::OperandMissing},
        {"no bits", "U08:0@0", GrError::IllegalValue},
        {"more bits than 32", "U32:33@0", GrError::IllegalValue},
        {"bits leave the container", "U08:4@5", GrError::IllegalValue},
        {"first bit beyond 32", "U32:1@40", GrError::IllegalValue},
        {"negative first bit", "U16:2@-1", GrError::IllegalValue},
        // The last bit is worked out wide: first bit and width add up past an int.
        {"last bit past an int in a byte", "U08:1@2147483647", GrError::IllegalValue},
        {"two bits past an int in a byte", "U08:2@2147483646", GrError::IllegalValue},
        {"last bit past an int in a word", "U16:1@2147483647", GrError::IllegalValue},
        {"widest field past an int", "U32:32@2147483616", GrError::IllegalValue},
        {"bit field of a structure-sized type", "U16[4]:1@0", GrError::IllegalValue},
        {"size overflows", "U32[1000000000][1000]", GrError::IllegalValue},
        {"eleven dimensions", "U08[1][1][1][1][1][1][1][1][1][1][1]", GrError::TooManyArrayDimensions},
        {"eleven pointer levels", "***********U08", GrError::TooManyPointerLevels},
        {"memory mark without a page", "^*U08", GrError::IllegalDigit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int type = -1;
        EXPECT_EQ(Parse(c.text, &type), c.result);
    }
    // The same limits hold when the table is called without a parser. Here the width comes before
    // the first bit, and the error code takes the place of the type index in the return value.
    EXPECT_EQ(m_types.MakeBitField(40, 0, DTypeTable::U32), GrError::IllegalValue);
    EXPECT_EQ(m_types.MakeBitField(1, 2147483647, DTypeTable::U08), GrError::IllegalValue);
    EXPECT_EQ(m_types.MakeBitField(2, 2147483646, DTypeTable::U16), GrError::IllegalValue);
    EXPECT_EQ(m_types.MakeArray(-2, DTypeTable::U08), GrError::IllegalValue);
}

TEST_F(DTypeTableTest, BitFieldsPastTheirContainerAreNotFoundEither)
{
    // Looking a type up checks the field as making it does, whatever fields the table holds.
    int made = -1;
    // Bit 7 is the last bit of a byte, so this field is valid, and the look-ups below run against
    // a table that already holds a one-bit field in U08.
    ASSERT_EQ(Parse("U08:1@7", &made), 0);
    const char* const texts[] = {"U08:1@2147483647", "U08:2@2147483646", "U16:1@2147483647"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        DParser parser(text, false);
        int type = -1;
        EXPECT_EQ(DTypeExpression::LookUp(m_types, parser, &type), GrError::IllegalValue);
        // A refused look-up leaves the caller's variable as it was.
        EXPECT_EQ(type, -1);
    }
}

TEST_F(DTypeTableTest, DerivedTypesAreMadeOnce)
{
    const int before = m_types.Count();
    int first = -1;
    ASSERT_EQ(Parse("**U08", &first), 0);
    // Two records are new: the pointer to U08 and the pointer to that pointer.
    EXPECT_EQ(m_types.Count(), before + 2);
    int second = -1;
    ASSERT_EQ(Parse("**U08", &second), 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(m_types.Count(), before + 2);
}

TEST_F(DTypeTableTest, SameStructureTwiceLeavesOneCopy)
{
    const int first = DefineStruct("S", {"a", "b"}, 2);
    const int count = m_types.Count();
    // The second definition ends in the older index, and the unchanged count shows that the
    // records added for the copy and its members are gone again.
    EXPECT_EQ(DefineStruct("S", {"a", "b"}, 2), first);
    EXPECT_EQ(m_types.Count(), count);
    // One member differs: both are kept, and the name finds the newer.
    const int other = DefineStruct("S", {"a", "c"}, 2);
    EXPECT_NE(other, first);
    EXPECT_EQ(m_types.FindTopLevel("S"), other);
}

TEST_F(DTypeTableTest, MergingNeverHidesANewerDefinition)
{
    const int v1 = DefineStruct("S", {"a", "b"}, 2);
    const int v2 = DefineStruct("S", {"x"}, 1);
    // This layout equals v1, but v2 is now what the name finds. Merging into v1 would leave "S"
    // meaning v2 with its single member x, so a third definition has to be kept.
    const int again = DefineStruct("S", {"a", "b"}, 2);
    EXPECT_NE(again, v1);
    EXPECT_NE(again, v2);
    EXPECT_EQ(m_types.FindTopLevel("S"), again);
    EXPECT_EQ(m_types.FindMember(m_types.FindTopLevel("S"), "b") >= 0, true);
    // Once the newest is that layout, a fourth copy merges into it.
    const int count = m_types.Count();
    EXPECT_EQ(DefineStruct("S", {"a", "b"}, 2), again);
    EXPECT_EQ(m_types.Count(), count);
}

TEST_F(DTypeTableTest, IntegerSizeBackToTwoLeavesIntSixteenBits)
{
    ASSERT_EQ(m_types.ResolveNamed(m_types.FindTopLevel("int")), DTypeTable::S16);
    ASSERT_EQ(DefineIntegerType(m_types, "int", 4), 0);
    EXPECT_EQ(m_types.ResolveNamed(m_types.FindTopLevel("int")), DTypeTable::S32);
    // The built-in "int" already has this layout but is hidden by the four-byte definition.
    // Reusing it without making it the newest would leave the name at 32 bits.
    ASSERT_EQ(DefineIntegerType(m_types, "int", 2), 0);
    EXPECT_EQ(m_types.ResolveNamed(m_types.FindTopLevel("int")), DTypeTable::S16);
    int type = -1;
    ASSERT_EQ(Parse("int", &type), 0);
    EXPECT_EQ(Record(type).size, 2);
    EXPECT_EQ(DefineIntegerType(m_types, "int", 3), GrError::IllegalValue);
}

TEST_F(DTypeTableTest, ShorterEnumerationIsAnotherType)
{
    const int longer = DefineEnum("E", {"A", "B"});
    // All of this enumeration's values also begin the longer one, so a comparison that stopped at
    // the end of the shorter list would take the two for the same type.
    const int shorter = DefineEnum("E", {"A"});
    EXPECT_NE(shorter, longer);
    EXPECT_EQ(m_types.FindTopLevel("E"), shorter);
    uint8_t bytes[2] = {1, 0};  // 1, least significant byte first
    EXPECT_EQ(m_types.ValueText(bytes, 2, shorter), "unknown value: 1.");
    EXPECT_EQ(m_types.ValueText(bytes, 2, longer), "B");
    // And a shorter structure with the same beginning.
    const int wide = DefineStruct("T", {"a", "b"}, 2);
    // Both structures have size 2 and the same first member, so only the missing b tells them
    // apart.
    const int narrow = DefineStruct("T", {"a"}, 2);
    EXPECT_NE(narrow, wide);
    EXPECT_EQ(m_types.FindMember(m_types.FindTopLevel("T"), "b"), GrError::NotAStructureMember);
}

TEST_F(DTypeTableTest, EnumerationValuesAreSignedInTheirWidth)
{
    m_types.BeginEnum("E8", 0, DTypeTable::U08);
    // The record keeps an enumeration value in offset, sign-extended from the width of the base
    // type even when that type is unsigned: 200 in 8 bits becomes 200 - 256 = -56.
    const int value8 = m_types.AddEnumValue("BIG", 200);
    m_types.EndEnum("");
    m_types.BeginEnum("E16", 0, DTypeTable::U16);
    const int value16 = m_types.AddEnumValue("HUGE", 0x8001);
    m_types.EndEnum("");
    EXPECT_EQ(Record(value8).offset, -56);
    EXPECT_EQ(Record(value16).offset, 0x8001 - 0x10000);
}

TEST_F(DTypeTableTest, NamesUnderTheIgnoreCaseStyle)
{
    // Style 0 folds names to upper case both when they are stored and when they are looked up.
    // Style 1 compares them as written, and as the record keeps the folded spelling, only "FOO" is
    // found after the switch.
    m_types.SetSymbolStyle(0);
    const int foo = m_types.AddNamed("foo", 0, DTypeTable::U16);
    EXPECT_EQ(Record(foo).name, "FOO");
    int type = -1;
    ASSERT_EQ(Parse("foo", &type), 0);
    EXPECT_EQ(type, foo);
    m_types.SetSymbolStyle(1);
    EXPECT_EQ(Parse("foo", &type), GrError::NoSuchDataType);
    ASSERT_EQ(Parse("FOO", &type), 0);
}

TEST_F(DTypeTableTest, MemberNamesEndAtOperators)
{
    m_types.BeginStruct("S", 0, 0);
    const int b = m_types.AddNamed("b", 4, DTypeTable::U16);
    const int s = m_types.EndStruct("", 6);
    DParser parser("b+2", false);
    int member = -1;
    // The parser is left at the first character that is not part of the name, so the caller can go
    // on with the "+2".
    ASSERT_EQ(m_types.FindMember(s, parser, &member), 0);
    EXPECT_EQ(member, b);
    EXPECT_STREQ(parser.String(), "+2");
    DParser notStruct("b", false);
    EXPECT_EQ(m_types.FindMember(DTypeTable::U16, notStruct, &member), GrError::NotAStructure);
}

TEST_F(DTypeTableTest, ListingOfTheFreshTable)
{
    GrTextLines text;
    m_types.List(text);
    ASSERT_EQ(text.GetLineCount(), 20);
    EXPECT_EQ(text.GetLine(0), "     class     nest offset size nItems index name");
    EXPECT_EQ(text.GetLine(1), " 0)  Primitive   0      0    1.      1.     0. X08");
    EXPECT_EQ(text.GetLine(18), "17)      named   0      0    2.      1.     6. int");
}

TEST_F(DTypeTableTest, RecordableNamesReadBackToTheSameType)
{
    ASSERT_EQ(DefineIntegerType(m_types, "int", 4), 0);
    // The old "int" is hidden by the new one: its layout is written instead.
    EXPECT_EQ(m_types.RecordableTypeName(DTypeTable::Int), "S16");
    m_types.BeginStruct("", 0, 0);
    m_types.AddNamed("a", 0, DTypeTable::U08);
    const int anonymous = m_types.EndStruct("", 1);
    EXPECT_EQ(m_types.TypeName(anonymous), "(anonymous)");
    // No expression could lead back to a structure without a name, so the recordable name is
    // empty, although TypeName still gives a text.
    EXPECT_EQ(m_types.RecordableTypeName(anonymous), "");
    int pointer = -1;
    ASSERT_EQ(Parse("<**U08", &pointer), 0);
    EXPECT_EQ(m_types.RecordableTypeName(pointer), "<**U08");
}

}  // namespace
