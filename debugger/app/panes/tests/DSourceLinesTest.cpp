#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SourceFixture.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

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

TEST_F(SourceLines, TheMarkStaysOnItsTextAsDisassemblyComesAndGoes)
{
    ASSERT_EQ(Store().ShowFile(0, 20), 0);
    // Source line 3, then mixed: the disassembly of line 1 goes in above it.
    Store().SetMark(2);
    ASSERT_EQ(Store().SetPreferredMode(DSourceLines::kMixed, 0, 20), 0);
    ASSERT_EQ(Store().Mark(), Store().FindLineNumber(3));
    EXPECT_EQ(Store().StatusText(Store().Mark()), "Line 3  in main.c");
    // On an instruction of line 1, back to source: the mark goes to line 1.
    Store().SetMark(3);
    ASSERT_EQ(Store().Record(3)->kind, D);
    ASSERT_EQ(Store().SetPreferredMode(DSourceLines::kSourceOnly, 0, 20), 0);
    EXPECT_EQ(Store().Mark(), 0);
    // Another file's lines hold nothing of it, nor does a line past the end.
    Store().Clear();
    EXPECT_EQ(Store().Mark(), -1);
    Store().SetMark(0);
    EXPECT_EQ(Store().Mark(), -1);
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

// The dummy target that records its reads and refuses every read that reaches `refusedFrom` or
// beyond, as a board whose memory ends there.
class ReadRecordingComm : public DFakeComm {
public:
    using DFakeComm::DFakeComm;
    std::vector<std::pair<uint32_t, int>> reads;
    uint32_t refusedFrom = 0x10000;

    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        reads.emplace_back(address.Address(), count);
        for (int i = 0; i < count; ++i) {
            if (MappedAddress::Mask(address.Address() + static_cast<uint32_t>(i)) >= refusedFrom)
                return GrError::BadResponse;
        }
        return DFakeComm::ReadMemory(address, destination, count);
    }
};

// What the store made of one line, and what the disassembler makes of the same address reading
// straight from the interface, line after line, as the store did before it read its window whole.
struct DecodedLine {
    uint32_t address;
    uint32_t next;
    std::string tail;  // the bytes, the mnemonic and the operands as the line shows them
    bool operator==(const DecodedLine&) const = default;
};

void PrintTo(const DecodedLine& d, std::ostream* out)
{
    *out << std::hex << d.address << "->" << d.next << std::dec << " \"" << d.tail << "\"";
}

class WindowReads : public SourceLines {
protected:
    std::unique_ptr<ReadRecordingComm> reading;

    void SetUp() override
    {
        SourceLines::SetUp();
        reading = std::make_unique<ReadRecordingComm>(4);
        ASSERT_EQ(reading->Open(ui), 0);
        DModel::SetCommInterface(reading.get());
    }
    void TearDown() override
    {
        DModel::SetCommInterface(comm.get());
        SourceLines::TearDown();
    }
    // Instructions of every length from `at`, `count` of them, wrapping at the end of the space.
    void WriteCode(uint32_t at, int count)
    {
        static const std::vector<uint8_t> kInstructions[] = {{0x00}, {0x01, 0x5A}, {0x02, 0x12, 0x34}, {0x03}};
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            const std::vector<uint8_t>& instruction = kInstructions[(i * 7 + i / 3) % 4];
            bytes.insert(bytes.end(), instruction.begin(), instruction.end());
        }
        ASSERT_EQ(reading->WriteMemory(MappedAddress(0, at), bytes.data(), static_cast<int>(bytes.size())), 0);
    }
    std::string Tail(const DDisassembler& d, int length) const
    {
        std::string tail;
        const int shown = std::min(length, static_cast<int>(d.InstructionBuffer().size()));
        for (int i = 0; i < shown; ++i)
            tail += GrFormat("%02X", {static_cast<unsigned>(d.InstructionBuffer()[static_cast<size_t>(i)])});
        for (int i = shown; i < d.LongestInstruction(); ++i)
            tail += "  ";
        return tail + GrFormat(" %-7s %s", {d.OpCodeString(), d.ArgumentString()});
    }
    // The disassembly lines of the store, from the first.
    std::vector<DecodedLine> StoreLines()
    {
        std::vector<DecodedLine> lines;
        for (int i = 0; i < Store().GetLineCount(); ++i) {
            const SourceLineRecord* r = Store().Record(i);
            const std::string& text = Store().GetLine(i);
            const size_t bytesAt = static_cast<size_t>(MappedAddress::FormatWidth() + 6);
            lines.push_back({r->address.Address(), r->nextAddress.Address(), text.size() > bytesAt ? text.substr(bytesAt) : ""});
        }
        return lines;
    }
    // `count` lines from `at` through the disassembler alone; the error that ended them in `error`.
    std::vector<DecodedLine> LineByLine(uint32_t at, int count, int& error)
    {
        std::vector<DecodedLine> lines;
        error = 0;
        MappedAddress address(0, at);
        for (int i = 0; i < count; ++i) {
            const int length = disassembler.DisLine(DIS_DISPLAY, address);
            if (length < 0) {
                error = length;
                break;
            }
            lines.push_back({address.Address(), disassembler.NextAddress().Address(), Tail(disassembler, length)});
            address = disassembler.NextAddress();
        }
        return lines;
    }
};

