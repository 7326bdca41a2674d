// Type and symbol commands through the dispatcher, over real type and symbol tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

#include "FrameFakes.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/commands/TypeCommands.h"
#include "debugger/symbols/DSymbolParserLookup.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModelParserLookup.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace fs = std::filesystem;

namespace {

// One file, main.c, with one function, main.
class OneFileScopes : public DSourceScopes {
public:
    // Index 0 is the one valid function and the one valid file. Other indexes give -1 here, or an
    // empty name in the two name methods.
    int FunctionFile(int function) const override { return function == 0 ? 0 : -1; }
    std::string FileBaseName(int file) const override { return file == 0 ? "main" : ""; }
    std::string FunctionName(int function) const override { return function == 0 ? "main" : ""; }
    int FindFile(const std::string& baseName) const override { return baseName == "main" ? 0 : -1; }
    // A file of -1 places no limit on the search, so main is found with its file given as 0 or
    // left open. Another file index gives -1 even for the name main.
    int FindFunction(const std::string& name, int file) const override
    {
        return name == "main" && (file == 0 || file == -1) ? 0 : -1;
    }
};


// Runs command lines through a real frame and checks the tables the commands changed, or the text
// they left in the Data pane. The tables, the data conventions and the parser lookup belong to the
// fixture but are published through the SetCurrent functions, so commands work on the same objects
// the tests inspect. SetUp builds them in order of dependence, and TearDown withdraws the
// published pointers before it destroys what they point to.
class SymbolCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_app = std::make_unique<CLibraryApp>();
        m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, m_clock);
        SetCurrentDataInfo(&m_dataInfo);
        // The order follows the references: the symbol table takes the type table, and the parser
        // lookup further down takes both, along with the register lookup.
        m_types = std::make_unique<DTypeTable>(m_dataInfo);
        m_symbols = std::make_unique<DSymbolTable>(m_dataInfo, *m_types);
        ASSERT_EQ(m_registers.Initialize(), 0);
        // SP and R3 are the registers the tests use, as in SP+2 and &R3. They are added before the
        // register lookup is built over the set.
        m_registers.Add(std::make_unique<DTargetRegister>("SP", 0, 0xFF, true, true));
        m_registers.Add(std::make_unique<DTargetRegister>("R3", 1, 0xFF, true, true));
        m_symbols->SetRegisters(&m_registers);
        m_symbols->SetSourceScopes(&m_scopes);
        m_registerLookup = std::make_unique<DModelParserLookup>(m_registers);
        m_lookup = std::make_unique<DSymbolParserLookup>(*m_symbols, *m_types, m_registerLookup.get());
        SetCurrentTypeTable(m_types.get());
        SetCurrentSymbolTable(m_symbols.get());
        SetCurrentParserLookup(m_lookup.get());
        // The process id keeps test processes that run at the same time out of each other's
        // folder, which TearDown deletes whole.
        m_folder = fs::temp_directory_path() / ("symbols-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The current pointers go first, so that none is left pointing at a destroyed table. The
        // objects then go in reverse order of building, since the lookup refers to the symbols and
        // the symbols to the types.
        SetCurrentParserLookup(nullptr);
        SetCurrentSymbolTable(nullptr);
        SetCurrentTypeTable(nullptr);
        SetCurrentDataInfo(nullptr);
        m_lookup.reset();
        m_symbols.reset();
        m_types.reset();
        m_frame.reset();
        m_app.reset();
        fs::remove_all(m_folder);
        GrProfileStore::SetCurrent(nullptr);
    }
    int Run(const char* line) { return m_frame->InterpretCommand(line); }
    // A line that fails ends this helper and marks the test as failed, but the calling test goes
    // on with its next statement. The failing line is printed with the result.
    void RunAll(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            ASSERT_EQ(Run(line), 0) << line;
    }
    // Reads the line the Data pane has as its current one, so it must be called before another
    // command writes there.
    std::string LastDataLine() { return m_frame->DataText().GetLine(m_frame->DataText().CurrentLine()); }

    // Everything a symbol is, with its type as the layout it resolves to.
    using SymbolFacts = std::tuple<std::string, uint32_t, uint32_t, int, int, int, bool, int>;
    // Copies the facts by value, so a snapshot outlives CLEARSYMBOLS. Entries are in table order,
    // so two snapshots are equal only if the symbols also stand in the same order. The last field
    // is an index into the type table, not a type name.
    std::vector<SymbolFacts> Snapshot()
    {
        std::vector<SymbolFacts> facts;
        for (int i = 0; i < m_symbols->Count(); ++i) {
            const SymbolRecord& s = *m_symbols->Symbol(i);
            facts.emplace_back(s.name, s.value.value.Page(), s.value.value.Address(), s.value.scopeKind,
                               s.value.scopeIndex, s.value.registerIndex, s.value.isRegisterVariable,
                               m_types->ResolveNamed(s.value.typeIndex));
        }
        return facts;
    }

    GrMemoryProfileStore m_profile;
    RecordingFrameUi m_ui;
    FakeClock m_clock;
    std::unique_ptr<CLibraryApp> m_app;
    // The data conventions of the parsers and tables; no target model is built.
    DDataInfo m_dataInfo{false, "SP", false};
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<DTypeTable> m_types;
    std::unique_ptr<DSymbolTable> m_symbols;
    DTargetRegs m_registers{4};
    OneFileScopes m_scopes;
    // The parser lookup gets this as a plain pointer, so it must live longer than m_lookup. Being
    // declared earlier, it is also destroyed later.
    std::unique_ptr<DModelParserLookup> m_registerLookup;
    std::unique_ptr<DSymbolParserLookup> m_lookup;
    fs::path m_folder;
};

