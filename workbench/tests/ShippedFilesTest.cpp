// The files a new user starts with, read by the same code as any user's file and checked
// against the real tools: the 8051 lexer against d52, as31 and sdas8051, the C lexer against sdcc,
// and the default tools by running their command lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WorkbenchTestSupport.h"
#include "workbench/AsciiText.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeStartup.h"
#include "workbench/Profile.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"
#include "workbench/WorkbenchPaths.h"

namespace {

using Words = std::vector<std::string>;

// Runs the real command line tools on files written into the test's folder. A run overwrites the
// same out.txt, so LastOutput() belongs to the latest Run() and has to be read before the next
// one.
class ShippedFiles : public WorkbenchTest {
protected:
    // Runs `command` in the shell with its output in Folder() + "out.txt"; true on exit status 0.
    bool Run(const std::string& command)
    {
        // The single quotes keep blanks and $ in the folder's name from the shell. 2>&1 has to
        // stand after the redirection so that error messages reach the file too.
        const std::string line = command + " >'" + Folder() + "out.txt' 2>&1";
        return std::system(line.c_str()) == 0;
    }
    std::string LastOutput() { return ReadTextFile(Folder() + "out.txt"); }
    // Runs a tool line in Folder() as the tool runner does: its variables in the environment.
    bool RunTool(const ToolLaunch& launch)
    {
        // The variables are set in the test process itself, from where the shell started by Run()
        // inherits them; the 1 replaces a value left by an earlier launch.
        for (const auto& [name, value] : launch.environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        // The tool starts in Folder(), not beside its document, so a command line that needs the
        // document's folder has to go there itself.
        return Run("cd '" + Folder() + "' && " + launch.commandLine);
    }

    // The words of keyword section `section` of a shipped lexer, in file order.
    static Words SectionWords(const std::string& lexer, const std::string& section)
    {
        const ExactPath path{ShippedIniPath(lexer)};
        Words words;
        // A section holds its number of words under "count" and the words under numbered keys from
        // 1 on, such as sfr_1 and sfr_2 in "sfr". Without a count the list is empty.
        const std::uint32_t count = ProfileGetUInt(path, section, "count", 0);
        for (std::uint32_t k = 1; k <= count; ++k)
            words.push_back(ProfileGetString(path, section, section + "_" + std::to_string(k), ""));
        return words;
    }

    static std::set<std::string> UpperSet(const Words& words)
    {
        std::set<std::string> set;
        for (const std::string& word : words) {
            std::string upper = word;
            // toupper is undefined for negative values, hence the detour over unsigned char for
            // bytes above 0x7F.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            set.insert(upper);
        }
        return set;
    }

    // Assembles `source` with as31; true when it assembles without error.
    bool As31Accepts(const std::string& source)
    {
        WriteTextFile(Folder() + "t.asm", source);
        // Both the exit status and the text have to be good. "rror" matches "Error" as well as
        // "error", and && makes sure the output is read after the run.
        return Run("as31 '" + Folder() + "t.asm'") && LastOutput().find("rror") == std::string::npos;
    }
    // The same check with sdas8051. Callers put an .area line first, since the source is passed on
    // as it is.
    bool SdasAccepts(const std::string& source)
    {
        WriteTextFile(Folder() + "s.asm", source);
        return Run("sdas8051 -o '" + Folder() + "s.asm'") && LastOutput().find("rror") == std::string::npos;
    }
};

TEST_F(ShippedFiles, LexersReadCompletelyWithHelpForEveryWord)
{
    for (const char* lexer : {"default.ini", "sdcc.ini"}) {
        SCOPED_TRACE(lexer);
        // Starts the second lexer afresh, so that the buckets walked below hold the words of one
        // lexer and not of both.
        ResetIdeLexer();
        ASSERT_EQ(ReadLexerSections(ShippedIniPath(lexer), 1, "MAIN"), 1);
        EXPECT_TRUE(ui.messages.empty());
        std::set<std::string> seen;
        std::size_t words = 0;
        for (const auto& bucket : KeywordBuckets()) {
            for (const KeywordEntry& entry : bucket) {
                ++words;
                EXPECT_FALSE(entry.help.empty()) << entry.word;
                // The set belongs to one lexer, so a word may occur in both files but not twice in
                // the same one. Comparing lowerWord also catches two spellings that differ just in
                // case.
                EXPECT_TRUE(seen.insert(entry.lowerWord).second) << "twice: " << entry.word;
                EXPECT_EQ(entry.word.find_first_of(" \t"), std::string::npos) << entry.word;
            }
        }
        // Guards against a file that is read without a message but yields few words or none, which
        // the loop above would accept.
        EXPECT_GT(words, 60u);
    }
}

TEST_F(ShippedFiles, TheProgramsFindThemFromTheirFolder)
{
    // The two files are then asked for by bare name, so they have to be found starting from the
    // programs' folder.
    SetStartDirectory(DEBRIX_BIN_DIR);
    LoadStartupLexer("default.ini", "tool.tdf");
    // front() is evaluated when the expectation fails, and then the list has at least one message.
    EXPECT_TRUE(ui.messages.empty()) << ui.MessageTexts().front();
    std::string word = "mov";
    std::string help;
    // The lookup ignores case and writes the lexer's own spelling back into word, which turns
    // "mov" into "MOV".
    ASSERT_EQ(FindKeywordHelp(word, help), 1);
    EXPECT_EQ(word, "MOV");
    EXPECT_EQ(theIdeLexer.commentLine, ";");
    // The order counts: later tests pick the compiler, the assembler and make by the indexes 0, 1
    // and 2.
    EXPECT_EQ(theProject.Tool(0).command, "sdcc");
    EXPECT_EQ(theProject.Tool(1).command, "as31");
    EXPECT_EQ(theProject.Tool(2).command, "make");
}

TEST_F(ShippedFiles, TheOpcodesAreExactlyThoseD52Knows)
{
    // Every opcode byte followed by two zero bytes: each starts an instruction of its own.
    std::string image;
    // An 8051 instruction has at most three bytes and a zero byte is NOP, so whatever an opcode's
    // length, the next one starts on a fresh boundary. INC A, a single byte, is followed by two
    // NOPs. The image has 768 bytes; the initializer list keeps the zeros, at which a string
    // literal would end.
    for (int opcode = 0; opcode < 256; ++opcode)
        image += {static_cast<char>(opcode), '\0', '\0'};
    WriteTextFile(Folder() + "all.bin", image);
    // d52 is given the base name: it reads all.bin and leaves its listing in all.d52.
    ASSERT_TRUE(Run("cd '" + Folder() + "' && d52 -b -u all")) << LastOutput();
    std::istringstream listing(ReadTextFile(Folder() + "all.d52"));
    // Directives in the listing, which are not opcodes. The words are compared as they stand, so
    // the listing has to be in upper case.
    const std::set<std::string> pseudo = {"DB", "DW", "ORG", "END", "EQU"};
    std::set<std::string> fromD52;
    for (std::string line; std::getline(listing, line);) {
        // The comment goes first, since a colon inside it would otherwise be taken for the end of
        // a label. Without a semicolon, find gives npos and the whole line stays.
        line = line.substr(0, line.find(';'));
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            line = line.substr(colon + 1);
        std::istringstream fields(line);
        std::string first;
        std::string second;
        fields >> first >> second;
        // In a line of the form "name EQU value" the first word is a symbol, so the second word
        // has to be looked at as well.
        if (!first.empty() && !pseudo.count(first) && second != "EQU")
            fromD52.insert(first);
    }
    // Fixes the number of mnemonics, so that a listing read wrongly cannot pass by agreeing with
    // an equally short section.
    EXPECT_EQ(fromD52.size(), 44u);
    EXPECT_EQ(UpperSet(SectionWords("default.ini", "opcodes")), fromD52);
}

TEST_F(ShippedFiles, EveryOpcodeAndOperandAssemblesWithBothAssemblers)
{
    // One instruction for each word of the opcodes and operands sections.
    const std::map<std::string, std::string> samples = {
        {"ACALL", "acall here"}, {"ADD", "add a, r0"},      {"ADDC", "addc a, #1"},   {"AJMP", "ajmp here"},
        {"ANL", "anl a, #1"},    {"CJNE", "cjne a, #1, here"}, {"CLR", "clr a"},     {"CPL", "cpl c"},
        {"DA", "da a"},          {"DEC", "dec r1"},         {"DIV", "div ab"},        {"DJNZ", "djnz r2, here"},
        {"INC", "inc dptr"},     {"JB", "jb 0x20, here"},   {"JBC", "jbc 0x20, here"}, {"JC", "jc here"},
        {"JMP", "jmp @a+dptr"},  {"JNB", "jnb 0x20, here"}, {"JNC", "jnc here"},      {"JNZ", "jnz here"},
        {"JZ", "jz here"},       {"LCALL", "lcall here"},   {"LJMP", "ljmp here"},    {"MOV", "mov a, @r0"},
        {"MOVC", "movc a, @a+pc"}, {"MOVX", "movx @dptr, a"}, {"MUL", "mul ab"},      {"NOP", "nop"},
        {"ORL", "orl c, 0x20"},  {"POP", "pop 0x30"},       {"PUSH", "push 0x30"},    {"RET", "ret"},
        {"RETI", "reti"},        {"RL", "rl a"},            {"RLC", "rlc a"},         {"RR", "rr a"},
        {"RRC", "rrc a"},        {"SETB", "setb c"},        {"SJMP", "sjmp here"},    {"SUBB", "subb a, r7"},
        {"SWAP", "swap a"},      {"XCH", "xch a, r3"},      {"XCHD", "xchd a, @r1"},  {"XRL", "xrl a, #1"},
        {"A", "inc a"},          {"AB", "mul ab"},          {"C", "clr c"},           {"DPTR", "inc dptr"},
        {"PC", "movc a, @a+pc"}, {"R0", "inc r0"},          {"R1", "inc r1"},         {"R2", "inc r2"},
        {"R3", "inc r3"},        {"R4", "inc r4"},          {"R5", "inc r5"},         {"R6", "inc r6"},
        {"R7", "inc r7"},
    };
    // The one label serves the branch samples. Relative jumps reach back 128 bytes at most, so
    // samples such as sjmp and djnz must not end up further down than that.
    std::string body = "here:\n";
    std::set<std::string> covered;
    for (const char* section : {"opcodes", "operands"}) {
        for (const std::string& word : SectionWords("default.ini", section)) {
            // The lookup respects case: the lexer's words have to be in upper case like the keys.
            // A missing sample ends the test before the iterator is used.
            const auto sample = samples.find(word);
            ASSERT_NE(sample, samples.end()) << "no sample for " << word;
            body += "\t" + sample->second + "\n";
            covered.insert(word);
        }
    }
    // The opposite direction: the loop has shown that each word has a sample, and equal sizes show
    // that no sample is left over.
    EXPECT_EQ(covered.size(), samples.size()) << "a sample for a word the lexer lacks";
    EXPECT_TRUE(As31Accepts(body)) << LastOutput();
    EXPECT_TRUE(SdasAccepts("\t.area CSEG (CODE)\n" + body)) << LastOutput();
    // MOVZ is no 8051 instruction. If it were accepted, the two checks above would prove nothing.
    EXPECT_FALSE(As31Accepts("\tmovz a, r0\n")) << "the check can fail";
    EXPECT_FALSE(SdasAccepts("\t.area CSEG (CODE)\n\tmovz a, r0\n")) << "the check can fail";
}

TEST_F(ShippedFiles, EverySfrAndBitNameIsKnownToAs31)
{
    // Each name is used where its kind belongs, a register as the source of mov and a bit as the
    // operand of setb, so a bit name listed under "sfr" is not tried as a bit.
    std::string body;
    for (const std::string& sfr : SectionWords("default.ini", "sfr"))
        body += "\tmov a, " + sfr + "\n";
    for (const std::string& bit : SectionWords("default.ini", "bits"))
        body += "\tsetb " + bit + "\n";
    EXPECT_TRUE(As31Accepts(body)) << LastOutput();
    // as31 words an undefined symbol as a warning, so this makes sure that As31Accepts still
    // refuses a name it does not know.
    EXPECT_FALSE(As31Accepts("\tsetb NOSUCHBIT\n")) << "the check can fail";
}

TEST_F(ShippedFiles, EveryDirectiveIsKnownToItsAssembler)
{
    struct Sample {
        const char* as31;  // nullptr: not an as31 directive
        const char* sdas;  // nullptr: not an sdas8051 directive
    };
    // sdas8051 lines go into a relocatable code area; .org needs an absolute one.
    const std::map<std::string, Sample> samples = {
        {"org", {".org 0x100", nullptr}},  {"equ", {".equ x, 5", ".equ x, 5"}},
        {"db", {".db 1, 2", ".db 1, 2"}},   {"dw", {".dw 0x1234", ".dw 0x1234"}},
        {"byte", {".byte 1", ".byte 1"}},   {"word", {".word 1", ".word 1"}},
        {"end", {".end", nullptr}},         {"flag", {".flag f, acc.1", nullptr}},
        {"skip", {".skip 2", nullptr}},     {"ds", {nullptr, ".ds 2"}},
        {"blkb", {nullptr, ".blkb 2"}},     {"blkw", {nullptr, ".blkw 2"}},
        {"ascii", {nullptr, ".ascii /ab/"}}, {"asciz", {nullptr, ".asciz /ab/"}},
        {"area", {nullptr, ".area OTHER (CODE)"}}, {"module", {nullptr, ".module m"}},
        {"globl", {nullptr, ".globl g"}},   {"local", {nullptr, ".local l"}},
        {"optsdcc", {nullptr, ".optsdcc -mmcs51"}}, {"even", {nullptr, ".even"}},
        {"odd", {nullptr, ".odd"}},         {"bndry", {nullptr, ".bndry 4"}},
        {"title", {nullptr, ".title t"}},   {"sbttl", {nullptr, ".sbttl s"}},
        {"list", {nullptr, ".list"}},       {"nlist", {nullptr, ".nlist"}},
        {"page", {nullptr, ".page"}},       {"radix", {nullptr, ".radix d"}},
        {"if", {nullptr, ".if 1\n.endif"}}, {"else", {nullptr, ".if 0\n.else\n.endif"}},
        {"endif", {nullptr, ".if 1\n.endif"}}, {"macro", {nullptr, ".macro mm\n.endm"}},
        {"endm", {nullptr, ".macro mm\n.endm"}}, {"rept", {nullptr, ".rept 2\nnop\n.endm"}},
        {"str", {nullptr, ".str /a/"}},     {"fcb", {nullptr, ".fcb 1"}},
        {"fdb", {nullptr, ".fdb 1"}},       {"rmb", {nullptr, ".rmb 1"}},
    };
    const Words directives = SectionWords("default.ini", "directives");
    // Together with the lookup in the loop this pairs words and samples one to one; a word listed
    // twice makes the sizes differ.
    EXPECT_EQ(directives.size(), samples.size());
    for (const std::string& word : directives) {
        SCOPED_TRACE(word);
        const auto sample = samples.find(word);
        ASSERT_NE(sample, samples.end()) << "no sample";
        // Each directive gets a source of its own, because .end, .area or .radix would change how
        // the lines after it are read. Samples such as "else" bring the whole block they need. The
        // nop shows that an instruction may follow.
        if (sample->second.as31) {
            EXPECT_TRUE(As31Accepts("\t" + std::string(sample->second.as31) + "\n\tnop\n")) << LastOutput();
        }
        if (sample->second.sdas) {
            EXPECT_TRUE(SdasAccepts("\t.area CSEG (CODE)\n" + std::string(sample->second.sdas) + "\n\tnop\n"))
                << LastOutput();
        }
    }
    EXPECT_FALSE(SdasAccepts("\t.area CSEG (CODE)\n\t.nosuch 1\n")) << "the check can fail";
}

TEST_F(ShippedFiles, EverySdccKeywordCompiles)
{
    // The samples are joined into one C file, so each declares a name of its own, and the two
    // interrupt functions use different numbers.
    const std::map<std::string, std::string> samples = {
        {"__data", "__data unsigned char v_data;"},
        {"__near", "__near unsigned char v_near;"},
        {"__idata", "__idata unsigned char v_idata;"},
        {"__pdata", "__pdata unsigned char v_pdata;"},
        {"__xdata", "__xdata unsigned char v_xdata;"},
        {"__far", "__far unsigned char v_far;"},
        {"__code", "__code const unsigned char v_code = 1;"},
        {"__sfr", "__sfr __at (0x80) s_p0;"},
        {"__sfr16", "__sfr16 __at (0x8C8A) s_tmr0;"},
        {"__sfr32", "__sfr32 __at (0x82838485) s_long;"},
        {"__sbit", "__sbit __at (0xD7) s_cy;"},
        {"__bit", "__bit v_bit;"},
        {"__at", "__xdata __at (0x8000) unsigned char v_at;"},
        {"__interrupt", "void isr1(void) __interrupt (1) {}"},
        {"__using", "void isr2(void) __interrupt (2) __using (1) {}"},
        {"__critical", "void crit(void) __critical {}"},
        {"__reentrant", "int re(int x) __reentrant { return x; }"},
        {"__naked", "void naked(void) __naked { __asm ret __endasm; }"},
        {"__asm", "void inl(void) { __asm nop __endasm; }"},
        {"__endasm", "void inl2(void) { __asm nop __endasm; }"},
        {"__banked", "void banked(void) __banked {}"},
        {"__nonbanked", "void nonbanked(void) __nonbanked {}"},
    };
    const Words words = SectionWords("sdcc.ini", "sdcc");
    EXPECT_EQ(words.size(), samples.size());
    std::string source;
    for (const std::string& word : words) {
        const auto sample = samples.find(word);
        ASSERT_NE(sample, samples.end()) << "no sample for " << word;
        source += sample->second + "\n";
    }
    WriteTextFile(Folder() + "k.c", source);
    // Folder() ends with a slash, so -o names a folder for the object file and the results stay
    // out of the current one.
    EXPECT_TRUE(Run("sdcc -mmcs51 -c -o '" + Folder() + "' '" + Folder() + "k.c'")) << LastOutput();
    // A warning does not change the exit status, so the output is searched for one separately.
    EXPECT_EQ(LastOutput().find("warning"), std::string::npos) << LastOutput();
}

TEST_F(ShippedFiles, TheDefaultToolsBuildAssembleAndMakeInAFolderWithABlankAndASubstitution)
{
    ReadToolDefs(ShippedIniPath("tool.tdf"), "TOOLS", &theProject, true);
    ASSERT_TRUE(ui.messages.empty());
    // The folder's name holds a blank and a command substitution. A path that reached the shell
    // unquoted or in double quotes would run the touch, and since RunTool starts in Folder(), the
    // file "planted" would appear there.
    const std::string src = Folder() + "src dir/$(touch planted)/";
    std::filesystem::create_directories(src);
    WriteTextFile(src + "blink.c", "__sfr __at (0x90) P1;\nvoid main(void) { P1 = 0x55; for (;;) ; }\n");
    WriteTextFile(src + "delay.asm", "\t.org 0\ndelay:\tdjnz r7, delay\n\tret\n");
    // The recipe writes to a relative name, so made.txt ends up beside the Makefile only if make
    // runs in that folder.
    WriteTextFile(src + "Makefile", "all:\n\techo made > made.txt\n");
    struct Case {
        int tool;
        std::string document;
        std::string output;
    };
    // Each result is expected beside its source, although the tools are started one level or more
    // above it.
    const Case cases[] = {
        {0, src + "blink.c", src + "blink.ihx"},
        {1, src + "delay.asm", src + "delay.hex"},
        {2, src + "Makefile", src + "made.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(theProject.Tool(c.tool).name);
        EXPECT_EQ(theProject.Tool(c.tool).updateDocs, 1);
        ToolLaunch launch;
        // Fills launch with the command line and its variables. With another answer there is
        // nothing to run, so the test stops here.
        ASSERT_EQ(PrepareToolRun(theProject, c.tool, c.document, launch), ToolRunCheck::Ready);
        // The tools run in the project's folder; without a project, in the folder current at start.
        EXPECT_TRUE(RunTool(launch)) << launch.commandLine << LastOutput();
        EXPECT_TRUE(PathExists(c.output)) << launch.commandLine << LastOutput();
        // Checked after each tool, so the trace names the one whose command line let the
        // substitution run.
        EXPECT_FALSE(PathExists(Folder() + "planted"));
    }
}

TEST_F(ShippedFiles, TheDefaultToolsMessagesNameTheFileAndLine)
{
    ReadToolDefs(ShippedIniPath("tool.tdf"), "TOOLS", &theProject, true);
    const std::string src = Folder() + "src dir/";
    std::filesystem::create_directories(src);
    WriteTextFile(src + "bad.c", "void main(void)\n{\n    undefined_counter = 1;\n}\n");
    WriteTextFile(src + "bad.asm", "\tmov a,#1\n\tljmp nowhere\n");
    WriteTextFile(src + "Makefile", "all:\n  echo no tab\n");
    struct Case {
        int tool;
        std::string document;
        std::string message;  // the start of the output line to find
        std::string file;
        int lineNumber;
    };
    // The compiler and the assembler name the file with its full path, blank included, while make
    // gives the bare name.
    const Case cases[] = {
        {0, src + "bad.c", src + "bad.c:3: error", src + "bad.c", 3},
        {1, src + "bad.asm", src + "bad.asm:2: warning: Undefined symbol nowhere", src + "bad.asm", 2},
        {2, src + "Makefile", "Makefile:2: *** missing separator", "Makefile", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(theProject.Tool(c.tool).name);
        ToolLaunch launch;
        ASSERT_EQ(PrepareToolRun(theProject, c.tool, c.document, launch), ToolRunCheck::Ready);
        // The result is not looked at, because the tools are meant to complain here; what counts
        // is the text they print.
        RunTool(launch);
        std::istringstream output(LastOutput());
        std::string line;
        // Skips banners and other output up to the first line that starts as expected. If the
        // output ends first, line holds something that does not match and the assertion below
        // shows the whole output.
        while (std::getline(output, line) && !line.starts_with(c.message)) {
        }
        ASSERT_TRUE(line.starts_with(c.message)) << LastOutput();
        int lineNumber = 0;
        std::string file;
        // One parser has to cope with the three forms: "path:3: error", "path:2: warning" and
        // "Makefile:2: ***". The path must come back whole despite the blank in "src dir".
        ASSERT_TRUE(ParseToolMessageLine(line, lineNumber, file)) << line;
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(lineNumber, c.lineNumber);
    }
}

}  // namespace
