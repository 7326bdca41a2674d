// Single instructions from random states, executed here and by the s51 simulator, must leave the same
// registers, PC, internal RAM and the external byte a MOVX @Ri reaches through P2. Excluded on purpose:
// XCH A,PSW (s51 leaves P as A had it before the exchange; here P follows the new A), the breakpoint
// byte 0xA5, and every SFR that s51 simulates as a peripheral (timers, UART, interrupts), which this
// CPU keeps as plain bytes. P2 is only ever the page of MOVX @Ri: its pins are not simulated here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <random>
#include <sstream>

#include "Sim51TestSupport.h"
#include "front51/DSim51Cpu.h"
#include "front51/DSimMemory.h"

namespace {

using sim51test::RunS51;
using sim51test::ToolExists;

constexpr unsigned kMarker = 1000001;
// SFRs both simulators keep as plain registers.
constexpr std::array<std::uint8_t, 7> kSafeSfrs = {0x81, 0x82, 0x83, 0xD0, 0xE0, 0xF0, 0x90};
constexpr std::array<std::uint8_t, 4> kSafeBitBytes = {0xD0, 0xE0, 0xF0, 0x90};

struct Registers {
    std::uint8_t a = 0, b = 0, psw = 0, sp = 0, dpl = 0, dph = 0, p1 = 0;
    unsigned pc = 0;
    bool operator==(const Registers&) const = default;
};

enum class Space { Iram, Sfr, Code, Xdata };
struct Poke {
    Space space;
    unsigned address;
    std::uint8_t value;
};

// One instruction from one state. Both simulators carry their state from case to case; a case pokes the
// registers, the bytes its instruction reads, and (every kFullRefresh cases) the whole internal RAM.
struct Case {
    std::vector<Poke> pokes;
    unsigned pc = 0;
    std::vector<unsigned> probes;   // internal RAM bytes compared after the step
    std::vector<unsigned> xdataProbes;   // external RAM bytes compared after the step
    bool fullDump = false;          // the whole internal RAM is compared after the step
    std::string text;               // instruction and state, for messages
};

struct Observed {
    Registers registers;
    std::vector<std::uint8_t> probes;
    std::vector<std::uint8_t> xdataProbes;
    std::vector<std::uint8_t> iram;   // empty unless the case has a full dump
    bool operator==(const Observed&) const = default;
};

constexpr unsigned kFullRefresh = 64;

bool IsExcluded(unsigned opcode)
{
    return opcode == 0xA5;
}

// Opcodes whose first operand byte is a direct address, and those whose first is a bit address.
bool HasDirectOperand(unsigned op)
{
    if ((op & 0x0F) == 5 && op != 0xA5)
        return true;   // the xx5 column: INC, DEC, ADD ... MOV A,direct, MOV direct,A, DJNZ, XCH, CJNE, MOV d,d
    switch (op) {
    case 0x42: case 0x43: case 0x52: case 0x53: case 0x62: case 0x63: case 0xC0: case 0xD0:
        return true;
    default:
        return (op >= 0x86 && op <= 0x8F) || (op >= 0xA6 && op <= 0xAF);
    }
}

bool HasBitOperand(unsigned op)
{
    switch (op) {
    case 0x10: case 0x20: case 0x30: case 0x72: case 0x82: case 0x92: case 0xA0: case 0xA2:
    case 0xB0: case 0xB2: case 0xC2: case 0xD2:
        return true;
    default:
        return false;
    }
}

std::string Hex(unsigned value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

class CaseMaker {
public:
    explicit CaseMaker(unsigned seed) : m_random(seed) {}

    // A case of `opcode`; `direct` replaces a random direct operand (the stack pointer, say).
    Case Make(unsigned opcode, bool fullRefresh, std::optional<std::uint8_t> direct = std::nullopt)
    {
        Case c;
        if (fullRefresh) {
            for (unsigned a = 0; a < 256; ++a)
                m_iram[a] = Byte();
            for (unsigned a = 0; a < 256; ++a)
                c.pokes.push_back({Space::Iram, a, m_iram[a]});
        }
        const std::uint8_t a = Byte(), b = Small(), sp = Byte(), dpl = Byte(), dph = Byte(), p2 = Byte();
        // P agrees with A, as on the chip, where it is the parity of A and cannot be written.
        const auto psw = static_cast<std::uint8_t>((Byte() & ~1u) | (std::popcount(a) & 1));
        for (auto [address, value] : {std::pair<unsigned, std::uint8_t>{0xE0, a}, {0xF0, b}, {0xD0, psw},
                                      {0x81, sp}, {0x82, dpl}, {0x83, dph}, {0x90, Byte()}, {0xA0, p2}})
            c.pokes.push_back({Space::Sfr, address, value});
        const unsigned bank = psw & 0x18;
        // Fresh values where the instruction reads: its bank's R0 and R1, their targets, the stack top.
        for (unsigned address : {bank, bank + 1u})
            PokeIram(c, address, Byte());
        for (unsigned address : {unsigned(m_iram[bank]), unsigned(m_iram[bank + 1]), unsigned(sp), (sp - 1u) & 0xFF})
            PokeIram(c, address, Byte());
        c.pc = Uniform(0, 0xFFF0);
        const unsigned length = DSim51Cpu::InstructionLength(static_cast<std::uint8_t>(opcode));
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(opcode)};
        for (unsigned i = 1; i < length; ++i)
            bytes.push_back(Byte());
        if (HasDirectOperand(opcode)) {
            bytes[1] = direct ? *direct : Direct(opcode == 0xC5);
            if (opcode == 0x85)
                bytes[2] = Direct(false);
        }
        if (HasBitOperand(opcode))
            bytes[1] = BitAddress();
        const unsigned dptr = (dph << 8) | dpl;
        if (opcode == 0x93)
            c.pokes.push_back({Space::Code, (dptr + a) & 0xFFFF, Byte()});
        if (opcode == 0x83)
            c.pokes.push_back({Space::Code, (c.pc + 1 + a) & 0xFFFF, Byte()});
        if (opcode == 0xE0)
            c.pokes.push_back({Space::Xdata, dptr, Byte()});
        // MOVX @Ri: P2 gives the high byte. The same low byte in page 0 holds another value, so that
        // a missing page shows.
        const unsigned paged = (p2 << 8) | m_iram[bank + (opcode & 1)];
        if (opcode == 0xE2 || opcode == 0xE3 || opcode == 0xF2 || opcode == 0xF3) {
            c.pokes.push_back({Space::Xdata, paged, Byte()});
            c.pokes.push_back({Space::Xdata, paged & 0xFF, Byte()});
            c.xdataProbes = {paged, paged & 0xFF};
        }
        std::ostringstream text;
        text << "instruction" << std::hex;
        for (unsigned i = 0; i < bytes.size(); ++i) {
            c.pokes.push_back({Space::Code, (c.pc + i) & 0xFFFF, bytes[i]});
            text << ' ' << unsigned(bytes[i]);
        }
        text << " at PC " << c.pc << ", A " << unsigned(a) << ", B " << unsigned(b) << ", PSW " << unsigned(psw)
             << ", SP " << unsigned(sp) << ", DPTR " << dptr;
        c.text = text.str();

        // Every byte a single instruction can write: registers, bit area, operands, the stack's top.
        std::vector<unsigned> probes;
        for (unsigned address = 0; address < 0x30; ++address)
            probes.push_back(address);
        for (unsigned address : {unsigned(m_iram[bank]), unsigned(m_iram[bank + 1]), unsigned(sp),
                                 (sp + 1u) & 0xFF, (sp + 2u) & 0xFF, (sp - 1u) & 0xFF})
            probes.push_back(address);
        for (unsigned i = 1; i < bytes.size(); ++i) {
            if (bytes[i] < 0x80)
                probes.push_back(bytes[i]);
        }
        std::sort(probes.begin(), probes.end());
        probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
        c.probes = probes;
        c.fullDump = fullRefresh;
        return c;
    }

private:
    void PokeIram(Case& c, unsigned address, std::uint8_t value)
    {
        m_iram[address & 0xFF] = value;
        c.pokes.push_back({Space::Iram, address & 0xFF, value});
    }
    unsigned Uniform(unsigned low, unsigned high) { return std::uniform_int_distribution<unsigned>(low, high)(m_random); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Uniform(0, 255)); }
    // B is often small so that DIV and MUL meet 0 and 1.
    std::uint8_t Small() { return Uniform(0, 3) == 0 ? static_cast<std::uint8_t>(Uniform(0, 2)) : Byte(); }
    std::uint8_t Direct(bool forExchange)
    {
        if (Uniform(0, 2) != 0)
            return static_cast<std::uint8_t>(Uniform(0, 0x7F));
        std::uint8_t sfr;
        do
            sfr = kSafeSfrs[Uniform(0, kSafeSfrs.size() - 1)];
        while (forExchange && sfr == 0xD0);
        return sfr;
    }
    std::uint8_t BitAddress()
    {
        if (Uniform(0, 1) == 0)
            return static_cast<std::uint8_t>(Uniform(0, 0x7F));
        return static_cast<std::uint8_t>(kSafeBitBytes[Uniform(0, kSafeBitBytes.size() - 1)] + Uniform(0, 7));
    }

