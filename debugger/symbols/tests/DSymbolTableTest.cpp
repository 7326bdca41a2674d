/*
 * Checks DSymbolTable: which symbol a name finds from a given scope, what Define accepts and
 * changes, and how an address becomes text. The fixture connects the table to FakeScopes, whose
 * current file and function the tests set by hand, so no source tables are needed. Lookup and
 * Symbolic reduce an answer to a number or a string that fits a table of cases. Letter case
 * depends on the symbol style: style 0 stores names in upper case, style 1 keeps them as written,
 * and the last test follows the style through the profile store.
 */
#include "debugger/symbols/DSymbolTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "debugger/symbols/DTypeTable.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrRegistryManager.h"

namespace {

// Two files, main.c with function main and util.c with function helper.
class FakeScopes : public DSourceScopes {
public:
    int currentFunction = -1;
    int currentFile = -1;

    int CurrentFunction() const override { return currentFunction; }
    int CurrentFile() const override { return currentFile; }
    int FunctionFile(int function) const override { return function == 0 ? 0 : function == 1 ? 1 : -1; }
    std::string FileBaseName(int file) const override { return file == 0 ? "main" : file == 1 ? "util" : ""; }
    std::string FileName(int file) const override { return FileBaseName(file) + ".c"; }
    std::string FunctionName(int function) const override
    {
        return function == 0 ? "main" : function == 1 ? "helper" : "";
    }
    int FindFile(const std::string& baseName) const override
    {
        return baseName == "main" ? 0 : baseName == "util" ? 1 : -1;
    }
    int FindFunction(const std::string& name, int file) const override
    {
        // A file of -1 accepts the function from either file; any other file has to be the
        // function's own.
        if (name == "main" && (file == 0 || file == -1))
            return 0;
        if (name == "helper" && (file == 1 || file == -1))
            return 1;
        return -1;
    }
};

class DSymbolTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_symbols.SetSourceScopes(&m_scopes); }

    static TypedValue Value(uint32_t address, int8_t kind = TypedValue::kGlobal, int scopeIndex = -1)
    {
        TypedValue value;
        value.value.Set(0, address);
        value.scopeKind = kind;
        value.scopeIndex = scopeIndex;
        return value;
    }
    void Define(const char* name, uint32_t address, int8_t kind = TypedValue::kGlobal, int scopeIndex = -1)
    {
        // The two flags say that no type is given but a value is. A failed ASSERT leaves only this
        // helper and not the test, so the name is printed to show which definition failed.
        ASSERT_EQ(m_symbols.Define(name, false, true, Value(address, kind, scopeIndex)), 0) << name;
    }
    // The address of what an expression's name finds, or the error.
    int64_t Lookup(const char* name)
    {
        TypedValue request;
        request.scopeKind = TypedValue::kAnyScope;
        const int index = m_symbols.Find(name, request);
        // Error codes are negative and addresses are unsigned 32-bit values, so in 64 bits the two
        // can never be confused.
        return index < 0 ? index : static_cast<int64_t>(m_symbols.Symbol(index)->value.value.Address());
    }
    std::string Symbolic(uint32_t address)
    {
        std::string text;
        m_symbols.SymbolicAddress(text, MappedAddress(0, address), 0);
        return text;
    }

    // The order of these members matters: each is constructed from the ones declared before it.
    DDataInfo m_info{false, "SP", false};
    DTypeTable m_types{m_info};
    DSymbolTable m_symbols{m_info, m_types};
    FakeScopes m_scopes;
};

TEST_F(DSymbolTableTest, ScopeRules)
{
    m_symbols.SetSymbolStyle(1);
    Define("x", 0x100);
    Define("x", 0x200, TypedValue::kFunction, 0);   // a local of main
    Define("s", 0x300, TypedValue::kFile, 0);       // a static of main.c
    Define("s", 0x310);
    Define("twice", 0x400);
    Define("twice", 0x410, TypedValue::kBase);

    struct Case {
        const char* name;
        int function;
        int file;
        const char* symbol;
        int64_t result;
    };
    // A single part can name a function or a file. In main#x it leads to the local of function
    // main at 200, in main#s to the static of main.c at 300.
    const Case cases[] = {
        {"global outside any function", -1, -1, "x", 0x100},
        {"local hides the global", 0, 0, "x", 0x200},
        {"leading hash reaches the global", 0, 0, "#x", 0x100},
        {"function part reaches the local", -1, -1, "main#x", 0x200},
        {"file and function parts", -1, -1, "main#main#x", 0x200},
        {"file static in its file", -1, 0, "s", 0x300},
        {"file static from elsewhere", -1, 1, "s", 0x310},
        {"file part reaches the static", -1, 1, "main#s", 0x300},
        {"later global or base wins", -1, -1, "twice", 0x410},
        {"unknown file part", -1, -1, "nofile#x", GrError::NoSuchFile},
        {"unknown function part", -1, -1, "main#nofunc#x", GrError::UnknownFunction},
        {"unknown name", -1, -1, "nosuch", GrError::NoSuchSymbol},
        {"case matters under style 1", -1, -1, "X", GrError::NoSuchSymbol},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are set for every case, because m_scopes keeps the values of the case before.
        m_scopes.currentFunction = c.function;
        m_scopes.currentFile = c.file;
        EXPECT_EQ(Lookup(c.symbol), c.result);
    }
}

