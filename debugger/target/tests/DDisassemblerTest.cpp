#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/ModelAppServices.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// 64 KB of target memory; reads from `failReadFrom` upwards fail with -13.
class MemoryComm : public DComm {
public:
    MemoryComm() : DComm(4) { m_open = true; }
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    long failReadFrom = -1;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>&, int status) override { return status; }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const uint32_t at = (address.Address() + static_cast<uint32_t>(i)) & 0xFFFF;
            if (failReadFrom >= 0 && at >= static_cast<uint32_t>(failReadFrom))
                return GrError::NoResponse;
            destination[i] = memory[at];
        }
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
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
};

// A small instruction set for the framework:
//   00 NOP; 10 d BRA (conditional); 11 d JR (unconditional); 20 hi lo CALL; 30 b DIR (byte operand);
//   40 hi lo SYM (code address); EE ERR (the decoder fails with -27); anything else "???".
class TestDisassembler : public DDisassembler {
public:
    TestDisassembler() : DDisassembler(4) {}

protected:
    const char* OpCodeMnemonic(int opcode) override
    {
        switch (opcode) {
        case 0x00: return "NOP";
        case 0x10: return "BRA";
        case 0x11: return "JR";
        case 0x20: return "CALL";
        case 0x30: return "DIR";
        case 0x40: return "SYM";
        case 0xEE: return "ERR";
        default: return "???";
        }
    }
    void DecodeArguments(int opcode) override
    {
        switch (opcode) {
        case 0x10: Branch(); break;
        case 0x11: UnconditionalBranch(); break;
        case 0x20:
        case 0x40: {
            const uint32_t high = ByteAtLocptr();
            const uint32_t low = ByteAtLocptr();
            const MappedAddress target(m_start.Page(), (high << 8) | low);
            RelToBase(target, SHOW_CODE);
            if (opcode == 0x20)
                DoCall(target);
            break;
        }
        case 0x30: RelToBase(MappedAddress(0, ByteAtLocptr()), SHOW_BYTE); break;
        case 0xEE: m_error = GrError::IllegalValue; break;
        default: Inherent(); break;
        }
    }
};

// A symbol table that names one address, and remembers the labels asked for.
class FakeNames : public DAddressNames {
public:
    MappedAddress named;
    std::string name;
    std::vector<uint32_t> autoLabels;

    bool SymbolicAddress(std::string& out, const MappedAddress& address, int style) override
    {
        if (address.Address() == named.Address()) {
            out = name;
            return true;
        }
        out = NumericAddressText(address, style);
        return false;
    }
    void AutoGenerate(const MappedAddress& address) override { autoLabels.push_back(address.Address()); }
};

// A program counter and a page register, as a front end's set has them.
class TestRegs : public DTargetRegs {
public:
    TestRegs() : DTargetRegs(3) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 0, 0xFFFF, true, true));
        m_pageIndex = Add(std::make_unique<DTargetRegister>("PG", 2, 0xFF, true, true));
        return 0;
    }
};

class DDisassemblerTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    MemoryComm comm;
    TestDisassembler dis;
    DTargetRegs* registers = nullptr;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        auto regs = std::make_unique<TestRegs>();
        regs->Initialize();
        registers = regs.get();
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(regs));
        DModel::SetCommInterface(&comm);
    }
    void TearDown() override
    {
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    void Put(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            comm.memory[address++ & 0xFFFF] = b;
    }
};

struct FlowCase {
    const char* name;
    std::vector<uint8_t> bytes;   // at 0x1000
    DIS_MODE mode;
    int length;
    uint32_t next;
    uint32_t alternate;            // 0xFFFF: none
    bool stepOverCall;
    const char* text;              // operand text
};

