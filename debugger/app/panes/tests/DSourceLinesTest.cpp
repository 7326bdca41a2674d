#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceFixture.h"
#include "grlib/GrErrors.h"

namespace {

// What a store line stands for, in a form a failure message shows.
struct Shown {
    unsigned char kind;
    uint32_t address;  // 0xFFFFFFFF: none
    int lineNumber;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out)
{
    *out << (s.kind ? "source " : "disasm ") << std::hex << s.address << std::dec << " line " << s.lineNumber;
}

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr unsigned char S = SourceLineRecord::kSource;
constexpr unsigned char D = SourceLineRecord::kDisassembly;

// Three source lines; lines 1 and 3 have code at 100 and 110. The code: LDI #05 at 100, NOP at 102,
// JMP 0110 at 103, ten NOPs from 106 to 10F, then LDI #AA at 110 and NOPs.
class SourceLines : public SourceFixture {
protected:
    std::string mainPath;

    void SetUp() override
    {
        SourceFixture::SetUp();
        Poke(0x100, {0x01, 0x05, 0x00, 0x02, 0x01, 0x10});
        Poke(0x110, {0x01, 0xAA});
        mainPath = WriteFile("main.c", "int a;\r\nint b;\r\nint c;\r\n");
        ASSERT_EQ(Run("FILE " + mainPath), 0);
        ASSERT_EQ(Run("FUNCTION main 100"), 0);
        ASSERT_EQ(Run("LINE 1 100"), 0);
        ASSERT_EQ(Run("LINE 3 110"), 0);
        ASSERT_EQ(Run("ENDFUNCTION 11F"), 0);
        ASSERT_EQ(Run("ENDFILE"), 0);
    }
    DSourceLines& Store() { return frame->SourceText(); }
    std::vector<Shown> Records(int count)
    {
        std::vector<Shown> shown;
        for (int i = 0; i < count && i < Store().GetLineCount(); ++i) {
            const SourceLineRecord* r = Store().Record(i);
            shown.push_back({r->kind, r->hasAddress ? r->address.Address() : kNone, r->lineNumber});
        }
        return shown;
    }
};

TEST_F(SourceLines, SourceModeShowsTheFileWithTheAddressesOfItsLines)
{
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kSourceOnly);
    EXPECT_EQ(StoreTexts(), (std::vector<std::string>{
                                 "\x02" "0100 \x01  int a;",
                                 "     \x01  int b;",
                                 "\x02" "0110 \x01  int c;",
                             }));
    EXPECT_EQ(Records(3), (std::vector<Shown>{{S, 0x100, 1}, {S, kNone, 2}, {S, 0x110, 3}}));
    EXPECT_EQ(Sources().CurrentFile(), 0);
    EXPECT_EQ(Store().FileName(), "main.c");
    EXPECT_EQ(Store().FindLineNumber(3), 2);
    EXPECT_EQ(Store().FindLineNumber(4), GrError::NoSuchLine);
    MappedAddress address;
    EXPECT_FALSE(Store().GetLineAddress(1, address));
    ASSERT_TRUE(Store().GetNextLineAddress(1, address));
    EXPECT_EQ(address, MappedAddress(0, 0x110));
}

TEST_F(SourceLines, MixedModeFillsTheCodeBetweenSourceLines)
{
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    ASSERT_EQ(Store().SetPreferredMode(DSourceLines::kMixed, 0, 20), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kMixed);
    std::vector<Shown> expected = {{S, 0x100, 1}, {D, 0x100, 0}, {D, 0x102, 0}, {D, 0x103, 0}};
    for (uint32_t nop = 0x106; nop < 0x110; ++nop)
        expected.push_back({D, nop, 0});
    expected.insert(expected.end(), {{S, kNone, 2}, {S, 0x110, 3}, {D, 0x110, 0}});
    EXPECT_EQ(Records(static_cast<int>(expected.size())), expected);

    // Mixed colour, address column, bytes padded to the longest instruction, mnemonic, operands.
    EXPECT_EQ(Store().GetLine(1), "\x03" "0100       0105   LDI     #05");
    EXPECT_EQ(Store().GetLine(3), "\x03" "0103       020110 JMP     0110");
    EXPECT_EQ(Store().GetLine(4), "\x03" "0106       00     NOP     ");

    EXPECT_EQ(Store().StatusText(0), "Line 1  in main.c");
    EXPECT_EQ(Store().StatusText(5), "Line 1+ in main.c");
    EXPECT_EQ(Store().StatusText(1000), Store().StatusText(Store().GetLineCount() - 1));
}

