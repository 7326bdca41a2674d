#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/DMemoryAssembleDialogModel.h"
#include "debugger/app/ModelAppServices.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Target memory that counts the writes it takes.
class WriteCountingComm : public DComm {
public:
    WriteCountingComm() : DComm(4) { m_open = true; }
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0xAA);
    int writes = 0;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>&, int status) override { return status; }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i)
            destination[i] = memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        ++writes;
        for (int i = 0; i < count; ++i)
            memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF] = source[i];
        return 0;
    }
    int ReadRegisters(uint8_t*, int) override { return 0; }
    int WriteRegisters(const uint8_t*, int) override { return 0; }
    int ReadPort(unsigned, uint8_t* value) override
    {
        *value = 0;
        return 0;
    }
    int WritePort(unsigned, uint8_t) override { return 0; }
    void SetOpen(bool open) { m_open = open; }
};

// A small instruction set for the framework. Columns: opcode, mnemonic, format.
struct TestRow {
    int opcode;
    const char* mnemonic;
    const char* format;
};
constexpr TestRow kTestRows[] = {
    {0x01, "LD", "A,#%D"},
    {0x02, "LD", "A,%D"},
    {0x03, "LD", "R%i"},
    {0x04, "BRA", "%s"},
    {0x05, "ADDX", "%X"},
    {0x06, "PUSH", "%R"},
    {0x07, "SET", "%d"},
    {0x08, "JP", "%s"},
    {0x09, "MOVE", "%*,*%D"},
    {0x0A, nullptr, nullptr},   // recognises "DB n" itself
    {0x0B, "PUTB", "%D"},
    {0x0C, "PAIR", "(%D),%D"},
};

class TestAssembler : public DAssembler {
protected:
    const MnemonicAlias* MnemonicAliases() override
    {
        static constexpr MnemonicAlias aliases[] = {{"LOAD", "LD"}, {nullptr, nullptr}};
        return aliases;
    }
    const char* OpCodeMnemonic(int opcode) override
    {
        const TestRow* row = Find(opcode);
        return row ? row->mnemonic : "";
    }
    const char* ArgumentFormat(int opcode) override
    {
        const TestRow* row = Find(opcode);
        return row && row->format ? row->format : "";
    }
    int EncodeArguments(int opcode) override
    {
        switch (opcode) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x0B: return Asm8(0);
        case 0x09: return Asm8(1);   // the skip took argument 0
        case 0x04: return AsmBranchDest(0);
        case 0x08: return Asm16(0);
        case 0x0C:
            if (int rc = Asm8(0); rc < 0)
                return rc;
            return Asm8(1);
        case 0x0A: {
            // Only "DB n" is this opcode's line.
            if (m_mnemonic != "DB")
                return GrError::UnknownOpcode;
            DParser parser(m_argText);
            if (int rc = GetArgument(parser, 0, ARG_EXPRESSION); rc < 0)
                return rc;
            return Asm8(0);
        }
        default: return GrError::UnknownOpcode;
        }
    }

private:
    static const TestRow* Find(int opcode)
    {
        for (const TestRow& row : kTestRows)
            if (row.opcode == opcode)
                return &row;
        return nullptr;
    }
};

class TestRegs : public DTargetRegs {
public:
    TestRegs() : DTargetRegs(4) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        Add(std::make_unique<DTargetRegister>("R0", 0, 0xFF, true, true));
        Add(std::make_unique<DTargetRegister>("R1", 1, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 2, 0xFFFF, true, true));
        return 0;
    }
};

class DAssemblerTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    WriteCountingComm comm;
    TestAssembler assembler;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        auto regs = std::make_unique<TestRegs>();
        regs->Initialize();
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(regs));
        DModel::SetCommInterface(&comm);
    }
    void TearDown() override
    {
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    std::vector<uint8_t> At(uint32_t address, int count)
    {
        return std::vector<uint8_t>(comm.memory.begin() + address, comm.memory.begin() + address + count);
    }
};

struct AsmCase {
    const char* name;
    const char* line;
    int result;                   // the length, or the error
    std::vector<uint8_t> bytes;   // at 0x1000 when the result is a length
};

