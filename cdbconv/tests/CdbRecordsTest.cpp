// Records and type chains of SDCC debug files, in both the older form and the form of sdcc 4.x.
#include "cdbconv/CdbRecords.h"
#include "cdbconv/LineCursor.h"
#include "cdbconv/SmallString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Pairs the text of a symbol record with the values Parse must leave in the record's fields. The
// register list has its own test below.
struct SymbolCase {
    const char* name;
    const char* fields;   // the record after "S:"
    char scope;
    const char* prefix;
    const char* symbolName;
    int level;
    // -1 marks a level written without an underscore part: "$1_2$4" gives level 1, sublevel 2 and
    // block 4, while "$1$1" gives sublevel -1.
    int sublevel;
    int block;
    int size;
    // Pointer marks stand before the base type and array dimensions after it, in record order:
    // "DG,SC:U" becomes "^?>*U08" and "DA2d,DA3d,SI:S" becomes "S16[2][3]".
    const char* typeName;
    char space;
    bool onStack;
    // A signed offset such as -4 for a symbol on the stack. The other rows expect 0, because their
    // addresses arrive later in link records.
    int address;
};

// A function declarator leaves no mark in the type, so "DC,DF,SI:S" gives "^c*S16". An empty
// specifier gives U08 although its sign letter is S, and a chain may end after its declarators, as
// "DG" does.
const SymbolCase kSymbolCases[] = {
    {"unsigned global", "G$count$0$0({2}SI:U),E,0,0", 'G', "", "count", 0, -1, 0, 2, "U16", 'E', false, 0},
    {"generic pointer on the stack", "Lmain$p$1$1({3}DG,SC:U),B,1,-4", 'L', "main", "p", 1, -1, 1, 3, "^?>*U08",
     'B', true, -4},
    {"array of signed chars", "G$buf$0$0({10}DA10d,SC:S),F,0,0", 'G', "", "buf", 0, -1, 0, 10, "S08[10]", 'F',
     false, 0},
    {"array of ints", "G$t$0$0({20}DA10d,SI:S),F,0,0", 'G', "", "t", 0, -1, 0, 20, "S16[10]", 'F', false, 0},
    {"two dimensions", "G$m$0$0({12}DA2d,DA3d,SI:S),E,0,0", 'G', "", "m", 0, -1, 0, 12, "S16[2][3]", 'E', false,
     0},
    {"code pointer", "G$c$0$0({2}DC,SC:U),E,0,0", 'G', "", "c", 0, -1, 0, 2, "^c*U08", 'E', false, 0},
    {"data pointer", "G$d$0$0({1}DD,SC:U),E,0,0", 'G', "", "d", 0, -1, 0, 1, "^0<*U08", 'E', false, 0},
    {"idata pointer", "G$i$0$0({1}DI,SL:S),E,0,0", 'G', "", "i", 0, -1, 0, 1, "^0<*S32", 'E', false, 0},
    {"pdata pointer", "G$p$0$0({1}DP,SF:S),E,0,0", 'G', "", "p", 0, -1, 0, 1, "^p<*float", 'E', false, 0},
    {"xdata pointer", "G$x$0$0({2}DX,SL:U),E,0,0", 'G', "", "x", 0, -1, 0, 2, "^d*U32", 'E', false, 0},
    {"function pointer", "G$fp$0_0$0({2}DC,DF,SI:S),E,0,0", 'G', "", "fp", 0, 0, 0, 2, "^c*S16", 'E', false, 0},
    {"void function", "G$main$0_0$0({2}DF,SV:S),C,0,0", 'G', "", "main", 0, 0, 0, 2, "X08", 'C', false, 0},
    {"sbit", "G$P1_0$0_0$0({1}SX:U),J,0,0", 'G', "", "P1_0", 0, 0, 0, 1, "B08", 'J', false, 0},
    {"bit variable", "G$ready$0_0$0({1}SB0$1:U),H,0,0", 'G', "", "ready", 0, 0, 0, 1, "U08:1@0", 'H', false, 0},
    {"_Bool with an empty specifier", "G$bb$0_0$0({1}:S),E,0,0", 'G', "", "bb", 0, 0, 0, 1, "U08", 'E', false, 0},
    {"structure", "G$head$0_0$0({5}STnode:S),E,0,0", 'G', "", "head", 0, 0, 0, 5, "node", 'E', false, 0},
    {"anonymous structure takes the file", "G$a$0$0({3}ST__00010000:S),E,0,0", 'G', "", "a", 0, -1, 0, 3,
     "mainmod__00010000", 'E', false, 0},
    {"level and sublevel", "Lmain.reent$a$1_2$4({2}SI:S),B,1,3", 'L', "main.reent", "a", 1, 2, 4, 2, "S16", 'B',
     true, 3},
    {"register variable", "La.f$c$1_0$4({2}SI:S),R,0,0,[r6,r7]", 'L', "a.f", "c", 1, 0, 4, 2, "S16", 'R', false,
     0},
    {"declarators only", "G$q$0$0({3}DG),E,0,0", 'G', "", "q", 0, -1, 0, 3, "^?>*", 'E', false, 0},
};