TEST_F(DSymbolTableTest, IgnoreCaseStyleStoresUpperCase)
{
    m_symbols.SetSymbolStyle(0);
    Define("abc", 0x100);
    EXPECT_EQ(m_symbols.Symbol(0)->name, "ABC");
    // The stored name is ABC, so the search has to ignore case as well.
    EXPECT_EQ(Lookup("abc"), 0x100);
    m_symbols.SetSymbolStyle(2);
    // The style reaches beyond the names: the table passes the digit rule on to the data info it
    // shares.
    EXPECT_TRUE(m_info.LeadingDigitRequired());
}

TEST_F(DSymbolTableTest, DefineReplacesOrRetypes)
{
    m_symbols.SetSymbolStyle(1);
    TypedValue typed = Value(0);
    typed.typeIndex = DTypeTable::U16;
    // With neither a type nor a value there is nothing to define, and no symbol is created.
    EXPECT_EQ(m_symbols.Define("t", false, false, typed), GrError::OperandMissing);
    ASSERT_EQ(m_symbols.Define("t", true, false, typed), 0);  // defined at 0:0
    EXPECT_EQ(m_symbols.Symbol(0)->value.value.Address(), 0u);
    EXPECT_EQ(m_symbols.Symbol(0)->value.typeIndex, DTypeTable::U16);
    Define("t", 0x50);  // a new value keeps the type
    ASSERT_EQ(m_symbols.Count(), 1);
    EXPECT_EQ(m_symbols.Symbol(0)->value.value.Address(), 0x50u);
    EXPECT_EQ(m_symbols.Symbol(0)->value.typeIndex, DTypeTable::U16);
    typed.typeIndex = DTypeTable::S32;
    ASSERT_EQ(m_symbols.Define("t", true, false, typed), 0);  // a type only changes the type
    EXPECT_EQ(m_symbols.Symbol(0)->value.value.Address(), 0x50u);
    EXPECT_EQ(m_symbols.Symbol(0)->value.typeIndex, DTypeTable::S32);
    // Scope parts put a new symbol into that scope.
    Define("main#main#local", 0x60);
    // The table is ordered by address, so the new symbol at 60 comes after t at 50.
    EXPECT_EQ(m_symbols.Symbol(1)->value.scopeKind, TypedValue::kFunction);
    // The qualified name gives back the file and function parts with which the symbol was defined.
    EXPECT_EQ(m_symbols.QualifiedName(*m_symbols.Symbol(1)), "main#main#local");
}

TEST_F(DSymbolTableTest, NamingRules)
{
    struct Case {
        const char* name;
        int style;
        int result;
    };
    // A colon passes only in the file part before a hash, as in c:\a#b, and fails in a:b. A dot is
    // allowed under style 1 but not under style 2. An empty name has its own error, different from
    // that of an illegal one.
    const Case cases[] = {
        {"9x", 1, GrError::IllegalSymbolName},  {"x.y", 1, 0}, {"x.y", 2, GrError::IllegalSymbolName},
        {"a:b", 1, GrError::IllegalSymbolName}, {"c:\\a#b", 1, 0}, {"", 1, GrError::SymbolNameMissing},
        {"_a$?1", 1, 0},                         {"a-b", 1, GrError::IllegalSymbolName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DSymbolTable::ValidateName(c.name, c.style), c.result);
    }
}

TEST_F(DSymbolTableTest, SymbolicAddresses)
{
    Define("START", 0x1000, TypedValue::kBase);
    Define("LABEL", 0x2000);
    EXPECT_EQ(Symbolic(0x1000), "START");
    EXPECT_EQ(Symbolic(0x1005), "START+0005");
    EXPECT_EQ(Symbolic(0x2000), "LABEL");
    // A global symbol names only its own address; beyond it the last base symbol counts.
    EXPECT_EQ(Symbolic(0x2005), "START+1005");
    std::string text;
    // Address 5 lies below both symbols, so only the number is left: two digits under format 2,
    // and four digits after two blanks under format 1.
    m_symbols.SymbolicAddress(text, MappedAddress(0, 5), 2);
    EXPECT_EQ(text, "05");
    m_symbols.SymbolicAddress(text, MappedAddress(0, 5), 1);
    EXPECT_EQ(text, "  0005");
}