TEST_F(DAssemblerTest, OperandsMatchTheFormats)
{
    const AsmCase cases[] = {
        {"literal characters ignore case", "ld a,#12", 2, {0x01, 0x12}},
        {"no blank is skipped before a literal", "LD A, #12", GrError::BadArgument, {}},
        {"blanks before an expression are skipped", "LD A,  34", 2, {0x02, 0x34}},
        {"%D takes 255", "PUTB 0FF", 2, {0x0B, 0xFF}},
        {"%D refuses 256", "PUTB 100", GrError::ValueTooLarge, {}},
        {"%D skips <, > and |", "PUTB >12", 2, {0x0B, 0x12}},
        {"an expression is an operand", "PUTB 10+2", 2, {0x0B, 0x12}},
        {"a comment after the operands", "PUTB 12 ; twelve", 2, {0x0B, 0x12}},
        {"text after the operands", "PUTB 12 x", GrError::ExtraCharacters, {}},
        {"a missing operand", "PUTB", GrError::OperandMissing, {}},
        {"a register is no expression", "PUTB R1", GrError::RegisterNotAllowed, {}},
        {"%X takes -5", "ADDX -5", 2, {0x05, 0xFB}},
        {"%X takes -128", "ADDX -80", 2, {0x05, 0x80}},
        {"%X refuses -129", "ADDX -81", GrError::ValueTooLarge, {}},
        {"%X refuses 128", "ADDX 80", GrError::ValueTooLarge, {}},
        {"%R takes a register's index", "PUSH r1", 2, {0x06, 0x01}},
        {"%R refuses another name", "PUSH Q", GrError::NoSuchRegister, {}},
        {"%d takes 15", "SET 15", 2, {0x07, 0x0F}},
        {"%d refuses 16", "SET 16", GrError::ValueTooLarge, {}},
        {"%d is decimal only", "SET 1A", GrError::IllegalDigit, {}},
        {"%i after a literal", "LD R7", 2, {0x03, 0x07}},
        {"%i refuses 8", "LD R8", GrError::ValueTooLarge, {}},
        {"%* skips up to its delimiter", "MOVE whatever,5", 2, {0x09, 0x05}},
        {"literal parentheses", "PAIR (3),4", 3, {0x0C, 0x03, 0x04}},
        {"an alias", "LOAD A,#3", 2, {0x01, 0x03}},
        {"a line the encoder recognises itself", "DB 42", 2, {0x0A, 0x42}},
        {"an unknown mnemonic", "FOO 1", GrError::UnknownOpcode, {}},
        {"an empty line", "", 0, {}},
        {"a comment line", "; LD A,#1", 0, {}},
        {"blanks only", "   ", 0, {}},
    };
    for (const AsmCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(comm.memory.begin(), comm.memory.end(), 0xAA);
        comm.writes = 0;
        EXPECT_EQ(assembler.Assemble(c.line, MappedAddress(0, 0x1000)), c.result);
        if (c.result > 0) {
            EXPECT_EQ(At(0x1000, c.result), c.bytes);
            EXPECT_EQ(comm.writes, 1);
        } else {
            // A failing or empty line writes nothing.
            EXPECT_EQ(comm.writes, 0);
            EXPECT_EQ(At(0x1000, 4), std::vector<uint8_t>(4, 0xAA));
        }
    }
}

TEST_F(DAssemblerTest, TheErrorIsThatOfTheLastOpcodeTried)
{
    // LD: A,#%D refuses 256 (-29), A,%D finds no operand before '#' (-23), R%i misses its 'R' (-129).
    EXPECT_EQ(assembler.Assemble("LD A,#100", MappedAddress(0, 0x1000)), GrError::BadArgument);
    EXPECT_EQ(comm.writes, 0);
    // LD R9: the first two forms miss their 'A' (-129), the last refuses the number (-29).
    EXPECT_EQ(assembler.Assemble("LD R9", MappedAddress(0, 0x1000)), GrError::ValueTooLarge);
    EXPECT_EQ(comm.writes, 0);
}

struct BranchCase {
    const char* name;
    uint32_t target;
    int result;
    uint8_t displacement;
};