TEST_F(DDisassemblerTest, NextAndAlternateAddressesInEachMode)
{
    const FlowCase cases[] = {
        {"NOP in display mode", {0x00}, DIS_DISPLAY, 1, 0x1001, 0xFFFF, false, ""},
        {"conditional branch forward, display", {0x10, 0x05}, DIS_DISPLAY, 2, 0x1002, 0x1007, false, "1007"},
        {"conditional branch, step", {0x10, 0x05}, DIS_STEP, 2, 0x1002, 0x1007, false, ""},
        {"conditional branch backward to itself", {0x10, 0xFE}, DIS_STEP_OVER, 2, 0x1002, 0x1000, false, ""},
        {"unconditional branch, display", {0x11, 0xFE}, DIS_DISPLAY, 2, 0x1002, 0x1000, false, "1000"},
        {"unconditional branch, step: the target only", {0x11, 0x10}, DIS_STEP, 0x12, 0x1012, 0xFFFF, false, ""},
        {"unconditional branch, step over", {0x11, 0x80}, DIS_STEP_OVER, 0xFF82, 0x0F82, 0xFFFF, false, ""},
        {"call, display", {0x20, 0x20, 0x00}, DIS_DISPLAY, 3, 0x1003, 0xFFFF, false, "2000"},
        {"call, step follows it", {0x20, 0x20, 0x00}, DIS_STEP, 0x1000, 0x2000, 0xFFFF, false, ""},
        {"call, step over skips it", {0x20, 0x20, 0x00}, DIS_STEP_OVER, 3, 0x1003, 0xFFFF, true, ""},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(comm.memory.begin(), comm.memory.end(), 0);
        std::copy(c.bytes.begin(), c.bytes.end(), comm.memory.begin() + 0x1000);
        EXPECT_EQ(dis.DisLine(c.mode, MappedAddress(0, 0x1000)), c.length);
        EXPECT_EQ(dis.NextAddress().Address(), c.next);
        EXPECT_EQ(dis.AlternateAddress().Address(), c.alternate);
        EXPECT_EQ(dis.StepOverCall(), c.stepOverCall);
        EXPECT_EQ(dis.ArgumentString(), c.text);
    }
}

TEST_F(DDisassemblerTest, BranchTargetsWrapInTheAddressSpace)
{
    Put(0xFFFE, {0x10, 0x03});
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0xFFFE)), 2);
    EXPECT_EQ(dis.NextAddress().Address(), 0x0000u);
    EXPECT_EQ(dis.AlternateAddress().Address(), 0x0003u);
    EXPECT_EQ(dis.ArgumentString(), "0003");
}

struct CallSkipCase {
    const char* name;
    int count;
    DIS_MODE mode;
    int length;
    uint32_t next;
    const char* text;
};

TEST_F(DDisassemblerTest, CallSkipPostBytesInEachMode)
{
    Put(0x1000, {0x20, 0x20, 0x00});
    for (int i = 0; i < 40; ++i)
        comm.memory[0x1003 + i] = static_cast<uint8_t>(0xA0 + i);
    const std::string twenty = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3";
    const CallSkipCase cases[] = {
        {"three post-bytes shown", 3, DIS_DISPLAY, 6, 0x1006, "2000 A0A1A2"},
        {"thirty: twenty shown, all counted", 30, DIS_DISPLAY, 33, 0x1021, nullptr},
        {"step over skips the post-bytes", 3, DIS_STEP_OVER, 6, 0x1006, ""},
        {"step follows the call", 3, DIS_STEP, 0x1000, 0x2000, ""},
        {"count 0, display: nothing shown", 0, DIS_DISPLAY, 3, 0x1003, "2000"},
        {"count 0, step over follows the call", 0, DIS_STEP_OVER, 0x1000, 0x2000, ""},
    };
    for (const CallSkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        dis.DefineCallSkip("2000", c.count);
        EXPECT_EQ(dis.DisLine(c.mode, MappedAddress(0, 0x1000)), c.length);
        EXPECT_EQ(dis.NextAddress().Address(), c.next);
        EXPECT_EQ(dis.ArgumentString(), c.text ? std::string(c.text) : "2000 " + twenty);
        EXPECT_EQ(dis.StepOverCall(), c.mode == DIS_STEP_OVER);
    }
}

TEST_F(DDisassemblerTest, LargeCallSkipCountsAndLongSymbolNamesAreSafe)
{
    FakeNames names;
    names.named = MappedAddress(0, 0x2000);
    names.name = std::string(500, 'x');
    dis.SetAddressNames(&names);
    Put(0x1000, {0x20, 0x20, 0x00});
    dis.DefineCallSkip("2000", 40000);
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 40003);
    EXPECT_EQ(dis.ArgumentString().size(), 500u + 1 + 40);
    EXPECT_EQ(dis.ArgumentString().substr(0, 500), names.name);
    EXPECT_GE(dis.InstructionBuffer().size(), 23u);
    dis.SetAddressNames(nullptr);
}

TEST_F(DDisassemblerTest, RemovingARoutineEndsItsSkipping)
{
    Put(0x1000, {0x20, 0x20, 0x00});
    dis.DefineCallSkip("2000", 2);
    dis.DefineCallSkip("2000", -1);
    EXPECT_TRUE(dis.CallSkipTable().empty());
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 3);
}

