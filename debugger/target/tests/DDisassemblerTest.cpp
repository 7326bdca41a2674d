/*
 * Lays instruction bytes into the test memory, mostly at 0x1000, decodes them with DisLine and
 * compares length, following addresses and operand text. The mode decides the meaning of the
 * result: display mode describes the instruction and writes its text, while the step modes work
 * out where execution goes next and leave the text empty. Addresses and text are read from the
 * disassembler after the call and belong to the latest line. Call skips and address names are set
 * up before decoding and change what the same bytes yield.
 */
#include "debugger/target/tests/DisassemblerTestSupport.h"

namespace {

struct FlowCase {
    const char* name;
    std::vector<uint8_t> bytes;   // at 0x1000
    DIS_MODE mode;
    // When a step mode follows a jump, this is the distance to the target in 16 bits, not the
    // instruction's size: 0x1012 gives 0x12, and the backward target 0x0F82 gives 0xFF82.
    int length;
    uint32_t next;
    uint32_t alternate;            // 0xFFFF: none
    bool stepOverCall;
    const char* text;              // operand text
};

// Branch offsets are signed and count from the end of the two-byte instruction: 0x1002 + 5 is
// 0x1007, and 0xFE, which is -2, leads back to 0x1000. A conditional branch keeps both addresses
// in step modes too, since either may be taken; an unconditional one then reports its target as
// the only next address.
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
        // Clears what the case before left, as the cases differ in length.
        std::fill(comm.memory.begin(), comm.memory.end(), 0);
        std::copy(c.bytes.begin(), c.bytes.end(), comm.memory.begin() + 0x1000);
        EXPECT_EQ(dis.DisLine(c.mode, MappedAddress(0, 0x1000)), c.length);
        EXPECT_EQ(dis.NextAddress().Address(), c.next);
        EXPECT_EQ(dis.AlternateAddress().Address(), c.alternate);
        EXPECT_EQ(dis.StepOverCall(), c.stepOverCall);
        EXPECT_EQ(dis.ArgumentString(), c.text);
    }
}

// The instruction ends at 0x10000, which wraps to 0x0000, and the offset 3 counts from there.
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
    // Number of bytes after the call that are treated as part of it.
    int count;
    DIS_MODE mode;
    int length;
    uint32_t next;
    const char* text;
};

// Post-bytes lengthen the call: 3 + 3 gives 6 and the next address 0x1006. With thirty, the length
// is 33 although the text stops after twenty. Plain step enters the routine whatever the count. A
// count of 0 makes step over enter it as well, yet StepOverCall still answers true.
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
        // Defining the same address again replaces the earlier count, so the cases do not add up.
        dis.DefineCallSkip("2000", c.count);
        EXPECT_EQ(dis.DisLine(c.mode, MappedAddress(0, 0x1000)), c.length);
        EXPECT_EQ(dis.NextAddress().Address(), c.next);
        EXPECT_EQ(dis.ArgumentString(), c.text ? std::string(c.text) : "2000 " + twenty);
        EXPECT_EQ(dis.StepOverCall(), c.mode == DIS_STEP_OVER);
    }
}

// 40003 does not fit a signed 16-bit number, so the length needs a wider type. The text is the
// 500-character name, a blank and 40 digits for twenty post-bytes; the buffer must hold those
// twenty and the three bytes of the call.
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
    // The names live only in this test, while the disassembler belongs to the fixture and would
    // keep a pointer to a destroyed object.
    dis.SetAddressNames(nullptr);
}

TEST_F(DDisassemblerTest, RemovingARoutineEndsItsSkipping)
{
    Put(0x1000, {0x20, 0x20, 0x00});
    dis.DefineCallSkip("2000", 2);
    // A count of -1 removes the entry, unlike 0, which keeps the routine but has step over enter
    // it. The length drops back from 5 to 3.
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
    // The branch target is also reported once as an automatic label, even though it has a name.
    ASSERT_EQ(names.autoLabels.size(), 1u);
    EXPECT_EQ(names.autoLabels[0], 0x1007u);
    dis.SetAddressNames(nullptr);
}

// A leading 0 keeps a hex number that starts with a letter from being read as a name. The first
// digit decides: 9F stays as it is, A0 becomes 0A0.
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
    // The post-bytes lie at 0x1003 to 0x1005, and reading fails from 0x1004 on. None of them is
    // shown, yet all three still count in the length.
    dis.DefineCallSkip("2000", 3);
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(0, 0x1000)), 6);
    EXPECT_EQ(dis.ArgumentString(), "2000");
}

// The execution page is set to 3 and the address given on page 5; both resulting addresses must
// come out on page 3.
TEST_F(DDisassemblerTest, AnAddressOutsideTheWindowTakesTheExecutionPage)
{
    ASSERT_EQ(registers->PutRegVal(registers->GetPageRegIndex(), 3, false), 0);
    Put(0x1000, {0x10, 0x02});
    EXPECT_EQ(dis.DisLine(DIS_DISPLAY, MappedAddress(5, 0x1000)), 2);
    EXPECT_EQ(dis.NextAddress().Page(), 3u);
    EXPECT_EQ(dis.AlternateAddress().Page(), 3u);
}

}  // namespace