    std::mt19937 m_random;
    // The internal RAM as the cases left it, so that @Ri targets can be given fresh values too.
    std::array<std::uint8_t, 256> m_iram{};
};

const char* kSpaceNames[] = {"iram", "sfr", "rom", "xram"};

// The s51 commands that poke a case, step it, and print the marker, registers and probed bytes.
std::string ScriptFor(const Case& c)
{
    std::ostringstream script;
    std::size_t i = 0;
    while (i < c.pokes.size()) {
        // Runs of internal RAM bytes go in one command.
        const Poke& first = c.pokes[i];
        script << "set mem " << kSpaceNames[static_cast<int>(first.space)] << ' ' << Hex(first.address);
        std::size_t n = 0;
        do
            script << ' ' << Hex(c.pokes[i + n].value);
        while (++n < 64 && i + n < c.pokes.size() && first.space == Space::Iram &&
               c.pokes[i + n].space == Space::Iram && c.pokes[i + n].address == first.address + n);
        script << '\n';
        i += n;
    }
    script << "pc " << Hex(c.pc) << "\nstep\nexpr " << kMarker << '\n';
    for (const char* name : {"PC", "ACC", "B", "PSW", "SP", "DPL", "DPH", "P1"})
        script << "expr " << name << '\n';
    for (unsigned address : c.probes)
        script << "expr iram[" << Hex(address) << "]\n";
    for (unsigned address : c.xdataProbes)
        script << "expr xram[" << Hex(address) << "]\n";
    if (c.fullDump)
        script << "di 0 0xff\n";
    return script.str();
}