TEST_F(DAssemblerTest, BranchDisplacementsAreLimitedToASignedByte)
{
    // From 0x1000 a two-byte branch counts from 0x1002.
    const BranchCase cases[] = {
        {"-128", 0x0F82, 2, 0x80},
        {"-129", 0x0F81, GrError::ValueTooLarge, 0},
        {"+127", 0x1081, 2, 0x7F},
        {"+128", 0x1082, GrError::ValueTooLarge, 0},
        {"to itself", 0x1000, 2, 0xFE},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        char line[32];
        std::snprintf(line, sizeof line, "BRA %X", c.target);
        EXPECT_EQ(assembler.Assemble(line, MappedAddress(0, 0x1000)), c.result);
        if (c.result > 0) {
            EXPECT_EQ(At(0x1000, 2), (std::vector<uint8_t>{0x04, c.displacement}));
        }
    }
    // Across the end of the address space.
    EXPECT_EQ(assembler.Assemble("BRA 10", MappedAddress(0, 0xFFF0)), 2);
    EXPECT_EQ(At(0xFFF0, 2), (std::vector<uint8_t>{0x04, 0x1E}));
}

TEST_F(DAssemblerTest, SixteenBitOperandsFollowTheTargetByteOrder)
{
    EXPECT_EQ(assembler.Assemble("JP 1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(At(0x1000, 3), (std::vector<uint8_t>{0x08, 0x12, 0x34}));
    DModel::DataInfo().SetMsbFirst(false);
    EXPECT_EQ(assembler.Assemble("JP 1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(At(0x1000, 3), (std::vector<uint8_t>{0x08, 0x34, 0x12}));
}

class MemoryAssembleDialogTest : public DAssemblerTest {
protected:
    std::string errors;
    HeadlessFrameUi ui{[](const std::string&) {}, [this](const std::string& t) { errors += t; }};
    platform::SystemClock clock;
    ModelAppServices services;

    void SetUp() override
    {
        DAssemblerTest::SetUp();
        SetCurrentAssembler(&assembler);
    }
    void TearDown() override
    {
        SetCurrentAssembler(nullptr);
        DAssemblerTest::TearDown();
    }
};

TEST_F(MemoryAssembleDialogTest, AssemblesLinesIntoTheHistoryAndAdvances)
{
    CMainFrame frame(ui, services, clock);
    DMemoryAssembleDialogModel dialog(frame, MappedAddress(0, 0x2000));
    EXPECT_EQ(dialog.AddressText(), "2000");
    EXPECT_FALSE(dialog.CanAssemble());

    dialog.InstructionText() = "JP 1234";
    EXPECT_TRUE(dialog.CanAssemble());
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Assembled);
    dialog.InstructionText() = "PUTB 7";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Assembled);
    EXPECT_EQ(dialog.History(), "2000  081234\tJP 1234\r\n2003  0B07\tPUTB 7\r\n");
    EXPECT_EQ(dialog.AddressText(), "2005");
    EXPECT_EQ(dialog.InstructionText(), "");
    EXPECT_EQ(dialog.GetAddress().Address(), 0x2005u);
    EXPECT_EQ(At(0x2000, 5), (std::vector<uint8_t>{0x08, 0x12, 0x34, 0x0B, 0x07}));

    // An empty instruction closes the dialog.
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Closed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MemoryAssembleDialogTest, ErrorsKeepTheDialogOpenWithTheFocusOnTheFaultyField)
{
    CMainFrame frame(ui, services, clock);
    DMemoryAssembleDialogModel dialog(frame, MappedAddress(0, 0x2000));
    dialog.InstructionText() = "PUTB 100";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Failed);
    EXPECT_EQ(dialog.FocusField(), DMemoryAssembleDialogModel::Focus::Instruction);
    EXPECT_NE(errors.find("too large"), std::string::npos);

    errors.clear();
    dialog.AddressText() = "20,00";
    dialog.InstructionText() = "PUTB 1";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Failed);
    EXPECT_EQ(dialog.FocusField(), DMemoryAssembleDialogModel::Focus::Address);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(dialog.History(), "");
    EXPECT_EQ(comm.writes, 0);

    comm.SetOpen(false);
    EXPECT_FALSE(dialog.CanAssemble());
}

}  // namespace