// The module name handed to Parse shows in one row only: the anonymous structure __00010000
// becomes mainmod__00010000, which keeps equal numbers from different modules apart.
TEST(CdbSymbolRecord, ParsesFieldsAndTypeChain)
{
    for (const SymbolCase& c : kSymbolCases) {
        SCOPED_TRACE(c.name);
        CdbSymbolRecord record;
        LineCursor cursor(c.fields);
        std::ostringstream messages;
        ASSERT_TRUE(record.Parse(cursor, SmallString("mainmod"), messages));
        EXPECT_EQ(messages.str(), "");
        EXPECT_EQ(record.scope, c.scope);
        EXPECT_EQ(record.prefix.str(), c.prefix);
        EXPECT_EQ(record.name.str(), c.symbolName);
        EXPECT_EQ(record.level, c.level);
        EXPECT_EQ(record.sublevel, c.sublevel);
        EXPECT_EQ(record.block, c.block);
        EXPECT_EQ(record.size, c.size);
        EXPECT_EQ(record.typeName.str(), c.typeName);
        EXPECT_EQ(record.space, c.space);
        EXPECT_EQ(record.onStack, c.onStack);
        EXPECT_EQ(record.address, c.address);
    }
}

// The list is kept as text, brackets included. The command file needs it later to decide whether
// the variable can be given a start register.
TEST(CdbSymbolRecord, KeepsTheRegistersOfARegisterVariable)
{
    CdbSymbolRecord record;
    LineCursor cursor("La.f$c$1_0$4({2}SI:S),R,0,0,[r6,r7]");
    std::ostringstream messages;
    ASSERT_TRUE(record.Parse(cursor, SmallString(""), messages));
    EXPECT_EQ(record.registers.str(), "[r6,r7]");
}

struct BitFieldCase {
    const char* name;
    const char* chain;
    const char* typeName;
};

// The record gives start before width, the result width before start: "SB3$2" in one byte becomes
// "U08:2@3", two bits from bit 3. The size in braces picks the base, so 12 bits in {2} name U16.
const BitFieldCase kBitFieldCases[] = {
    // Fields name a base of the field's storage size, unsigned or signed as the field is, so that the
    // debugger reads no byte beyond the field's storage and keeps its signedness.
    {"unsigned in one byte", "S:S$f$0$0({1}SB3$2:U),Z,0,0", "U08:2@3"},
    {"unsigned in two bytes", "S:S$f$0$0({2}SB0$12:U),Z,0,0", "U16:12@0"},
    {"unsigned in four bytes", "S:S$f$0$0({4}SB4$20:U),Z,0,0", "U32:20@4"},
    {"signed in one byte", "S:S$f$0$0({1}SB0$5:S),Z,0,0", "S08:5@0"},
    {"signed in two bytes", "S:S$f$0$0({2}SB2$9:S),Z,0,0", "S16:9@2"},
};