TEST_F(SourceLines, MixedToSourceKeepsTheSourceLineAtTheTop)
{
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    ASSERT_EQ(Store().SetPreferredMode(DSourceLines::kMixed, 0, 20), 0);
    const int lineTwo = Store().FindLineNumber(2);
    ASSERT_GT(lineTwo, 2);
    // The top line is a disassembly line above source line 2: line 2 comes to the top.
    EXPECT_EQ(Store().SetPreferredMode(DSourceLines::kSourceOnly, lineTwo - 1, 20), 1);
    EXPECT_EQ(Store().GetLineCount(), 3);
    EXPECT_EQ(Records(3), (std::vector<Shown>{{S, 0x100, 1}, {S, kNone, 2}, {S, 0x110, 3}}));
}

// A loop's test compiled below its body: line 2's code lies above line 3's. An address inside
// line 2's code is shown mixed from line 2, not from line 3 (the last line whose address is lower),
// whose code ends before the address is reached.
TEST_F(SourceLines, AnAddressInsideALineOutOfOrderShowsMixedFromThatLine)
{
    const std::string loopPath = WriteFile("loop.c", "a;\nb;\nc;\n");
    for (const std::string& line : {"FILE " + loopPath, std::string("FUNCTION loop 200"), std::string("LINE 1 200"),
                                   std::string("LINE 2 220"), std::string("LINE 3 210"),
                                   std::string("ENDFUNCTION 22F"), std::string("ENDFILE")})
        ASSERT_EQ(Run(line), 0) << line;
    const int top = Store().ShowAddress(MappedAddress(0, 0x222), 20);
    ASSERT_GE(top, 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kMixed);
    EXPECT_EQ(Store().FileName(), "loop.c");
    const int line = Store().FindLineOfAddress(MappedAddress(0, 0x222), 0, -1);
    ASSERT_GE(line, 0);
    EXPECT_EQ(Records(line + 1).back(), (Shown{D, 0x222, 0}));
    // The disassembly below line 2 starts at its address.
    EXPECT_EQ(Records(Store().FindLineNumber(2) + 2).back(), (Shown{D, 0x220, 0}));
}

TEST_F(SourceLines, DisassemblyOnlyOutsideEveryFile)
{
    Poke(0x300, {0x00, 0x01, 0x7E});
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    ASSERT_EQ(Sources().CurrentFile(), 0);
    EXPECT_EQ(Store().ShowAddress(MappedAddress(0, 0x300), 4), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kDisassemblyOnly);
    EXPECT_EQ(Store().ShownFile(), -1);
    EXPECT_EQ(Sources().CurrentFile(), -1);
    EXPECT_EQ(Records(3), (std::vector<Shown>{{D, 0x300, 0}, {D, 0x301, 0}, {D, 0x303, 0}}));
    EXPECT_EQ(Store().GetLine(1), "0301       017E   LDI     #7E");
    EXPECT_EQ(Store().StatusText(0), "");

    // Scrolling on generates more, count lines examined per call.
    const int before = Store().GetLineCount();
    EXPECT_EQ(Store().Disassemble(before - 1, 3), 3);
    EXPECT_EQ(Store().GetLineCount(), before + 3);
}

TEST_F(SourceLines, ShowAddressInsideAFileShowsItsSource)
{
    EXPECT_EQ(Store().ShowAddress(MappedAddress(0, 0x110), 20), 2);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kSourceOnly);
    EXPECT_EQ(Store().ShownFile(), 0);

    // An address between lines brings in the code around it, in mixed mode.
    const int top = Store().ShowAddress(MappedAddress(0, 0x108), 20);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kMixed);
    EXPECT_EQ(top, 0);
    EXPECT_GE(Store().FindLineOfAddress(MappedAddress(0, 0x108), 0, 20), 0);
    // A pane that shows no line at all still gets an answer.
    EXPECT_GE(Store().ShowAddress(MappedAddress(0, 0x10A), 0), 0);
}

