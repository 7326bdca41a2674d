// The ImageCraft DBG reader on hand-made debug files with companion image files.
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/loaders/DImageCraftLoader.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "grlib/GrErrors.h"

namespace {

// Writes a debug file and, beside it, an image file with the same base name, then loads the debug
// file alone: the reader takes types, symbols and lines from the text and finds the image by
// itself. Results are read from the symbol and type tables, the fake target's memory and the
// recorded source events.
class DbgReaderTest : public LoaderFixture {
protected:
    // Returns the first symbol with exactly this name, or nullptr, so tests assert on the result
    // before using it.
    const SymbolRecord* Symbol(const std::string& name)
    {
        for (int i = 0; i < symbols->Count(); ++i) {
            if (symbols->Symbol(i)->name == name)
                return symbols->Symbol(i);
        }
        return nullptr;
    }
};

// Addresses are hexadecimal and line numbers decimal. The text covers several edge cases: two
// lines at one address, an unknown type letter (q), line records under main.h and main.s that must
// not show up in the events, and a last line without a line end.
constexpr const char* kProgramDbg =
    "IMAGECRAFT DEBUG FORMAT\r\n"
    "VERSION 1.1\r\n"
    "CPU HC12\r\n"
    "DIR /src/\r\n"
    "STRUCT 4 point\r\n"
    "FIELD 0 x I\r\n"
    "FIELD 2 y I\r\n"
    "STRUCTEND\r\n"
    "FILE main.c\r\n"
    "FUNC main 1000\r\n"
    "LINE 10 1004\r\n"
    "LINE 11 1008\r\n"
    "LINE 12 1008\r\n"
    "DEFLOCAL i -2 I\r\n"
    "DEFREG r 3 c\r\n"
    "DEFSTATIC count 2000 c\r\n"
    "FUNCEND 1010\r\n"
    "DEFGLOBAL origin 2010 S[point]\r\n"
    "DEFGLOBAL table 2020 A[10:5]c\r\n"
    "DEFGLOBAL ptr 2030 pc\r\n"
    "DEFGLOBAL odd 2040 q\r\n"
    "FILE main.h\r\n"
    "LINE 3 1020\r\n"
    "FILE main.s\r\n"
    "LINE 4 1030\r\n"
    "STACK 100\r\n"
    "START 1000";

TEST_F(DbgReaderTest, DefinesTypesSymbolsAndLinesAndLoadsTheCompanionFile)
{
    const std::string path = WriteFile("prog.dbg", kProgramDbg);
    WriteFile("prog.s19", "S1061000AABBCC5D\r\nS9030000FC\r\n");
    ASSERT_EQ(Load(path), 0) << (ui.errorBoxes.empty() ? "" : ui.errorBoxes[0]);

    EXPECT_EQ(Memory(0x1000, 3), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(ProgramCounter(), 0x1000u);
    EXPECT_EQ(sources.executionShown, 1);
    EXPECT_EQ(symbols->GetSymbolStyle(), 2);
    EXPECT_EQ(sources.events, (std::vector<std::string>{"FILE /src/main.c", "FUNCTION main at 0:1000",
                                                        "LINE 10 at 0:1004", "ENDFUNCTION at 0:1010",
                                                        "LINE 12 at 0:1008", "ENDFILE"}));
    struct Expected {
        const char* name;
        uint32_t address;
        int scopeKind;
        const char* typeName;
    };
    // FUNC defines _main at the function's address 0x1000, while main takes the address of its
    // first line, 0x1004. The offset -2 of i is kept in 16 bits as 0xFFFE. The static count has a
    // fixed address but still belongs to the function's scope. In A[10:5] the second number is the
    // element count, and the unknown letter q falls back to X08.
    const Expected expected[] = {
        {"_main", 0x1000, TypedValue::kGlobal, "code"},
        {"main", 0x1004, TypedValue::kGlobal, "code"},
        {"i", 0xFFFE, TypedValue::kFunction, "int"},
        {"count", 0x2000, TypedValue::kFunction, "char"},
        {"origin", 0x2010, TypedValue::kGlobal, "point"},
        {"table", 0x2020, TypedValue::kGlobal, "char[5]"},
        {"ptr", 0x2030, TypedValue::kGlobal, "*char"},
        {"odd", 0x2040, TypedValue::kGlobal, "X08"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const SymbolRecord* symbol = Symbol(e.name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->value.value.Address(), e.address);
        EXPECT_EQ(symbol->value.scopeKind, e.scopeKind);
        EXPECT_EQ(types->TypeName(symbol->value.typeIndex), e.typeName);
    }
    const SymbolRecord* local = Symbol("i");
    ASSERT_NE(local, nullptr);
    // The offset of i counts from register X, so the address alone does not locate it.
    EXPECT_EQ(local->value.registerIndex, DModel::Registers().GetRegIndex("X"));
    const SymbolRecord* reg = Symbol("r");
    ASSERT_NE(reg, nullptr);
    EXPECT_TRUE(reg->value.isRegisterVariable);
    // The number 3 in DEFREG is looked up as the register named R3.
    EXPECT_EQ(reg->value.registerIndex, DModel::Registers().GetRegIndex("R3"));
}

TEST_F(DbgReaderTest, TheModelsSourceManagerReceivesFilesFunctionsAndLines)
{
    // Takes the fixture's recorder out, so that the model's own source manager receives the files,
    // functions and lines.
    SetCurrentSourceInfo(nullptr);
    const std::string path = WriteFile("prog.dbg", kProgramDbg);
    WriteFile("prog.s19", "S9030000FC\r\n");
    ASSERT_EQ(Load(path), 0) << (ui.errorBoxes.empty() ? "" : ui.errorBoxes[0]);
    DSourceManager& manager = DModel::SourceManager();
    const int file = manager.FindFile("main.c");
    ASSERT_GE(file, 0);
    EXPECT_EQ(manager.FullPath(file), "/src/main.c");
    // A negative index means not found: the header's section leaves no file behind.
    EXPECT_LT(manager.FindFile("main.h"), 0);
    EXPECT_GE(manager.FindFunction("main", file), 0);
    ASSERT_EQ(manager.LineCount(), 2);
    LineNumberRecord line;
    ASSERT_TRUE(manager.GetLine(1, line));
    EXPECT_EQ(line.lineNumber, 12);
    EXPECT_EQ(line.address.Address(), 0x1008u);
    EXPECT_EQ(line.file, file);
}

TEST_F(DbgReaderTest, CompanionFileByProcessorFamily)
{
    struct Case {
        const char* cpu;
        const char* companion;
    };
    const Case cases[] = {{"HC12", "c.s19"}, {"HC11", "c.s19"}, {"HC08", "c.s19"}, {"8051", "c.hex"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cpu);
        const std::string path = WriteFile("c.dbg", std::string("IMAGECRAFT DEBUG FORMAT\nCPU ") + c.cpu + "\n");
        // Both possible companions are removed, or the c.s19 written for HC12 would satisfy HC11
        // and the expected open failure would not occur.
        std::remove(Path("c.s19").c_str());
        std::remove(Path("c.hex").c_str());
        EXPECT_EQ(Load(path), GrError::CannotOpenFile);
        // The message argument names the file that was looked for, which shows the extension
        // chosen for this processor.
        EXPECT_EQ(context->MessageArgument(), Path(c.companion));
        // The content is Intel hex even when the name ends in .s19, so the image format is judged
        // by content and not by extension.
        WriteFile(c.companion, ":01005000426D\n");
        EXPECT_EQ(Load(path), 0);
        EXPECT_EQ(Memory(0x50, 1), std::vector<uint8_t>{0x42});
    }
}

TEST_F(DbgReaderTest, ACompanionThatIsItselfADebugFileIsNoImage)
{
    // Read as a debug file, the companion would name itself as its own image, without end.
    const std::string path = WriteFile("loop.dbg", "IMAGECRAFT DEBUG FORMAT\nVERSION 1.0\n");
    WriteFile("loop.hex", "VERSION 1.1\nFILE main.c\n");
    EXPECT_EQ(Load(path), GrError::UnknownFileFormat);
    ASSERT_FALSE(ui.errorBoxes.empty());
    // The error points into the companion, not into loop.dbg, so the user sees which file is
    // wrong.
    EXPECT_NE(ui.errorBoxes.back().find("Line 2  in " + Path("loop.hex")), std::string::npos) << ui.errorBoxes.back();
}

TEST_F(DbgReaderTest, ErrorsNameTheLine)
{
    struct Case {
        const char* name;
        const char* text;
        int result;
        int line;
    };
    // Lines count from 1 and include the header. The last number is 2^32 + 3, which would pass for
    // a valid 3 if it were cut to 32 bits.
    const Case cases[] = {
        {"newer version", "IMAGECRAFT DEBUG FORMAT\nVERSION 1.2\n", GrError::UnsupportedVersion, 2},
        {"unknown keyword", "VERSION 1.0\nCPU HC12\nBOGUS 1\n", GrError::InconsistentFileData, 3},
        {"function without an address", "VERSION 1.0\nFILE a.c\nFUNC f\n", GrError::OperandMissing, 3},
        {"unknown register", "VERSION 1.0\nFILE a.c\nFUNC f 10\nDEFREG r 99 c\n", GrError::NoSuchRegister, 4},
        {"anonymous structure without its number", "VERSION 1.1\nSTRUCT 2 .\n", GrError::OperandMissing, 2},
        {"anonymous structure's number not a number", "VERSION 1.1\nSTRUCT 2 .x\n", GrError::OperandMissing, 2},
        {"anonymous structure's number past 32 bits", "VERSION 1.1\nSTRUCT 2 .4294967299\n", GrError::ValueTooLarge,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.errorBoxes.clear();
        const std::string path = WriteFile("bad.dbg", c.text);
        // The companion is a valid, empty image, so the only possible cause of failure is the
        // debug text.
        WriteFile("bad.hex", ":00000001FF\n");
        EXPECT_EQ(Load(path), c.result);
        // Boxes before the last come from clearing the previous program's tables.
        ASSERT_FALSE(ui.errorBoxes.empty());
        const std::string where = "Line " + std::to_string(c.line) + "  in " + path;
        EXPECT_NE(ui.errorBoxes.back().find(where), std::string::npos) << ui.errorBoxes.back();
    }
}

TEST_F(DbgReaderTest, WideAddressesTakeTheirPageFromThenOn)
{
    const std::string path = WriteFile("wide.dbg",
                                       "VERSION 1.1\n"
                                       "DEFGLOBAL near 0100 c\n"
                                       "DEFGLOBAL far 12345 c\n"
                                       "DEFGLOBAL low 0200 c\n");
    WriteFile("wide.hex", ":00000001FF\n");
    ASSERT_EQ(Load(path), 0);
    struct Expected {
        const char* name;
        uint32_t page;
        uint32_t address;
    };
    // 0x12345 splits into page 1 and address 0x2345. The symbol low, read after far, is on page 0
    // again.
    const Expected expected[] = {{"near", 0, 0x100}, {"far", 1, 0x2345}, {"low", 0, 0x200}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const SymbolRecord* symbol = Symbol(e.name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->value.value.Page(), e.page);
        EXPECT_EQ(symbol->value.value.Address(), e.address);
    }
}

TEST_F(DbgReaderTest, TypeCodesBecomeTypeExpressions)
{
    // The bit field F[4:3] only has to be accepted, since no expectation below names it. The
    // structure .3 has a number in place of a name and is referred to as S[.3].
    const std::string path = WriteFile("types.dbg",
                                       "VERSION 1.1\n"
                                       "STRUCT 2 .3\n"
                                       "FIELD 0 bits F[4:3]\n"
                                       "STRUCTEND\n"
                                       "DEFGLOBAL a 10 S[.3]\n"
                                       "DEFGLOBAL b 20 pA[20:10]c\n"
                                       "DEFGLOBAL c 30 L\n"
                                       "DEFGLOBAL d 40 Z7\n");
    WriteFile("types.hex", ":00000001FF\n");
    ASSERT_EQ(Load(path), 0) << (ui.errorBoxes.empty() ? "" : ui.errorBoxes[0]);
    const struct {
        const char* name;
        const char* typeName;
    } expected[] = {{"a", "Anon3"}, {"b", "*(char[10])"}, {"c", "S32"}, {"d", "X08"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const SymbolRecord* symbol = Symbol(e.name);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(types->TypeName(symbol->value.typeIndex), e.typeName);
    }
}

TEST(ImageCraftHeader, FirstLinesThatChooseTheReader)
{
    // Either the title line or a version 1 line is enough to choose this reader, so files may
    // start without the title. An Intel hex line is refused, which keeps image files out of it.
    EXPECT_TRUE(IsImageCraftHeader("IMAGECRAFT DEBUG FORMAT"));
    EXPECT_TRUE(IsImageCraftHeader("VERSION 1.1"));
    EXPECT_FALSE(IsImageCraftHeader("VERSION 2.0"));
    EXPECT_FALSE(IsImageCraftHeader(":00000001FF"));
}

}  // namespace