TEST(CdbSymbolRecord, WritesBitFieldsWithTheirSignedness)
{
    for (const BitFieldCase& c : kBitFieldCases) {
        SCOPED_TRACE(c.name);
        CdbSymbolRecord record;
        // Skips the "S:" in front, because Parse starts at the scope letter.
        LineCursor cursor(c.chain + 2);
        std::ostringstream messages;
        ASSERT_TRUE(record.Parse(cursor, SmallString(""), messages));
        EXPECT_EQ(record.typeName.str(), c.typeName);
    }
}

struct FailingChainCase {
    const char* name;
    const char* fields;
    const char* messages;
};

// Cut to 32 bits, some of these numbers would look valid: size 4294967298 would become 2 and stack
// offset 4294967292 would become -4. A bit field must also end within its storage: start 7 plus
// width 2 is 9, past the 8 bits of a byte. The end 2147483646 + 2 does not fit an int, so the sum
// needs a wider type.
const FailingChainCase kFailingChains[] = {
    {"unknown declarator", "G$x$0$0({2}DQ,SI:S),E,0,0", "Unknown type declarator Q\nFailed definition of symbol x\n"},
    {"unknown specifier", "G$x$0$0({2}SZ:S),E,0,0", "Unknown type specifier Z\nFailed definition of symbol x\n"},
    {"bit field without $", "G$x$0$0({1}SB3:U),E,0,0", "Bad Bitfield\nFailed definition of symbol x\n"},
    {"no type chain", "G$x$0$0", "Failed definition of symbol x\n"},
    // Numbers the debugger would read cut to their low bits, or not at all, are not passed on.
    {"array dimension past 32 bits", "G$x$0$0({2}DA4294967297d,SC:U),E,0,0",
     "Array dimension out of range: 4294967297\nFailed definition of symbol x\n"},
    {"array dimension past an int", "G$x$0$0({2}DA2147483648d,SC:U),E,0,0",
     "Array dimension out of range: 2147483648\nFailed definition of symbol x\n"},
    {"negative array dimension", "G$x$0$0({2}DA-1d,SC:U),E,0,0",
     "Array dimension out of range: -1\nFailed definition of symbol x\n"},
    {"type size past 32 bits", "G$x$0$0({4294967298}SI:S),E,0,0",
     "Type size out of range: 4294967298\nFailed definition of symbol x\n"},
    {"bit field width past 32 bits", "G$x$0$0({1}SB0$4294967297:U),E,0,0",
     "Bit field width out of range: 4294967297\nFailed definition of symbol x\n"},
    {"bit field start past 32 bits", "G$x$0$0({1}SB4294967296$1:U),E,0,0",
     "Bit field start out of range: 4294967296\nFailed definition of symbol x\n"},
    // Start and width each fit an int; the field's end lies past its storage (and past an int).
    {"bit field end past an int", "G$x$0$0({1}SB2147483647$1:U),E,0,0",
     "Bit field end out of range: 2147483648\nFailed definition of symbol x\n"},
    {"bit field end past a byte", "G$x$0$0({1}SB7$2:U),E,0,0",
     "Bit field end out of range: 9\nFailed definition of symbol x\n"},
    {"bit field end past a word", "G$x$0$0({2}SB2147483646$2:S),E,0,0",
     "Bit field end out of range: 2147483648\nFailed definition of symbol x\n"},
    {"stack offset past 32 bits", "Lmain$p$1$1({1}SC:U),B,1,4294967292",
     "Stack offset out of range: 4294967292\nFailed definition of symbol p\n"},
};

