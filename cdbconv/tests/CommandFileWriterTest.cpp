// The command file written from debug records: sections, scope lines, addresses and messages.
#include "cdbconv/CdbReader.h"
#include "cdbconv/CommandFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The outcome of one run. output is filled even when ok is false.
struct Conversion {
    bool ok;
    std::string output;
    std::string messages;
};

// Takes the text through the writer's order of calls: attach an output, read the records, write
// the sections, add the LOAD line, close.
Conversion Convert(const std::string& cdb)
{
    std::ostringstream out, messages;
    CommandFileWriter writer(messages);
    writer.Attach(out);
    std::istringstream in(cdb);
    // A failed read skips WriteSections, but the LOAD line and Close still run, so the tests can
    // check that bad input leaves a closed file.
    bool ok = ReadCdbRecords(in, writer) && writer.WriteSections();
    // Written before Close, which is why LOAD stands in front of the closing ENDF, ENDFILE and
    // "MODE 2" in the expected texts.
    writer.WriteLine("LOAD test.ihx");
    writer.Close();
    return {ok, out.str(), messages.str()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Index of the first line equal to text at or after from; -1 when none.
int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    // The search includes from itself, so looking for a second copy has to start one past the
    // first.
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i] == text)
            return i;
    return -1;
}

const char* kHeader = "LASTFILELOADED\nRADIX 10\nMSBFIRST 0\nCASE 2\nSMALLPOINTERSIZE 1\nPOINTERSIZE 2\n"
                      "LARGEPOINTERSIZE 3\n";

