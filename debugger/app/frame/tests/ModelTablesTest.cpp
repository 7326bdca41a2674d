// The model's type and symbol tables through the dispatcher and the model's application services.
#include <unistd.h>

#include <filesystem>

#include "ModelFixture.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"

namespace fs = std::filesystem;

namespace {

// Adds a scratch folder to ModelFixture for command files that the tests write, play and record.
class ModelTablesTest : public ModelFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the frame and the model exist
        // for as long as the folder does.
        ModelFixture::SetUp();
        m_folder = fs::temp_directory_path() / ("model-tables-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        ModelFixture::TearDown();
    }
    void RunAll(std::initializer_list<std::string> lines)
    {
        // A failed ASSERT_EQ leaves only this helper: the remaining lines are skipped, but the
        // calling test goes on.
        for (const std::string& line : lines)
            ASSERT_EQ(frame->InterpretCommand(line.c_str()), 0) << line;
    }
    std::string Path(const char* name) { return (m_folder / name).string(); }
    // The layout a symbol's type resolves to.
    const TypeRecord* TypeOf(const char* name)
    {
        // Searches every scope, and returns null when the name is unknown.
        TypedValue request;
        request.scopeKind = TypedValue::kAnyScope;
        const int index = DModel::SymbolTable().Find(name, request);
        if (index < 0)
            return nullptr;
        return DModel::TypeTable().GetResolvedType(DModel::SymbolTable().Symbol(index)->value.typeIndex);
    }

    fs::path m_folder;
};

TEST_F(ModelTablesTest, IntegerSizesDefineTheirTypes)
{
    // Each size command affects only the definitions after it: i is made while int has 4 bytes and
    // must keep them when INTSIZE 2 comes before j.
    RunAll({"INTSIZE 4", "DEFINE i 100 %int", "INTSIZE 2", "DEFINE j 200 %int", "SHORTSIZE 1",
            "DEFINE s 300 %short", "LONGSIZE 2", "DEFINE l 400 %long"});
    EXPECT_EQ(TypeOf("i")->size, 4);
    EXPECT_EQ(TypeOf("j")->size, 2);
    EXPECT_EQ(TypeOf("s")->size, 1);
    EXPECT_EQ(TypeOf("l")->size, 2);
    EXPECT_EQ(DModel::DataInfo().intSize, 2);
    // A refused size must leave the earlier setting of 2 in force.
    EXPECT_EQ(frame->InterpretCommand("INTSIZE 3"), GrError::IllegalValue);
    EXPECT_EQ(DModel::DataInfo().intSize, 2);
}

TEST_F(ModelTablesTest, ProgramLoadedAgainKeepsItsOwnLayout)
{
    // Both files define a structure S: here it has two U16 members and 4 bytes, in the next file
    // one U08 member and 1 byte. The line endings differ too, so both kinds are read.
    WriteTextFile(Path("a.dbr"), "STRUCT 0 S\r\nDEFTYPE 0 x U16\r\nDEFTYPE 2 y U16\r\nENDSTRUCT 4\r\nDEFINE sa 100 %S\r\n");
    WriteTextFile(Path("b.dbr"), "STRUCT 0 S\nDEFTYPE 0 z U08\nENDSTRUCT 1\nDEFINE sb 200 %S\n");
    // The first file is played again after the second, so S must end with member y once more,
    // while sb keeps the 1-byte layout it was defined with.
    RunAll({"CASE 2", "PLAY \"" + Path("a.dbr") + "\"", "PLAY \"" + Path("b.dbr") + "\"", "PLAY \"" + Path("a.dbr") + "\""});
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
    const DTypeTable& types = DModel::TypeTable();
    EXPECT_EQ(TypeOf("sa")->size, 4);
    EXPECT_GE(types.FindMember(types.FindTopLevel("S"), "y"), 0);
    EXPECT_EQ(TypeOf("sb")->size, 1);
    RunAll({"VALUE sa.y+1"});
    // The value is worked out from addresses: sa lies at 100 hex, y is at offset 2, and adding 1
    // gives 103 hex, which is 259.
    EXPECT_EQ(frame->DataText().GetLine(frame->DataText().CurrentLine()), "Value of sa.y+1 is 0103 hex, 259 decimal");
}

TEST_F(ModelTablesTest, RecordedSymbolsPlayBackEqual)
{
    // STOP ends the recording before the file is read back below.
    RunAll({"DEFINE g 1234", "DEFBASE start 1000 %U16", "DEFINE fa {A}+2", "DEFINE ra &A", "DEFINE arr 2000 %U08[4]",
            "RECORD \"" + Path("symbols.dbr") + "\" S", "STOP"});
    const std::string text = ReadTextFile(Path("symbols.dbr"));
    // The recorded form differs from what was typed: names come out in capitals after "#", and the
    // offset 2 becomes 0002. Each line is looked for separately, so their order is not checked
    // here.
    for (const char* line : {"DEFINE #G 1234\n", "DEFBASE #START 1000 %U16\n", "DEFINE #FA {A}+0002\n",
                             "DEFINE #RA &A\n", "DEFINE #ARR 2000 %U08[4]\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    std::vector<std::string> before;
    const DSymbolTable& symbols = DModel::SymbolTable();
    for (int i = 0; i < symbols.Count(); ++i)
        before.push_back(symbols.QualifiedName(*symbols.Symbol(i)));
    // The table must be empty before playback, or symbols left from before could make the
    // comparison pass.
    RunAll({"CLEARSYMBOLS Y"});
    ASSERT_EQ(symbols.Count(), 0);
    RunAll({"PLAY \"" + Path("symbols.dbr") + "\""});
    ASSERT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
    ASSERT_EQ(symbols.Count(), static_cast<int>(before.size()));
    std::vector<std::string> after;
    for (int i = 0; i < symbols.Count(); ++i)
        after.push_back(symbols.QualifiedName(*symbols.Symbol(i)));
    // Comparing the lists checks the order of the symbols as well as their names.
    EXPECT_EQ(after, before);
    // Equal names do not prove equal contents, so a register variable and the 2-byte type of start
    // are checked as well.
    EXPECT_TRUE(symbols.Symbol(0)->value.isRegisterVariable || symbols.Symbol(1)->value.isRegisterVariable);
    EXPECT_EQ(TypeOf("start")->size, 2);
}

}  // namespace