// The whole text is compared, so the order counts too: the cause first, then the symbol's name. A
// record that stops before its type chain gives the second line alone.
TEST(CdbSymbolRecord, FailsWithTheChainsMessage)
{
    for (const FailingChainCase& c : kFailingChains) {
        SCOPED_TRACE(c.name);
        CdbSymbolRecord record;
        LineCursor cursor(c.fields);
        std::ostringstream messages;
        EXPECT_FALSE(record.Parse(cursor, SmallString(""), messages));
        EXPECT_EQ(messages.str(), c.messages);
    }
}

// The structure's name is recorded for a member held by value and for one reached through a
// pointer; EmbedsStructure tells them apart. The pointer from pair to itself must not count as
// embedding, or the type would look recursive.
TEST(CdbSymbolRecord, StructureMembersRecordTheirStructureType)
{
    CdbTypeRecord type;
    LineCursor cursor("Fa$pair[({0}S:S$n$0_0$0({5}STnode:S),Z,0,0)({5}S:S$p$0_0$0({3}DG,STpair:S),Z,0,0)"
                      "({8}S:S$v$0_0$0({4}SL:S),Z,0,0)]");
    std::ostringstream messages;
    ASSERT_TRUE(type.Parse(cursor, messages));
    EXPECT_EQ(type.name.str(), "pair");
    EXPECT_EQ(type.prefix.str(), "a");
    // The record has no size for the structure as a whole; it follows from the furthest member
    // end, offset 8 plus 4 bytes.
    EXPECT_EQ(type.size, 12);
    ASSERT_EQ(type.members.Count(), 3u);
    EXPECT_EQ(type.members.At(0).structTypeName.str(), "node");
    EXPECT_TRUE(type.members.At(0).EmbedsStructure());
    EXPECT_EQ(type.members.At(1).structTypeName.str(), "pair");
    EXPECT_FALSE(type.members.At(1).EmbedsStructure());
    EXPECT_EQ(type.members.At(1).typeName.str(), "^?>*pair");
    EXPECT_EQ(type.members.At(1).address, 5);
    EXPECT_TRUE(type.members.At(2).structTypeName.IsEmpty());
}

// Both members start at offset 0 and end at 2 and 4, so the size is the larger end and not the
// sum, 6.
TEST(CdbTypeRecord, UnionSizeIsItsLargestMember)
{
    CdbTypeRecord type;
    LineCursor cursor("Fm$__00020000[({0}S:S$i$0$0({2}SI:S),Z,0,0)({0}S:S$c$0$0({4}DA4d,SC:U),Z,0,0)]");
    std::ostringstream messages;
    ASSERT_TRUE(type.Parse(cursor, messages));
    EXPECT_EQ(type.name.str(), "m__00020000");
    EXPECT_EQ(type.size, 4);
}

// The offset 4294967296 would become 0 when cut to 32 bits, so the number itself is refused. The
// offset 2147483647 fits an int, but 2 more bytes put the end at 2147483649, so that record fails
// on the structure's size.
TEST(CdbTypeRecord, AMemberOffsetPastAnIntFailsTheStructure)
{
    const char* const records[] = {
        "Fm$s[({4294967296}S:S$i$0$0({2}SI:S),Z,0,0)]",
        "Fm$s[({2147483647}S:S$i$0$0({2}SI:S),Z,0,0)]",   // its end would be past an int
    };
    const char* const messages[] = {
        "Member offset out of range: 4294967296\nFailed definition of structure s\n",
        "Structure size out of range: 2147483649\nFailed definition of structure s\n",
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(records[i]);
        CdbTypeRecord type;
        LineCursor cursor(records[i]);
        std::ostringstream out;
        EXPECT_FALSE(type.Parse(cursor, out));
        EXPECT_EQ(out.str(), messages[i]);
    }
}