TEST(CommandFileWriter, OneModuleOneFunctionOneLine)
{
    Conversion c = Convert("M:main\n"
                           "F:G$main$0$0({2}DF,SI:S),C,0,0,0,0,0\n"
                           "L:G$main$0$0:60\n"
                           "L:XG$main$0$0:7f\n"
                           "L:C$main.c$5$1$1:64\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.messages, "");
    EXPECT_EQ(c.output, std::string(kHeader)
                            + "FILE main\nENDFILE\nFILE main.c\nLINE 5 C:0x64\nREM Modules\nREM Structures\n"
                              "REM Functions\nENDFILE\nFILE main\nFUNC main C:0x60\nENDF C:0x7f\n"
                              "DEF main c:0x60 %S16\nREM Symbols\nLOAD test.ihx\nENDFILE\nMODE 2");
}

struct SymbolLineCase {
    const char* name;
    const char* record;
    const char* line;
};

// A register variable gets a DEFS line with its first register only if the list runs upwards
// without a gap and covers the size: [r6,r7] for 2 bytes gives &R6. For [r7,r6], [r5,r7] or a lone
// [r7] with 2 bytes a REM line is written instead, since a start register alone could not describe
// where the value lies.
const SymbolLineCase kSymbolLines[] = {
    {"code", "S:G$t$0$0({2}SI:S),C,0,0\nL:G$t$0$0:1A0", "DEF t c:0x1a0 %S16"},
    {"static code", "S:G$t$0$0({2}SI:S),D,0,0\nL:G$t$0$0:1A0", "DEF t c:0x1a0 %S16"},
    {"internal RAM", "S:G$t$0$0({1}SC:U),E,0,0\nL:G$t$0$0:30", "DEF t 0:0x30 %U08"},
    {"indirect RAM", "S:G$t$0$0({1}SC:U),G,0,0\nL:G$t$0$0:90", "DEF t 0:0x90 %U08"},
    {"internal stack", "S:G$t$0$0({1}SC:U),B,0,0\nL:G$t$0$0:50", "DEF t 0:0x50 %U08"},
    {"external data", "S:G$t$0$0({1}SC:U),F,0,0\nL:G$t$0$0:8000", "DEF t d:0x8000 %U08"},
    {"paged external data", "S:G$t$0$0({1}SC:U),P,0,0\nL:G$t$0$0:12", "DEF t d:0x12 %U08"},
    {"external stack", "S:G$t$0$0({1}SC:U),A,0,0\nL:G$t$0$0:40", "DEF t d:0x40 %U08"},
    {"bit", "S:G$t$0$0({1}SB0$1:U),H,0,0\nL:G$t$0$0:3", "DEF t b:0x3 %U08:1@0"},
    {"SFR", "S:G$t$0$0({1}SC:U),I,0,0\nL:G$t$0$0:90", "DEF t f:0x90 %U08"},
    {"sbit", "S:G$t$0$0({1}SX:U),J,0,0\nL:G$t$0$0:92", "DEF t b:0x92 %B08"},
    {"unknown space as code", "S:G$t$0$0({1}SC:U),Z,0,0\nL:G$t$0$0:5", "DEF t c:0x5 %U08"},
    {"register variable", "S:Lm.f$t$1_0$4({2}SI:S),R,0,0,[r6,r7]", "DEFS t &R6 %S16"},
    {"one register", "S:Lm.f$t$1_0$4({1}SC:U),R,0,0,[r7]", "DEFS t &R7 %U08"},
    {"four registers", "S:Lm.f$t$1_0$4({4}SL:U),R,0,0,[r4,r5,r6,r7]", "DEFS t &R4 %U32"},
    {"a generic pointer in registers", "S:Lm.f$t$1_0$4({3}DG,SC:U),R,0,0,[r1,r2,r3]", "DEFS t &R1 %^?>*U08"},
    {"registers out of order", "S:Lm.f$t$1_0$4({2}SI:S),R,0,0,[r7,r6]", "REM t is held in registers r7,r6"},
    {"registers with a gap", "S:Lm.f$t$1_0$4({2}SI:S),R,0,0,[r5,r7]", "REM t is held in registers r5,r7"},
    {"fewer registers than bytes", "S:Lm.f$t$1_0$4({2}SI:S),R,0,0,[r7]", "REM t is held in registers r7"},
    {"no register", "S:Lm.f$t$1_0$4({3}DG,SC:U),R,0,0,[]", "REM t has no address"},
    {"never linked", "S:G$t$0$0({2}SI:S),E,0,0", "REM t has no address"},
};

TEST(CommandFileWriter, WritesSymbolLocationsOnTheTargetsPages)
{
    for (const SymbolLineCase& c : kSymbolLines) {
        SCOPED_TRACE(c.name);
        Conversion conv = Convert(std::string("M:m\n") + c.record + "\n");
        EXPECT_TRUE(conv.ok);
        std::vector<std::string> lines = Lines(conv.output);
        EXPECT_GT(FindLine(lines, c.line, FindLine(lines, "REM Symbols")), 0) << conv.output;
    }
}

// Offsets are written as a sign and a positive hex number, so -3 becomes bp-0x3. The bp record
// comes after the locals in the input, yet DEFREG must precede the functions and symbols, so these
// sections can be written only after reading.
TEST(CommandFileWriter, StackLocalsAreWrittenRelativeToBpInsideTheirFunction)
{
    Conversion c = Convert("M:main\n"
                           "F:G$main$0$0({2}DF,SI:S),C,0,0,0,0,0\n"
                           "S:Lmain$x$1$1({2}SI:S),B,1,-3\n"
                           "S:Lmain$y$1$1({2}SI:S),B,1,2\n"
                           "S:G$bp$0$0({1}SC:U),E,0,0\n"
                           "L:G$bp$0$0:1c\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.messages, "");
    std::vector<std::string> lines = Lines(c.output);
    int defreg = FindLine(lines, "DEFREG bp 0:0x1c 1");
    int symbols = FindLine(lines, "REM Symbols");
    // Searched from the symbols section on, where a function is opened by name alone, without an
    // address, to hold its locals.
    int func = FindLine(lines, "FUNC main", symbols);
    int x = FindLine(lines, "DEFS x bp-0x3 %S16", func);
    int y = FindLine(lines, "DEFS y bp+0x2 %S16", func);
    int endf = FindLine(lines, "ENDF", func);
    EXPECT_GT(defreg, 0);
    EXPECT_LT(defreg, FindLine(lines, "REM Functions"));
    EXPECT_GT(func, symbols);
    EXPECT_GT(x, func);
    EXPECT_GT(y, x);
    EXPECT_GT(endf, y);
}

// A missing bp makes WriteSections return false but does not cut the output short: x still gets
// its bp-relative line, and g, which needs no bp, its address.
TEST(CommandFileWriter, StackSymbolsWithoutBpPrintTheErrorAndFailAfterWritingEverything)
{
    Conversion c = Convert("M:main\nS:Lmain$x$1$1({2}SI:S),B,1,-3\nS:G$g$0$0({1}SC:U),E,0,0\nL:G$g$0$0:30\n");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.messages, "Error: you have used stack-relative symbols, but have not defined bp.\n"
                          "  You must compile the library module _bp.c with --debug\n"
                          "  Either add _bp.c to your build, or place _bp.cdb in the library\n"
                          "  directory with _bp.rel.\n");
    EXPECT_EQ(c.output.find("DEFREG"), std::string::npos);
    std::vector<std::string> lines = Lines(c.output);
    EXPECT_GT(FindLine(lines, "DEF g 0:0x30 %U08"), FindLine(lines, "REM Symbols")) << c.output;
    EXPECT_GT(FindLine(lines, "DEFS x bp-0x3 %S16"), 0) << c.output;
}

// Where the frame pointer comes from: a debug record of "bp" when there is one, else the address the
// linker map gave (the stock libraries define it without a debug record).
TEST(CommandFileWriter, TheFramePointerComesFromItsRecordElseFromTheLinkerMap)
{
    struct Case {
        const char* name;
        const char* cdb;
        std::optional<uint32_t> mapAddress;
        const char* defreg;   // nullptr: none
        bool ok;
    };
    const char* kLocal = "M:main\nS:Lmain$x$1$1({2}SI:S),B,1,-3\n";
    // This string has to outlive the table below, which keeps only pointers into it.
    const std::string withRecord = std::string(kLocal) + "S:G$bp$0$0({1}SC:U),E,0,0\nL:G$bp$0$0:1c\n";
    // With both sources present, 0x1c from the record wins over 0x8 from the map. Without a symbol
    // on the stack the map address goes unused: no DEFREG line and no failure.
    const Case cases[] = {
        {"record only", withRecord.c_str(), std::nullopt, "DEFREG bp 0:0x1c 1", true},
        {"map only", kLocal, 0x08, "DEFREG bp 0:0x8 1", true},
        {"record before map", withRecord.c_str(), 0x08, "DEFREG bp 0:0x1c 1", true},
        {"neither", kLocal, std::nullopt, nullptr, false},
        {"map without stack symbols", "M:main\nS:G$g$0$0({1}SC:U),E,0,0\n", 0x08, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out, messages;
        CommandFileWriter writer(messages);
        writer.Attach(out);
        std::istringstream in(c.cdb);
        ASSERT_TRUE(ReadCdbRecords(in, writer));
        // The map address is handed over after the records are read and before WriteSections,
        // which writes the DEFREG line from it.
        if (c.mapAddress)
            writer.SetFramePointerAddress(*c.mapAddress);
        EXPECT_EQ(writer.WriteSections(), c.ok);
        writer.Close();
        std::vector<std::string> lines = Lines(out.str());
        int defregs = 0;
        // rfind at position 0 tests for a prefix. Counting catches a second DEFREG, which a search
        // for the expected line would miss.
        for (const std::string& line : lines)
            defregs += line.rfind("DEFREG", 0) == 0;
        EXPECT_EQ(defregs, c.defreg ? 1 : 0) << out.str();
        if (c.defreg) {
            int defreg = FindLine(lines, c.defreg);
            EXPECT_GT(defreg, FindLine(lines, "REM Structures")) << out.str();
            EXPECT_LT(defreg, FindLine(lines, "REM Functions")) << out.str();
        }
    }
}

// The locals come in the order a, b, a. The writer keeps that order by closing and reopening
// scopes, so fa is opened twice. In the older form the module has to be found through the
// function's F record.
TEST(CommandFileWriter, LocalsAreWrittenUnderTheirOwnModule)
{
    // Both forms: sdcc 4.x scopes a local "module.function"; the older form names the function only.
    const char* kInputs[] = {
        "M:a\nF:G$fa$0_0$0({2}DF,SI:S),C,0,0,0,0,0\nM:b\nF:Fb$fb$0_0$0({2}DF,SI:S),C,0,0,0,0,0\n"
        "S:La.fa$x$1_0$1({2}SI:S),E,0,0\nS:Lb.fb$y$1_0$1({2}SI:S),E,0,0\nS:La.fa$z$1_0$1({2}SI:S),E,0,0\n"
        "L:La.fa$x$1_0$1:20\nL:Lb.fb$y$1_0$1:22\nL:La.fa$z$1_0$1:24\n",
        "M:a\nF:G$fa$0$0({2}DF,SI:S),C,0,0,0,0,0\nM:b\nF:Fb$fb$0$0({2}DF,SI:S),C,0,0,0,0,0\n"
        "S:Lfa$x$1$1({2}SI:S),E,0,0\nS:Lfb$y$1$1({2}SI:S),E,0,0\nS:Lfa$z$1$1({2}SI:S),E,0,0\n"
        "L:Lfa$x$1$1:20\nL:Lfb$y$1$1:22\nL:Lfa$z$1$1:24\n",
    };
    for (const char* input : kInputs) {
        SCOPED_TRACE(input);
        Conversion c = Convert(input);
        EXPECT_TRUE(c.ok);
        std::vector<std::string> lines = Lines(c.output);
        int symbols = FindLine(lines, "REM Symbols");
        std::vector<std::string> section(lines.begin() + symbols + 1, lines.end());
        // The first ENDFILE closes the module left open by the functions section. The scope of z
        // is still open when LOAD is written, so Close adds its ENDF and ENDFILE.
        const std::vector<std::string> expected = {
            "ENDFILE", "FILE a", "FUNC fa", "DEFS x 0:0x20 %S16", "ENDF", "ENDFILE", "FILE b", "FUNC fb",
            "DEFS y 0:0x22 %S16", "ENDF", "ENDFILE", "FILE a", "FUNC fa", "DEFS z 0:0x24 %S16",
            "LOAD test.ihx", "ENDF", "ENDFILE", "MODE 2",
        };
        EXPECT_EQ(section, expected);
    }
}

// A file static belongs to no function, so ENDF must come before s, or s would stand among the
// locals of f. The module stays the same, so no FILE line lies between them.
TEST(CommandFileWriter, FileStaticsCloseAnOpenFunction)
{
    Conversion c = Convert("M:a\nF:G$f$0$0({2}DF,SI:S),C,0,0,0,0,0\nS:Lf$x$1$1({2}SI:S),E,0,0\n"
                           "S:Fa$s$0$0({2}SI:S),E,0,0\nL:Lf$x$1$1:30\nL:Fa$s$0$0:32\n");
    std::vector<std::string> lines = Lines(c.output);
    int x = FindLine(lines, "DEFS x 0:0x30 %S16");
    ASSERT_GT(x, 0);
    EXPECT_EQ(lines[x + 1], "ENDF");
    EXPECT_EQ(lines[x + 2], "DEFS s 0:0x32 %S16");
}

// The address has to reach both records of shared, not just the first one found. The links for f
// carry no sublevel, yet must find records written with $0_0.
TEST(CommandFileWriter, LinkRecordsReachEveryRecordOfTheirKey)
{
    // Module a declares the global extern, module b defines it: the same key twice.
    Conversion c = Convert("M:a\nS:G$shared$0_0$0({2}SI:S),E,0,0\nF:G$f$0_0$0({2}DF,SI:S),C,0,0,0,0,0\n"
                           "S:G$f$0_0$0({2}DF,SI:S),C,0,0\n"
                           "M:b\nS:G$shared$0_0$0({2}SI:S),E,0,0\nS:G$f$0_0$0({2}DF,SI:S),C,0,0\n"
                           "L:G$shared$0_0$0:8\nL:G$f$0$0:120\nL:XG$f$0$0:140\n");
    EXPECT_TRUE(c.ok);
    std::vector<std::string> lines = Lines(c.output);
    int symbols = FindLine(lines, "REM Symbols");
    int shared1 = FindLine(lines, "DEF shared 0:0x8 %S16", symbols);
    EXPECT_GT(shared1, 0);
    EXPECT_GT(FindLine(lines, "DEF shared 0:0x8 %S16", shared1 + 1), 0);
    int f1 = FindLine(lines, "DEF f c:0x120 %S16", symbols);
    EXPECT_GT(f1, 0);
    EXPECT_GT(FindLine(lines, "DEF f c:0x120 %S16", f1 + 1), 0);
    EXPECT_GT(FindLine(lines, "FUNC f C:0x120"), 0);
    EXPECT_GT(FindLine(lines, "ENDF C:0x140"), 0);
    // An address of 0 here would betray a record that no link record had reached.
    EXPECT_EQ(c.output.find(" 0:0x0 "), std::string::npos);
    EXPECT_EQ(c.output.find(" c:0x0 "), std::string::npos);
}

// A pointer can name only a structure already begun: s2 comes before s3, so its pointer becomes
// void, while s3 can name s2 and node can name itself. A structure held by value must come first.
// The end of s3 is offset 3 plus 3 bytes.
TEST(CommandFileWriter, StructuresFollowTheStructuresTheyHoldAndPointToKnownOnes)
{
    // s2 points to s3, s3 points back to s2 and holds one by value; node points to itself.
    Conversion c = Convert("M:t\n"
                           "T:Ft$s2[({0}S:S$p$0_0$0({3}DG,STs3:S),Z,0,0)]\n"
                           "T:Ft$s3[({0}S:S$q$0_0$0({3}DG,STs2:S),Z,0,0)({3}S:S$e$0_0$0({3}STs2:S),Z,0,0)]\n"
                           "T:Ft$outer[({0}S:S$in$0_0$0({6}DA2d,STs3:S),Z,0,0)]\n"
                           "T:Ft$node[({0}S:S$next$0_0$0({1}DD,STnode:S),Z,0,0)]\n");
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.messages, "");
    std::vector<std::string> lines = Lines(c.output);
    int from = FindLine(lines, "REM Structures");
    std::vector<std::string> section(lines.begin() + from + 1, lines.begin() + FindLine(lines, "REM Functions"));
    const std::vector<std::string> expected = {
        "STRUCT 0 s2", "DEFT 0x0 p %^?>*void", "ENDS 0x3",
        "STRUCT 0 s3", "DEFT 0x0 q %^?>*s2", "DEFT 0x3 e %s2", "ENDS 0x6",
        "STRUCT 0 outer", "DEFT 0x0 in %s3[2]", "ENDS 0x6",
        "STRUCT 0 node", "DEFT 0x0 next %^0<*node", "ENDS 0x1",
    };
    EXPECT_EQ(section, expected);
}

// outer holds inner by value but comes first in the input, so inner is written ahead of it, and
// not again at its own place. The end of outer is offset 2 plus 1 byte.
TEST(CommandFileWriter, EmbeddedStructuresComeFirst)
{
    Conversion c = Convert("M:t\n"
                           "T:Ft$outer[({0}S:S$a$0$0({2}STinner:S),Z,0,0)({2}S:S$b$0$0({1}SC:U),Z,0,0)]\n"
                           "T:Ft$inner[({0}S:S$x$0$0({2}SI:U),Z,0,0)]\n");
    EXPECT_TRUE(c.ok);
    std::vector<std::string> lines = Lines(c.output);
    int inner = FindLine(lines, "STRUCT 0 inner");
    int outer = FindLine(lines, "STRUCT 0 outer");
    EXPECT_GT(inner, 0);
    EXPECT_GT(outer, inner);
    EXPECT_EQ(FindLine(lines, "STRUCT 0 inner", inner + 1), -1);
    EXPECT_EQ(lines[outer + 3], "ENDS 0x3");
}

struct FailureCase {
    const char* name;
    const char* input;
    const char* messages;
};

// An undefined member structure can be told only after the type records are read, as a later one
// may still define it. A structure holding itself by value has no finite size, unlike node above,
// which holds just a pointer.
const FailureCase kFailures[] = {
    {"unknown record kind", "M:a\nZ:x\n", "Unknown CDB record type Z\n"},
    {"record without colon", "M\n", "Bad CDB record format:M\n"},
    {"unknown link kind", "L:Q$a$b:12\n", "Unknown Link record type Q\n  $a$b:12\n"},
    {"bad function scope", "M:a\nF:L$f$0$0({2}DF,SI:S),C,0,0,0,0,0\n", "Bad function scope L\n"},
    {"bad symbol scope", "M:a\nS:Q$f$0$0({2}SI:S),E,0,0\n", "Unknown symbol scope Q\n"},
    {"undefined member structure", "M:a\nT:Fa$s[({0}S:S$m$0$0({2}STnone:S),Z,0,0)]\n",
     "Undefined datatype none in struct s\n"},
    {"structure holding itself", "M:a\nT:Fa$s[({0}S:S$m$0$0({2}STs:S),Z,0,0)]\n",
     "Recursive datatype s in struct s\n"},
};

// The exact message shows that work stops at the first error. The last six characters are "MODE
// 2", with no line end behind them.
TEST(CommandFileWriter, ABadRecordStopsWithItsMessageAndStillCloses)
{
    for (const FailureCase& f : kFailures) {
        SCOPED_TRACE(f.name);
        Conversion c = Convert(f.input);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.messages, f.messages);
        const std::string ending = "LOAD test.ihx\n";
        EXPECT_NE(c.output.find(ending), std::string::npos);
        EXPECT_EQ(c.output.substr(c.output.size() - 6), "MODE 2");
    }
}