TEST_F(DDisassemblerTest, SymbolsAndAutomaticLabelsComeFromTheNames)
{
    FakeNames names;
    names.named = MappedAddress(0, 0x1007);
    names.name = "loop";
    dis.SetAddressNames(&names);
    Put(0x1000, {0x10, 0x05});
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 2);
    EXPECT_EQ(dis.ArgumentString(), "loop");
    ASSERT_EQ(names.autoLabels.size(), 1u);
    EXPECT_EQ(names.autoLabels[0], 0x1007u);
    dis.SetAddressNames(nullptr);
}

TEST_F(DDisassemblerTest, ByteNumbersBeginWithADigit)
{
    const struct {
        uint8_t value;
        const char* text;
    } cases[] = {{0x12, "12"}, {0x9F, "9F"}, {0xA0, "0A0"}, {0xEA, "0EA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Put(0x1000, {0x30, c.value});
        EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 2);
        EXPECT_EQ(dis.ArgumentString(), c.text);
    }
}

TEST_F(DDisassemblerTest, StepModesWriteNoAddressText)
{
    Put(0x1000, {0x40, 0x12, 0x34});
    EXPECT_EQ(dis.DisLine(DIS_STEP, MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(dis.ArgumentString(), "");
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 3);
    EXPECT_STREQ(dis.OpCodeString(), "SYM");
    EXPECT_EQ(dis.ArgumentString(), "1234");
}

TEST_F(DDisassemblerTest, FailuresReturnTheirCodes)
{
    Put(0x1000, {0xEE});
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), GrError::IllegalValue);

    comm.failReadFrom = 0x1000;
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), GrError::NoResponse);

    // A post-byte that cannot be read is not shown; the line still decodes.
    comm.failReadFrom = 0x1004;
    Put(0x1000, {0x20, 0x20, 0x00});
    dis.DefineCallSkip("2000", 3);
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 6);
    EXPECT_EQ(dis.ArgumentString(), "2000");
}

TEST_F(DDisassemblerTest, AnAddressOutsideTheWindowTakesTheExecutionPage)
{
    ASSERT_EQ(registers->PutRegVal(registers->GetPageRegIndex(), 3, false), 0);
    Put(0x1000, {0x10, 0x02});
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(5, 0x1000)), 2);
    EXPECT_EQ(dis.NextAddress().Page(), 3u);
    EXPECT_EQ(dis.AlternateAddress().Page(), 3u);
}

class CallSkipCommandTest : public DDisassemblerTest {
protected:
    std::string paneText;
    std::string errorText;
    HeadlessFrameUi ui{[this](const std::string& t) { paneText += t; }, [this](const std::string& t) { errorText += t; }};
    platform::SystemClock clock;

    void SetUp() override
    {
        DDisassemblerTest::SetUp();
        SetCurrentDisassembler(&dis);
    }
    void TearDown() override
    {
        SetCurrentDisassembler(nullptr);
        DDisassemblerTest::TearDown();
    }
};

TEST_F(CallSkipCommandTest, DefinesListsAndRemovesRoutines)
{
    ModelAppServices services;
    CMainFrame frame(ui, services, clock);
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"CALLSKIP 2000 3", 0},
        {"CALLSKIP \"3000\" 12", 0},
        {"CALLSKIP 4000 5", 0},
        {"CALLSKIP 4000 -1", 0},
        {"CALLSKIP 2000", GrError::OperandMissing},
        {"CALLSKIP 2000 x", GrError::OperandMissing},
        {"CALLSKIP \"\" 3", GrError::OperandMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(frame.InterpretCommand(c.line), c.result);
    }
    ASSERT_EQ(dis.CallSkipTable().size(), 2u);
    EXPECT_EQ(dis.CallSkipTable().at("2000"), 3);
    EXPECT_EQ(dis.CallSkipTable().at("3000"), 12);

    frame.DataText().Clear();
    EXPECT_EQ(frame.InterpretCommand("CALLSKIP"), 0);
    std::string listed;
    for (int i = 0; i < frame.DataText().GetLineCount(); ++i)
        listed += frame.DataText().GetLine(i) + "|";
    EXPECT_EQ(listed, "Call of 2000 has 3. post-bytes|Call of 3000 has 12. post-bytes|");

    // The count is decimal: 10 post-bytes, not 16.
    EXPECT_EQ(frame.InterpretCommand("CALLSKIP 2000 10"), 0);
    Put(0x1000, {0x20, 0x20, 0x00});
    EXPECT_EQ(dis.DisLine(DIS_STEP_OVER, MappedAddress(0, 0x1000)), 13);
}

}  // namespace