// The failure travels outwards and adds a line at each level: specifier, member, structure. One
// bad member is enough to refuse the whole record.
TEST(CdbTypeRecord, ABadMemberFailsTheStructure)
{
    CdbTypeRecord type;
    LineCursor cursor("Fm$s[({0}S:S$i$0$0({2}SW:S),Z,0,0)]");
    std::ostringstream messages;
    EXPECT_FALSE(type.Parse(cursor, messages));
    EXPECT_EQ(messages.str(),
              "Unknown type specifier W\nFailed definition of symbol i\nFailed definition of structure s\n");
}

struct MatchCase {
    const char* name;
    int sublevelOfRecord;
    int sublevelAsked;
    bool matches;
};

// An asked sublevel of -1 also accepts a record that has one, because a link record may carry the
// bare level: "L:G$f$0$0" has to find "S:G$f$0_0$0". Two given sublevels must be equal.
const MatchCase kMatchCases[] = {
    {"both without sublevel", -1, -1, true},
    {"link record without sublevel", 0, -1, true},
    {"same sublevel", 2, 2, true},
    {"other sublevel", 1, 2, false},
};

TEST(CdbRecord, MatchesKeysWithOrWithoutSublevel)
{
    for (const MatchCase& c : kMatchCases) {
        SCOPED_TRACE(c.name);
        CdbSymbolRecord record;
        record.name.Assign("x");
        record.scope = 'L';
        record.prefix.Assign("m.f");
        record.level = 1;
        record.block = 3;
        record.sublevel = c.sublevelOfRecord;
        // The block comes before the level in the arguments, 3 and then 1. Both are numbers, so
        // swapping them would compile and merely find nothing.
        EXPECT_EQ(record.Matches("x", 'L', "m.f", 3, 1, c.sublevelAsked), c.matches);
        EXPECT_FALSE(record.Matches("x", 'L', "m.f", 4, 1, c.sublevelAsked));
        EXPECT_FALSE(record.Matches("x", 'G', "m.f", 3, 1, c.sublevelAsked));
        EXPECT_FALSE(record.Matches("y", 'L', "m.f", 3, 1, c.sublevelAsked));
    }
}

// Number and Token return the character that stopped them and step past it, so the next read
// starts behind the delimiter. At the end of the text they return 0, however often they are asked.
TEST(LineCursor, NumbersTokensAndTheEnd)
{
    LineCursor cursor("12$ab:cd");
    long value = 0;
    EXPECT_EQ(cursor.Number(10, value), '$');
    EXPECT_EQ(value, 12);
    SmallString token;
    EXPECT_EQ(cursor.Token(":", token), ':');
    EXPECT_EQ(token.str(), "ab");
    EXPECT_EQ(cursor.Token("$", token), 0);
    EXPECT_EQ(token.str(), "cd");
    EXPECT_EQ(cursor.Next(), 0);
    EXPECT_EQ(cursor.Next(), 0);
    EXPECT_FALSE(cursor.Expect(0));
}

// Numbers are read as the C library's strtol reads them: the same value and the same end.
TEST(LineCursor, NumbersAsStrtolReadsThem)
{
    struct NumberCase {
        const char* name;
        const char* text;
        int base;
    };
    // Reading stops at the first character that is no digit of the base: "12ab" in base 10 gives
    // 12 and stops at a. Without any digit nothing is consumed, so "-$" gives 0 with the minus
    // sign as delimiter.
    const NumberCase kNumberCases[] = {
        {"decimal", "1234$", 10},
        {"negative", "-4)", 10},
        {"plus sign", "+7,", 10},
        {"leading blanks", "  \t12:", 10},
        {"hexadecimal, both cases", "7fAB:", 16},
        {"0x prefix", "0x1F$", 16},
        {"0x without a digit after it", "0xg", 16},
        {"hex digits in base 10", "12ab", 10},
        {"no digits", "$5", 10},
        {"sign without digits", "-$", 10},
        {"empty", "", 10},
        {"largest", "9223372036854775807$", 10},
        {"overflow", "99999999999999999999$", 10},
        {"negative overflow", "-99999999999999999999$", 10},
        {"smallest", "-9223372036854775808$", 10},
        {"hex overflow", "fffffffffffffffffff)", 16},
    };
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.name);
        char* end = nullptr;
        // Taking the expected value from the C library lets the overflow rows follow the
        // platform's long: strtol returns LONG_MAX or LONG_MIN there.
        const long expected = std::strtol(c.text, &end, c.base);
        LineCursor cursor(c.text);
        long value = -1;
        const char delimiter = cursor.Number(c.base, value);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(delimiter, *end);
        // The delimiter is consumed, except for the terminating zero, where the cursor stays so
        // that it cannot leave the text.
        EXPECT_EQ(cursor.Rest(), *end ? end + 1 : end);
    }
}