// The 120 members of 2 bytes put member 119 at 238, 0xee, and the end at 240, 0xf0. The last link
// record has no line end and must still reach its symbol.
TEST(CommandFileWriter, ReadsLongLinesCrLfAndALastLineWithoutLineEnd)
{
    std::string record = "T:Fm$big[";
    for (int i = 0; i < 120; ++i)
        record += "({" + std::to_string(2 * i) + "}S:S$structure_member_" + std::to_string(i) + "$0_0$0({2}SI:U),Z,0,0)";
    record += "]";
    ASSERT_GT(record.size(), 5000u);
    Conversion c = Convert("M:m\r\n" + record + "\r\nS:G$last$0$0({1}SC:U),E,0,0\r\nL:G$last$0$0:7f");
    EXPECT_TRUE(c.ok);
    std::vector<std::string> lines = Lines(c.output);
    int start = FindLine(lines, "STRUCT 0 big");
    ASSERT_GT(start, 0);
    EXPECT_EQ(lines[start + 1], "DEFT 0x0 structure_member_0 %U16");
    EXPECT_EQ(lines[start + 120], "DEFT 0xee structure_member_119 %U16");
    EXPECT_EQ(lines[start + 121], "ENDS 0xf0");
    EXPECT_GT(FindLine(lines, "DEF last 0:0x7f %U08"), 0);
    EXPECT_EQ(c.output.find('\r'), std::string::npos);
}