// A stop's window (disassembly only, a new store) is read in one request wherever the target can
// give it; the lines are those that reading line by line makes. At the end of the address space the
// lines that cross it read as they did (the interface wraps); where the target refuses the block the
// lines before the refused memory still show, and the refusal is the store's error, as before.
TEST_F(WindowReads, AWindowIsReadInOneRequestAndDecodesAsLineByLine)
{
    constexpr int kLines = 25;
    const struct Case {
        const char* what;
        uint32_t start;
        uint32_t refusedFrom;
        size_t maxReads;
    } cases[] = {
        // One read for the whole window.
        {"inside the space", 0x0700, 0x10000, 1},
        // Up to the end, each line that crosses it on its own, then from address 0 on.
        {"across the end of the space", 0xFFE8, 0x10000, 4},
        // The refused block, then line by line up to the refused line.
        {"into memory the target refuses", 0x0800, 0x0820, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCode(c.start, kLines + 1);
        reading->refusedFrom = c.refusedFrom;
        int lineByLineError = 0;
        const std::vector<DecodedLine> expected = LineByLine(c.start, kLines + 1, lineByLineError);
        Store().Clear();
        reading->reads.clear();
        const int rc = Store().ShowAddress(MappedAddress(0, c.start), kLines);
        EXPECT_LE(reading->reads.size(), c.maxReads);
        if (lineByLineError != 0) {
            EXPECT_EQ(rc, lineByLineError);
        } else {
            EXPECT_EQ(rc, 0);
        }
        EXPECT_EQ(StoreLines(), expected);
        EXPECT_GT(expected.size(), 10u);
    }
}

// Lines made while the pane scrolls are read in one request per scroll, and only as many bytes as
// the new lines may need: a line down reads one instruction's bytes.
TEST_F(WindowReads, ScrollingReadsOnlyTheNewLines)
{
    WriteCode(0x0900, 80);
    ASSERT_EQ(Store().ShowAddress(MappedAddress(0, 0x0900), 10), 0);
    const int before = Store().GetLineCount();
    reading->reads.clear();
    ASSERT_EQ(Store().Disassemble(1, 10), 1);
    EXPECT_EQ(reading->reads, (std::vector<std::pair<uint32_t, int>>{{Store().Record(before)->address.Address(), 3}}));
    reading->reads.clear();
    ASSERT_GT(Store().Disassemble(before, 10), 1);
    EXPECT_EQ(reading->reads.size(), 1u);
    int error = 0;
    EXPECT_EQ(StoreLines(), LineByLine(0x0900, Store().GetLineCount(), error));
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
