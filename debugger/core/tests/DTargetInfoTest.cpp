/*
 * Exercises the description of a target: its defaults, the limits on the breakpoint instruction,
 * the names of processor types, the status text and the copying of one description into another.
 * The mapped window is the part that reaches beyond the object, since SetInfo leaves it in the
 * static fields of MappedAddress, where address comparison and formatting read it.
 */
#include "debugger/core/DTargetInfo.h"

#include <gtest/gtest.h>

#include "grlib/GrErrors.h"

namespace {

class DTargetInfoTest : public ::testing::Test {
protected:
    // A high end of 0 switches mapping off, so a window set by one test does not change how
    // addresses behave in the next.
    void TearDown() override { MappedAddress::SetMappedRange(0, 0); }
};

TEST_F(DTargetInfoTest, StartsAsTheDummyTarget)
{
    const DTargetInfo info;
    EXPECT_EQ(info.ProcessorType(), 0);
    EXPECT_EQ(info.BreakLength(), 1);
    EXPECT_EQ(info.TargetBufferSize(), 128);
    EXPECT_EQ(info.MappedHigh(), 0u);
    EXPECT_EQ(info.TargetName(), "Dummy Target (memory simulation only)");
    EXPECT_EQ(info.CallAddress().Address(), 0u);
}

// Every case first installs a valid two-byte instruction. A refused length must leave it in force,
// so length 5 returns IllegalValue and BreakLength stays 2, while length 4 replaces it.
TEST_F(DTargetInfoTest, BreakpointLengthOutsideOneToFourIsRefused)
{
    struct Case { const char* name; int length; int result; int lengthAfter; };
    const Case cases[] = {
        {"one byte", 1, 0, 1},
        {"four bytes", 4, 0, 4},
        {"zero bytes", 0, GrError::IllegalValue, 2},
        {"five bytes", 5, GrError::IllegalValue, 2},
        {"negative", -1, GrError::IllegalValue, 2},
    };
    // Eight bytes, so that even the refused length of 5 lies within the array.
    const uint8_t bytes[8] = {0xA5, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DTargetInfo info;
        ASSERT_EQ(info.SetBreakInstruction(bytes, 2), 0);
        EXPECT_EQ(info.SetBreakInstruction(bytes, c.length), c.result);
        EXPECT_EQ(info.BreakLength(), c.lengthAfter);
        EXPECT_EQ(info.BreakBytes()[0], 0xA5);
    }
}

TEST_F(DTargetInfoTest, TypeNames)
{
    EXPECT_EQ(DTargetInfo::Debrix_TypeName(kProcessor8051), "8051");
    EXPECT_EQ(DTargetInfo::Debrix_TypeName(16), "MSP430");
    // A number with no name, negative ones included, appears in the text itself.
    EXPECT_EQ(DTargetInfo::Debrix_TypeName(40), "Unknown Target: type 40");
    EXPECT_EQ(DTargetInfo::Debrix_TypeName(-1), "Unknown Target: type -1");
}

// The same string is passed twice, and the second result holds one report only, so StatusAsString
// replaces the text instead of appending. The window line appears only once a window is set,
// between the target line and the breakpoint bytes, which are printed with two digits each (0F).
TEST_F(DTargetInfoTest, StatusTextNamesTypeWindowAndBreakBytes)
{
    DTargetInfo info;
    info.SetProcessorType(kProcessor8051);
    info.SetTargetName("Board");
    const uint8_t bytes[] = {0xA5, 0x0F};
    ASSERT_EQ(info.SetBreakInstruction(bytes, 2), 0);
    std::string text;
    info.StatusAsString(text);
    EXPECT_EQ(text, "\r\nBoard\r\nTarget type 8051.  Target buffer 128 bytes\r\nBreakpoint instruction: A5 0F");

    info.SetMappedWindow(0x8000, 0xFFFF);
    info.StatusAsString(text);
    EXPECT_EQ(text, "\r\nBoard\r\nTarget type 8051.  Target buffer 128 bytes\r\nMapped from 8000 - FFFF"
                    "\r\nBreakpoint instruction: A5 0F");
}

// The values differ from the defaults checked above (buffer 64 against 128, break length 3 against
// 1), so a field that was not copied would show.
TEST_F(DTargetInfoTest, SetInfoCopiesEveryFieldAndInstallsTheWindow)
{
    DTargetInfo reported;
    reported.SetProcessorType(kProcessor8051);
    reported.SetTargetBufferSize(64);
    reported.SetMappedWindow(0x8000, 0xBFFF);
    reported.SetTargetName("Sim");
    reported.SetCallAddress(MappedAddress(0, 0x1234));
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_EQ(reported.SetBreakInstruction(bytes, 3), 0);

    DTargetInfo model;
    model.SetInfo(reported);
    EXPECT_EQ(model.ProcessorType(), kProcessor8051);
    EXPECT_EQ(model.TargetBufferSize(), 64);
    EXPECT_EQ(model.TargetName(), "Sim");
    EXPECT_EQ(model.CallAddress().Address(), 0x1234u);
    EXPECT_EQ(model.BreakLength(), 3);
    EXPECT_EQ(model.BreakBytes()[2], 3);
    EXPECT_EQ(MappedAddress::MappedLow(), 0x8000u);
    EXPECT_EQ(MappedAddress::MappedHigh(), 0xBFFFu);
}

}  // namespace