// Records keep their addresses and their order however many there are, and the indexes find every
// record of a key or a name, also those added after the first look-up.
TEST(RecordList, KeepsOrderAndAddressesAndFindsEveryRecordOfAKey)
{
    RecordList<CdbSymbolRecord> list;
    const int kCount = 20000;
    std::vector<const CdbSymbolRecord*> addresses;
    // 50 and 7 have no common factor, so the same name and prefix come back together every 350
    // records. The address holds the running number, which shows later which record was found.
    auto add = [&](int i) {
        CdbSymbolRecord record;
        record.name.Assign(("v" + std::to_string(i % 50)).c_str());
        record.prefix.Assign(("f" + std::to_string(i % 7)).c_str());
        record.address = i;
        // If growing the list moved its records, these pointers would no longer match what At
        // returns at the end.
        addresses.push_back(&list.Append(std::move(record)));
    };
    for (int i = 0; i < kCount / 2; ++i)
        add(i);
    int named = 0;
    list.ForEachNamed("v3", [&](CdbSymbolRecord&) { ++named; });
    EXPECT_EQ(named, kCount / 2 / 50);
    for (int i = kCount / 2; i < kCount; ++i)
        add(i);

    ASSERT_EQ(list.Count(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(&list.At(static_cast<size_t>(i)), addresses[static_cast<size_t>(i)]);
        ASSERT_EQ(list.At(static_cast<size_t>(i)).address, i);
    }
    std::vector<int> keyed;
    list.ForEachKeyed("v3", "f5", [&](CdbSymbolRecord& r) { keyed.push_back(r.address); });
    // Found by a plain scan: 103, 453, 803 and so on, 57 records. Comparing the vectors checks
    // order and duplicates too.
    std::vector<int> expected;
    for (int i = 0; i < kCount; ++i)
        if (i % 50 == 3 && i % 7 == 5)
            expected.push_back(i);
    EXPECT_EQ(keyed, expected);
    named = 0;
    int last = -1;
    bool inOrder = true;
    list.ForEachNamed("v3", [&](CdbSymbolRecord& r) {
        ++named;
        inOrder = inOrder && r.address > last;
        last = r.address;
    });
    EXPECT_EQ(named, kCount / 50);
    EXPECT_TRUE(inOrder);
    // The first look-up joins a known name to a prefix that does not occur, so both halves of the
    // key must count.
    int none = 0;
    list.ForEachKeyed("v3", "f9", [&](CdbSymbolRecord&) { ++none; });
    list.ForEachNamed("w", [&](CdbSymbolRecord&) { ++none; });
    EXPECT_EQ(none, 0);
}

// Counts out of range are clamped: below zero gives an empty string, beyond the length the whole
// text.
TEST(SmallString, LeftKeepsWithinBounds)
{
    SmallString text("module");
    EXPECT_EQ(text.Left(0).str(), "");
    EXPECT_EQ(text.Left(-3).str(), "");
    EXPECT_EQ(text.Left(3).str(), "mod");
    EXPECT_EQ(text.Left(6).str(), "module");
    EXPECT_EQ(text.Left(40).str(), "module");
    SmallString part;
    part.AssignFirst("abc", 10);
    EXPECT_EQ(part.str(), "abc");
}

} // namespace