bool IsNumber(const std::string& line)
{
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

// What s51 reports after each case, in order; stops at the first case it cannot read.
std::vector<Observed> ParseS51Output(const std::string& output, const std::vector<Case>& cases)
{
    std::vector<Observed> observed;
    std::istringstream in(output);
    std::string line;
    auto nextNumber = [&](unsigned& value) {
        while (std::getline(in, line)) {
            if (IsNumber(line)) {
                value = std::stoul(line);
                return true;
            }
        }
        return false;
    };
    for (const Case& c : cases) {
        unsigned value = 0;
        while (nextNumber(value) && value != kMarker) {
        }
        if (value != kMarker)
            break;
        Observed o;
        unsigned r[8];
        for (unsigned& v : r) {
            if (!nextNumber(v))
                return observed;
        }
        o.registers = {std::uint8_t(r[1]), std::uint8_t(r[2]), std::uint8_t(r[3]), std::uint8_t(r[4]),
                       std::uint8_t(r[5]), std::uint8_t(r[6]), std::uint8_t(r[7]), r[0]};
        for (std::size_t p = 0; p < c.probes.size(); ++p) {
            if (!nextNumber(value))
                return observed;
            o.probes.push_back(static_cast<std::uint8_t>(value));
        }
        for (std::size_t p = 0; p < c.xdataProbes.size(); ++p) {
            if (!nextNumber(value))
                return observed;
            o.xdataProbes.push_back(static_cast<std::uint8_t>(value));
        }
        if (c.fullDump) {
            o.iram.assign(256, 0);
            unsigned lines = 0;
            while (lines < 32 && std::getline(in, line)) {
                // Dump lines are "0xNN hh hh hh hh hh hh hh hh text"; echoed commands are skipped.
                if (line.rfind("0x", 0) != 0 || line.size() < 8 || line[4] != ' ' || line[5] == ' ')
                    continue;
                std::istringstream words(line);
                std::string address;
                words >> address;
                const unsigned start = std::stoul(address, nullptr, 16) & 0xF8;
                for (unsigned k = 0; k < 8; ++k) {
                    std::string byte;
                    words >> byte;
                    o.iram[start + k] = static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16));
                }
                ++lines;
            }
        }
        observed.push_back(std::move(o));
    }
    return observed;
}