TEST_F(DSymbolTableTest, AnswersDoNotDependOnEarlierSearches)
{
    Define("B", 0x1000, TypedValue::kBase);
    Define("E", 0x1500);
    EXPECT_EQ(Symbolic(0x1500), "E");
    EXPECT_EQ(Symbolic(0x1600), "B+0600");

    Define("C", 0x3000, TypedValue::kBase);
    Define("F", 0x3000);
    Define("G", 0x3000, TypedValue::kFile, 1);
    Define("H", 0x0800);
    const std::vector<uint32_t> addresses = {0x0800, 0x0900, 0x1000, 0x1001, 0x1500, 0x1600, 0x2FFF,
                                             0x3000, 0x3001, 0xFFFF, 0x0000};
    std::vector<std::string> expected;
    for (const uint32_t address : addresses) {
        // A new table for each address gives the answer that no earlier search can have
        // influenced; the shared table is compared with it below.
        DSymbolTable fresh(m_info, m_types);  // no earlier search at all
        // Symbols at one address stand newest first, so they are defined again from last to first.
        // C, F and G at 3000 then end up in the same order as in the original table.
        for (int i = m_symbols.Count() - 1; i >= 0; --i) {
            const SymbolRecord& s = *m_symbols.Symbol(i);
            fresh.Define(s.name, false, true, s.value);
        }
        std::string text;
        fresh.SymbolicAddress(text, MappedAddress(0, address), 0);
        expected.push_back(text);
    }
    // The fixed seed repeats the same orders on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::vector<size_t> order(addresses.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // 20 rounds over 11 addresses make 220 searches, most of them following a different address
    // than in the round before.
    for (int round = 0; round < 20; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        for (const size_t i : order) {
            SCOPED_TRACE(addresses[i]);
            EXPECT_EQ(Symbolic(addresses[i]), expected[i]);
        }
    }
    // Deleting and clearing forget where the last search ended.
    m_symbols.Delete(0);
    // Symbol 0 was H at 0800, the lowest address, so its removal moves every other symbol down by
    // one index.
    EXPECT_EQ(Symbolic(0x1600), "B+0600");
    m_symbols.Clear(false);
    // With no symbols left the address is shown as a plain number.
    EXPECT_EQ(Symbolic(0x1600), "1600");
}

TEST_F(DSymbolTableTest, TableStaysOrderedNewestFirst)
{
    Define("b", 0x200);
    Define("a", 0x100);
    Define("c", 0x200);
    ASSERT_EQ(m_symbols.Count(), 3);
    // Addresses ascend, and at equal addresses the later definition comes first: C before B at
    // 200.
    EXPECT_EQ(m_symbols.Symbol(0)->name, "A");
    EXPECT_EQ(m_symbols.Symbol(1)->name, "C");
    EXPECT_EQ(m_symbols.Symbol(2)->name, "B");
}

TEST_F(DSymbolTableTest, ClearLocalsKeepsGlobalAndBase)
{
    Define("g", 0x100);
    Define("b", 0x110, TypedValue::kBase);
    Define("f", 0x120, TypedValue::kFile, 0);
    Define("l", 0x130, TypedValue::kFunction, 0);
    int index = -1;
    SymbolRecord local;
    // The index starts at -1 and is carried from call to call. Only the local of function 0 is
    // returned, not the static of file 0.
    ASSERT_TRUE(m_symbols.NextLocal(0, index, local));
    EXPECT_EQ(local.name, "L");
    EXPECT_FALSE(m_symbols.NextLocal(0, index, local));
    // The result is the number of symbols left, not removed: G and B remain here, and none after
    // the full clear below.
    EXPECT_EQ(m_symbols.Clear(true), 2);
    EXPECT_EQ(m_symbols.Clear(false), 0);
}

TEST_F(DSymbolTableTest, AutoGeneratedLabels)
{
    m_symbols.AutoGenerate(MappedAddress(0, 0x1234));
    EXPECT_EQ(m_symbols.Count(), 0);
    m_symbols.SetAutoGenerate(true);
    m_symbols.AutoGenerate(MappedAddress(0, 0x1234));
    // The second call finds the address already named and adds nothing.
    m_symbols.AutoGenerate(MappedAddress(0, 0x1234));
    ASSERT_EQ(m_symbols.Count(), 1);
    EXPECT_EQ(m_symbols.Symbol(0)->name, "L1234");
    Define("BASE", 0x4000, TypedValue::kBase);
    m_symbols.AutoGenerate(MappedAddress(0, 0x4010));
    // The count grows only by BASE: 4010 can already be shown as an offset from it, so no label is
    // made.
    EXPECT_EQ(m_symbols.Count(), 2);
}

TEST(DSymbolTableProfile, StyleComesFromTheProfileAndGoesBack)
{
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    int style = 7;
    // The style is written to the store before the symbol table exists, because the table reads it
    // when constructed.
    GrRegistryManager("Settings", true).Integer("Symbol Style", style);
    {
        DDataInfo info(false, "SP", false);
        DTypeTable types(info);
        DSymbolTable symbols(info, types);
        EXPECT_EQ(symbols.GetSymbolStyle(), 2);  // above 2 loads as 2
        EXPECT_EQ(types.SymbolStyle(), 2);
        symbols.SetSymbolStyle(1);
    }
    // Overwritten so that the 1 expected below can come only from the store.
    style = -1;
    GrRegistryManager("Settings", false).Integer("Symbol Style", style);
    EXPECT_EQ(style, 1);
    GrProfileStore::SetCurrent(nullptr);
}

}  // namespace