// The reader takes the file in blocks: a CR LF split between two blocks, a record longer than a
// block, and records cut by later block ends all arrive whole.
TEST(CommandFileWriter, RecordsAcrossTheReadersBlocks)
{
    std::string cdb = "M:m\r\n";
    // An assembler line record (ignored) whose CR is the last byte of the first block.
    const std::string head = "L:A$";
    const std::string tail = "$1:0\r";
    // The filler is the block size less the bytes already there, the head and the tail. That makes
    // the carriage return the last byte of the first block and the line feed the first byte of the
    // next.
    cdb += head + std::string(kCdbReadBlockBytes - cdb.size() - head.size() - tail.size(), 'p') + tail;
    ASSERT_EQ(cdb.size(), kCdbReadBlockBytes);
    cdb += "\nS:G$first$0$0({1}SC:U),E,0,0\r\nL:G$first$0$0:10\r\n";
    // A structure of more members than one block holds.
    const int kMembers = 20000;
    std::string record = "T:Fm$wide[";
    for (int i = 0; i < kMembers; ++i)
        record += "({" + std::to_string(i) + "}S:S$member_with_a_long_name_" + std::to_string(i)
                  + "$0_0$0({1}SC:U),Z,0,0)";
    record += "]";
    ASSERT_GT(record.size(), kCdbReadBlockBytes);
    cdb += record + "\r\n";
    const int kSymbols = 30000;
    for (int i = 0; i < kSymbols; ++i) {
        std::ostringstream records;
        records << "S:G$s" << i << "$0$0({2}SI:S),E,0,0\r\nL:G$s" << i << "$0$0:" << std::hex << (i % 100) << "\r\n";
        cdb += records.str();
    }
    ASSERT_GT(cdb.size(), 3 * kCdbReadBlockBytes);

    Conversion c = Convert(cdb);
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.messages, "");
    EXPECT_EQ(c.output.find('\r'), std::string::npos);
    std::vector<std::string> lines = Lines(c.output);
    EXPECT_GT(FindLine(lines, "DEF first 0:0x10 %U08"), 0);
    const int start = FindLine(lines, "STRUCT 0 wide");
    ASSERT_GT(start, 0);
    // Members take one byte each, so the last lies at 19999, 0x4e1f, and the end is 20000, 0x4e20.
    // The STRUCT line comes first, which makes start + kMembers the last DEFT line.
    EXPECT_EQ(lines[start + kMembers], "DEFT 0x4e1f member_with_a_long_name_19999 %U08");
    EXPECT_EQ(lines[start + kMembers + 1], "ENDS 0x4e20");
    int at = FindLine(lines, "REM Symbols");
    // Looks up 31 symbols instead of all 30000. Each search starts where the one before it ended,
    // so the symbols must also keep their input order.
    for (int i = 0; i < kSymbols; i += 997) {
        SCOPED_TRACE(i);
        std::ostringstream expected;
        expected << "DEF s" << i << " 0:0x" << std::hex << (i % 100) << " %S16";
        at = FindLine(lines, expected.str(), at);
        ASSERT_GT(at, 0);
    }
}

// Several spaces share a page: A, F and P all give d. Hex digits come out in lower case, and zero
// keeps one digit.
TEST(CommandFileWriter, PagesOfTheAddressSpaces)
{
    struct PageRow {
        char space;
        const char* page;
    };
    const PageRow kPages[] = {
        {'A', "d"}, {'B', "0"}, {'C', "c"}, {'D', "c"}, {'E', "0"}, {'F', "d"}, {'G', "0"},
        {'H', "b"}, {'I', "f"}, {'J', "b"}, {'K', "c"}, {'P', "d"}, {'Z', "c"},
    };
    for (const PageRow& row : kPages) {
        SCOPED_TRACE(row.space);
        EXPECT_STREQ(PageOfSpace(row.space), row.page);
    }
    EXPECT_EQ(SpaceAddress('F', 0xABCD), "d:0xabcd");
    EXPECT_EQ(HexNumber(0), "0x0");
}

} // namespace