// Runs the cases here, on one CPU that carries its state from case to case as s51 does.
class LocalRun {
public:
    LocalRun() : m_cpu(m_memory)
    {
        m_memory.SetWindow(0, 0xFFFF);
        m_cpu.BindMemory();
        m_cpu.ResetCpu();
    }

    Observed Run(const Case& c)
    {
        for (const Poke& poke : c.pokes) {
            switch (poke.space) {
            case Space::Iram: m_memory.Write(DSim51Cpu::kPageData, poke.address, &poke.value, 1); break;
            case Space::Sfr: m_cpu.SetSfr(poke.address, poke.value); break;
            case Space::Code: m_memory.Write(DSim51Cpu::kPageCode, poke.address, &poke.value, 1); break;
            case Space::Xdata: m_memory.Write(DSim51Cpu::kPageXdata, poke.address, &poke.value, 1); break;
            }
        }
        m_cpu.SetPC(c.pc);
        m_cpu.ExecuteInstruction();
        Observed o;
        o.registers = {m_cpu.Sfr(DSim51Cpu::ACC), m_cpu.Sfr(DSim51Cpu::B),   m_cpu.Sfr(DSim51Cpu::PSW),
                       m_cpu.Sfr(DSim51Cpu::SP),  m_cpu.Sfr(DSim51Cpu::DPL), m_cpu.Sfr(DSim51Cpu::DPH),
                       m_cpu.Sfr(DSim51Cpu::P1),  m_cpu.PC()};
        for (unsigned address : c.probes)
            o.probes.push_back(m_cpu.Indirect(address));
        for (unsigned address : c.xdataProbes)
            o.xdataProbes.push_back(m_cpu.Xdata(address));
        if (c.fullDump) {
            for (unsigned address = 0; address < 256; ++address)
                o.iram.push_back(m_cpu.Indirect(address));
        }
        return o;
    }

private:
    DSimMemory m_memory;
    DSim51Cpu m_cpu;
};

void ExplainDifference(const Case& c, const Observed& here, const Observed& s51)
{
    SCOPED_TRACE(c.text);
    const Registers& x = here.registers;
    const Registers& y = s51.registers;
    EXPECT_EQ(Hex(x.pc), Hex(y.pc)) << "PC";
    EXPECT_EQ(Hex(x.a), Hex(y.a)) << "A";
    EXPECT_EQ(Hex(x.b), Hex(y.b)) << "B";
    EXPECT_EQ(Hex(x.psw), Hex(y.psw)) << "PSW";
    EXPECT_EQ(Hex(x.sp), Hex(y.sp)) << "SP";
    EXPECT_EQ(Hex(x.dpl), Hex(y.dpl)) << "DPL";
    EXPECT_EQ(Hex(x.dph), Hex(y.dph)) << "DPH";
    EXPECT_EQ(Hex(x.p1), Hex(y.p1)) << "P1";
    for (std::size_t i = 0; i < c.probes.size(); ++i)
        EXPECT_EQ(Hex(here.probes[i]), Hex(s51.probes[i])) << "internal RAM " << Hex(c.probes[i]);
    for (std::size_t i = 0; i < c.xdataProbes.size(); ++i)
        EXPECT_EQ(Hex(here.xdataProbes[i]), Hex(s51.xdataProbes[i])) << "external RAM " << Hex(c.xdataProbes[i]);
    for (std::size_t i = 0; i < here.iram.size() && i < s51.iram.size(); ++i)
        EXPECT_EQ(Hex(here.iram[i]), Hex(s51.iram[i])) << "internal RAM " << Hex(i) << " (full dump)";
}

// Runs the cases here and in s51; reports up to 20 that differ and returns how many do.
int CountDifferencesFromS51(const std::vector<Case>& cases)
{
    std::string script;
    for (const Case& c : cases)
        script += ScriptFor(c);
    const std::vector<Observed> s51 = ParseS51Output(RunS51(script), cases);
    EXPECT_EQ(s51.size(), cases.size()) << "s51 did not report every case";
    if (s51.size() != cases.size())
        return static_cast<int>(cases.size());
    LocalRun local;
    int failures = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Observed here = local.Run(cases[i]);
        if (here == s51[i])
            continue;
        if (++failures <= 20)
            ExplainDifference(cases[i], here, s51[i]);
    }
    return failures;
}