TEST_F(SourceLines, SwitchingToDisassemblyKeepsTheAddress)
{
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    ASSERT_EQ(Store().SetPreferredMode(DSourceLines::kDisassemblyOnly, 2, 5), 0);
    EXPECT_EQ(Store().GetMode(), DSourceLines::kDisassemblyOnly);
    // Only instructions, from the address of the top line on; the scope file stays.
    EXPECT_EQ(Records(3), (std::vector<Shown>{{D, 0x110, 0}, {D, 0x112, 0}, {D, 0x113, 0}}));
    EXPECT_EQ(Store().ShownFile(), -1);
    EXPECT_EQ(Sources().CurrentFile(), 0);
}

TEST_F(SourceLines, MissingSourceFileShowsItsLineRecords)
{
    ASSERT_EQ(Run("FILE c:\\nowhere\\gone.c"), 0);
    ASSERT_EQ(Run("LINE 5 208"), 0);
    ASSERT_EQ(Run("LINE 2 200"), 0);
    ASSERT_EQ(Run("FILE c:\\nowhere\\empty.c"), 0);
    ASSERT_EQ(Store().ShowFile(1, 20), 0);
    EXPECT_EQ(StoreTexts(), (std::vector<std::string>{
                                 "\x02" "0200 \x01  Line 2 in missing file c:\\nowhere\\gone.c",
                                 "\x02" "0208 \x01  Line 5 in missing file c:\\nowhere\\gone.c",
                             }));
    EXPECT_EQ(Records(2), (std::vector<Shown>{{S, 0x200, 2}, {S, 0x208, 5}}));
    // Nothing to show at all.
    EXPECT_EQ(Store().ShowFile(2, 20), GrError::NoSuchFile);
    EXPECT_EQ(Store().ShowFile(7, 20), GrError::NoSuchFile);
}

TEST_F(SourceLines, LongSourceLineStaysOneLineInEveryMode)
{
    const std::string longText = "/* " + std::string(400, 'x') + " */";
    const std::string path = WriteFile("long.c", "\tint a;\n" + longText + "\n");
    ASSERT_EQ(Run("FILE " + path), 0);
    ASSERT_EQ(Run("LINE 1 400"), 0);
    ASSERT_EQ(Run("LINE 2 401"), 0);
    Poke(0x400, {0x00, 0x00});
    for (int mode : {DSourceLines::kSourceOnly, DSourceLines::kMixed}) {
        SCOPED_TRACE(mode);
        ASSERT_GE(Store().SetPreferredMode(mode, 0, 20), 0);
        ASSERT_EQ(Store().ShowFile(1, 20), 0);
        const int line = Store().FindLineNumber(2);
        ASSERT_GE(line, 0);
        EXPECT_EQ(Store().GetLine(line), "\x02" "0401 \x01  " + longText);
        EXPECT_EQ(Store().GetLine(0), "\x02" "0400 \x01          int a;");
        const SourceLineRecord* next = Store().Record(line + 1);
        if (next) {
            EXPECT_NE(next->kind, SourceLineRecord::kSource);
        }
    }
}

TEST_F(SourceLines, DisassemblerErrorAddsNoLine)
{
    Poke(0x500, {0x00, 0xFF});
    EXPECT_EQ(Store().ShowAddress(MappedAddress(0, 0x500), 4), -27);
    EXPECT_EQ(Store().GetLineCount(), 1);
}

TEST_F(SourceLines, CaptureReceivesTheDisassembledLines)
{
    const std::string capture = (folder / "unasm.txt").generic_string();
    ASSERT_EQ(Run("CAPTURE \"" + capture + "\""), 0);
    Poke(0x600, {0x01, 0x42});
    ASSERT_EQ(Store().ShowAddress(MappedAddress(0, 0x600), 1), 0);
    frame->CloseCapture();
    EXPECT_EQ(ReadFile(capture).rfind("\n0600\t\tLDI #42\n", 0), 0u) << ReadFile(capture);
}

}  // namespace