// All cases run on one fixture, so each sees the state the earlier ones left. The definitions that
// succeed stand last and cannot affect the failing cases before them.
TEST_F(SymbolCommandsTest, ResultsOfSingleCommands)
{
    struct Case {
        const char* name;
        const char* line;
        int result;
    };
    const Case cases[] = {
        {"neither value nor type", "DEFINE x", GrError::OperandMissing},
        {"deleting a missing symbol", "DEFINE -nosuch", GrError::NoSuchSymbol},
        {"illegal name", "DEFINE 9x 100", GrError::IllegalSymbolName},
        {"register variable with offset", "DEFINE v &R3+1", GrError::IllegalRegisterVariable},
        {"bad type", "DEFINE y 100 %U08[2", GrError::IllegalDigit},
        {"style above 2", "CASE 3", GrError::ValueTooLarge},
        {"style missing", "CASE", GrError::OperandMissing},
        {"automatic labels take 0 or 1", "AUTOGEN 2", GrError::IllegalDigit},
        {"end of no structure", "ENDSTRUCT 4", GrError::NoSuchDataType},
        {"value of no enumeration", "ENUMVAL 1 A", GrError::NoSuchDataType},
        {"end of no enumeration", "ENDENUM", GrError::NoSuchDataType},
        {"alias of an unknown type", "DEFTYPE 0 t nosuch", GrError::NoSuchDataType},
        {"alias with a bad name", "DEFTYPE 0 9t U08", GrError::IllegalSymbolName},
        {"comma in a value", "VALUE 1,2", GrError::UnknownOperator},
        {"a plain definition", "DEFINE x 100", 0},
        {"a base definition", "DEFBASE b 100 %U16", 0},
        {"a scoped definition outside any scope", "DEFS s 100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.line), c.result);
        m_ui.errorBoxes.clear();
    }
}

// A trailing blank and line end count as no arguments, and the short and long spellings act alike.
// Each of the four lines opens one dialog and returns 0, and no symbol is defined.
TEST_F(SymbolCommandsTest, WithoutArgumentsTheSymbolsDialogOpens)
{
    for (const char* line : {"DEFINE", "DEFB", "DEFSCOPED \r\n", "SYMBOL"})
        EXPECT_EQ(Run(line), 0) << line;
    EXPECT_EQ(m_ui.DialogCount(DialogId::Symbols), 4);
    EXPECT_EQ(m_symbols->Count(), 0);
}

TEST_F(SymbolCommandsTest, ValueAndSymbolTexts)
{
    // START is a base symbol and LABEL a plain one, a difference that decides the SYMBOL answers
    // below.
    RunAll({"DEFBASE START 1000", "DEFINE LABEL 2000"});
    struct Case {
        const char* line;
        const char* text;
    };
    // Numbers are read as hex: 41 is 65 and so also shown as 'A', while 7F is 127, no printable
    // character, and gets no ASCII part. A plain symbol matches its exact value alone, so 2001 is
    // not LABEL + 1 but START + 1001, from 2001 - 1000. The value 5 lies below START and finds
    // nothing.
    const Case cases[] = {
        {"VALUE 0FFFF", "Value of 0FFFF is 0FFFF hex, 65535 decimal (-1 as 16 bit signed decimal)"},
        {"VALUE 41", "Value of 41 is 0041 hex, 65 decimal ('A' ASCII)"},
        {"VALUE LABEL+1\r\n", "Value of LABEL+1 is 2001 hex, 8193 decimal"},
        {"VAL 7F", "Value of 7F is 007F hex, 127 decimal"},
        {"SYMBOL 2000", "Symbol with value 2000 is LABEL"},
        {"SYMBOL 1005", "Symbol with value 1005 is START + 0005"},
        {"SYM 2001", "Symbol with value 2001 is START + 1001"},
        {"SYMBOL 5", "No symbol found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(c.line), 0);
        EXPECT_EQ(LastDataLine(), c.text);
    }
}

TEST_F(SymbolCommandsTest, CaseStyles)
{
    // Style 0 turns names to upper case both when they are defined and when they are looked up, so
    // xyz is stored as XYZ and still found. The answer repeats the expression as it was typed.
    RunAll({"CASE 0", "DEFINE xyz 100", "VALUE xyz"});
    EXPECT_EQ(m_symbols->Symbol(0)->name, "XYZ");
    EXPECT_EQ(LastDataLine(), "Value of xyz is 0100 hex, 256 decimal");
    // Style 1 keeps the case, so low and LOW are different names. It does not yet ask for a
    // leading digit on numbers, which style 2 adds.
    RunAll({"CASE 1", "DEFINE low 200"});
    EXPECT_EQ(Run("VALUE LOW"), GrError::NoSuchSymbol);
    EXPECT_FALSE(m_dataInfo.LeadingDigitRequired());
    RunAll({"CASE 2"});
    EXPECT_TRUE(m_dataInfo.LeadingDigitRequired());
}

TEST_F(SymbolCommandsTest, ClearSymbolsAsksUnlessTold)
{
    RunAll({"DEFINE a 1", "DEFBASE b 2"});
    // Answering no is not an error: the command returns 0 and both symbols stay.
    m_ui.yesNoAnswer = false;
    ASSERT_EQ(Run("CLEARSYMBOLS"), 0);
    ASSERT_EQ(m_ui.questions.size(), 1u);
    EXPECT_EQ(m_ui.questions[0], "Are you sure that you want to delete all symbols?");
    EXPECT_EQ(m_symbols->Count(), 2);
    ASSERT_EQ(Run("CLEARSYMBOLS Y"), 0);
    // The count is still 1 from the first command, which shows that the Y argument suppressed the
    // question.
    EXPECT_EQ(m_ui.questions.size(), 1u);
    EXPECT_EQ(m_symbols->Count(), 0);
}

TEST_F(SymbolCommandsTest, StructuresArraysAndMembersInExpressions)
{
    // Member y lies at offset 2, so p.y+2 is 200 + 2 + 2 = 204 hex. The int elements take two
    // bytes each, so arr[1]+2 is 300 + 2 + 2 = 304 hex.
    RunAll({"CASE 2", "STRUCT 0 point", "DEFTYPE 0 x S16", "DEFTYPE 2 y S16", "ENDSTRUCT 4",
            "DEFINE p 200 %point", "DEFINE arr 300 %int[4]", "VALUE p.y+2"});
    EXPECT_EQ(LastDataLine(), "Value of p.y+2 is 0204 hex, 516 decimal");
    RunAll({"VALUE arr[1]+2"});
    EXPECT_EQ(LastDataLine(), "Value of arr[1]+2 is 0304 hex, 772 decimal");
    EXPECT_EQ(Run("VALUE p.z"), GrError::NotAStructureMember);

    RunAll({"ENUM 0 colour %U08", "ENUMVAL 200 BIG", "ENDENUM"});
    const int colour = m_types->FindTopLevel("colour");
    ASSERT_GE(colour, 0);
    // The value follows its enumeration directly in the type table. ENUMVAL reads 200 as decimal,
    // and in one byte with a sign that is 200 - 256 = -56, although the enumeration's type is U08.
    EXPECT_EQ(m_types->GetType(colour + 1)->offset, -56);

    // The pane is emptied first so that the count covers the listing alone: one line more than
    // there are types.
    m_frame->DataText().Clear();
    RunAll({"DEFTYPE"});
    EXPECT_EQ(m_frame->DataText().GetLineCount(), m_types->Count() + 1);
}

TEST_F(SymbolCommandsTest, RecordThenPlayGivesAnEqualTable)
{
    // Covers the forms a symbol can take in a recording: plain, base, register-relative, register
    // variable, typed, pointer, array, and local to a function or a file. Two symbols share the
    // value 1234, so the replay must keep both.
    RunAll({"CASE 1", "STRUCT 0 point", "DEFTYPE 0 x S16", "DEFTYPE 2 y S16", "ENDSTRUCT 4",
            "DEFINE g 1234", "DEFBASE b 1000", "DEFINE sp2 SP+2", "DEFINE r3 &R3", "DEFINE w 2000 %U16",
            "DEFINE pt 3000 %point", "DEFINE ptr 3100 %*point", "DEFINE arr 3200 %U16[3]",
            "DEFINE main#main#loc 40 %int", "DEFINE main#stat 50", "DEFINE same 1234",
            "SMALLPOINTERSIZE 1", "DEFINE near 3300 %<*U08"});
    // An anonymous structure and an "int" a newer one hides have no name that reads back.
    ASSERT_EQ(Run("STRUCT 0"), 0);
    RunAll({"DEFTYPE 0 a U08", "ENDSTRUCT 1"});
    TypedValue anonymous;
    anonymous.value.Set(0, 0x4000);
    // The structure has no name to search for, so the search starts at the newest type and steps
    // back over its member to the structure itself. It must run before another type is added.
    anonymous.typeIndex = m_types->Count() - 1;
    while (m_types->GetType(anonymous.typeIndex)->typeClass != DTypeTable::Struct)
        --anonymous.typeIndex;
    // Defined directly in the table, because a DEFINE line would need a name for the type.
    ASSERT_EQ(m_symbols->Define("anon", true, true, anonymous), 0);
    // The new int hides the one that loc was defined with. The recording therefore has to write
    // that type as %S16, since %int would now read back as the newer type.
    ASSERT_EQ(DefineIntegerType(*m_types, "int", 4), 0);

    const std::string path = (m_folder / "symbols.dbr").string();
    // RecordCommands sends its lines through the frame, which writes them to the file RECORD
    // opened. STOP has to come before the file is read.
    ASSERT_EQ(Run(("RECORD \"" + path + "\"").c_str()), 0);
    ASSERT_EQ(m_symbols->RecordCommands(*m_frame), 0);
    ASSERT_EQ(Run("STOP"), 0);
    const std::string text = ReadTextFile(path);
    for (const char* line : {"RADIX 16\n", "DEFINE #sp2 {SP}+0002\n", "DEFINE #r3 &R3\n", "DEFBASE #b 1000\n",
                             "DEFSCOPED main#main#loc 0040 %S16\n", "DEFSCOPED main#stat 0050\n",
                             "DEFINE #ptr 3100 %*point\n", "DEFINE #near 3300 %<*U08\n",
                             "DEFINE #arr 3200 %U16[3]\n", "DEFINE #anon 4000\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("anonymous"), std::string::npos);

    const auto before = Snapshot();
    ASSERT_EQ(Run("CLEARSYMBOLS Y"), 0);
    ASSERT_EQ(m_symbols->Count(), 0);
    ASSERT_EQ(Run(("PLAY \"" + path + "\"").c_str()), 0);
    // PLAY can return 0 although a line in the file failed, so the error boxes are checked as
    // well. The front element is read only when the check fails and the list is not empty.
    EXPECT_TRUE(m_ui.errorBoxes.empty()) << m_ui.errorBoxes.front();
    auto after = Snapshot();
    // The anonymous structure's symbol comes back untyped; everything else as it was.
    auto expected = before;
    // Field 0 is the name and field 7 the resolved type, where 0 stands for no type.
    for (auto& facts : expected) {
        if (std::get<0>(facts) == "anon")
            std::get<7>(facts) = 0;
    }
    EXPECT_EQ(after, expected);
}

}  // namespace