TEST(Sim51Differential, RandomSingleInstructionsMatchS51)
{
    if (!ToolExists("s51"))
        GTEST_SKIP() << "s51 (package sdcc-ucsim) is not installed";
    constexpr unsigned kRounds = 12;   // cases per opcode
    constexpr std::uint8_t kSp = 0x81;
    CaseMaker maker(51);
    std::vector<Case> cases;
    for (unsigned round = 0; round < kRounds; ++round) {
        for (unsigned opcode = 0; opcode < 256; ++opcode) {
            if (!IsExcluded(opcode))
                cases.push_back(maker.Make(opcode, cases.size() % kFullRefresh == 0));
        }
        // The stack instructions on the stack pointer itself, which random operands seldom meet.
        cases.push_back(maker.Make(0xC0, false, kSp));
        cases.push_back(maker.Make(0xD0, false, kSp));
    }
    cases.push_back(maker.Make(0x00, true));   // a last full comparison of internal RAM
    EXPECT_EQ(CountDifferencesFromS51(cases), 0) << "cases that differ, of " << cases.size();
}

// The data book's own examples of the stack and paged instructions, each from a small state: here as
// in s51, with the results the data book gives.
TEST(Sim51Differential, StackAndPagedExamplesMatchS51)
{
    if (!ToolExists("s51"))
        GTEST_SKIP() << "s51 (package sdcc-ucsim) is not installed";
    struct Example {
        const char* name;
        std::vector<Poke> pokes;        // the state before, code at 0x0100 included
        std::vector<unsigned> probes;   // internal RAM
        std::vector<unsigned> xdataProbes;
        std::uint8_t sp, a;             // after the instruction
        std::vector<std::uint8_t> probed, xdataProbed;
    };
    const Example examples[] = {
        {"PUSH SP pushes the incremented SP",
         {{Space::Sfr, 0x81, 0x40}, {Space::Iram, 0x40, 0x00}, {Space::Iram, 0x41, 0x00}, {Space::Code, 0x100, 0xC0},
          {Space::Code, 0x101, 0x81}},
         {0x40, 0x41}, {}, 0x41, 0x00, {0x00, 0x41}, {}},
        {"POP SP leaves SP at the popped byte",
         {{Space::Sfr, 0x81, 0x32}, {Space::Iram, 0x32, 0x20}, {Space::Iram, 0x20, 0x00},
          {Space::Iram, 0x1F, 0x00}, {Space::Code, 0x100, 0xD0}, {Space::Code, 0x101, 0x81}},
         {0x1F, 0x20, 0x32}, {}, 0x20, 0x00, {0x00, 0x00, 0x20}, {}},
        {"MOVX A,@R0 reads at P2:R0",
         {{Space::Sfr, 0x81, 0x07}, {Space::Sfr, 0xA0, 0x12}, {Space::Iram, 0x00, 0x34},
          {Space::Xdata, 0x1234, 0x77}, {Space::Xdata, 0x0034, 0x55}, {Space::Code, 0x100, 0xE2}},
         {}, {}, 0x07, 0x77, {}, {}},
        {"MOVX @R1,A writes at P2:R1",
         {{Space::Sfr, 0x81, 0x07}, {Space::Sfr, 0xA0, 0x12}, {Space::Sfr, 0xE0, 0x99},
          {Space::Iram, 0x01, 0x56}, {Space::Xdata, 0x1256, 0x00}, {Space::Xdata, 0x0056, 0x00},
          {Space::Code, 0x100, 0xF3}},
         {}, {0x1256, 0x0056}, 0x07, 0x99, {}, {0x99, 0x00}},
    };
    std::vector<Case> cases;
    for (const Example& example : examples) {
        Case c;
        c.pokes = example.pokes;
        // A clean accumulator and bank 0, for the cases that do not set them.
        c.pokes.insert(c.pokes.begin(), {{Space::Sfr, 0xE0, 0x00}, {Space::Sfr, 0xD0, 0x00}});
        c.pc = 0x100;
        c.probes = example.probes;
        c.xdataProbes = example.xdataProbes;
        c.text = example.name;
        cases.push_back(c);
    }
    EXPECT_EQ(CountDifferencesFromS51(cases), 0);
    LocalRun local;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Example& example = examples[i];
        SCOPED_TRACE(example.name);
        const Observed here = local.Run(cases[i]);
        EXPECT_EQ(Hex(here.registers.sp), Hex(example.sp));
        EXPECT_EQ(Hex(here.registers.a), Hex(example.a));
        EXPECT_EQ(here.probes, example.probed);
        EXPECT_EQ(here.xdataProbes, example.xdataProbed);
    }
}

}  // namespace
