/*
 * Checks how DDataInfo takes its number settings from the current profile, gives them back, and
 * uses the byte order and radix in its conversions. The fixture makes an in-memory profile current
 * before a test body runs, so it must be in place before a DDataInfo is constructed. Settings
 * written to that store therefore reach the object through GrProfileStore, not through an
 * argument.
 */
#include "debugger/core/DDataInfo.h"

#include <gtest/gtest.h>

#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

class DDataInfoTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_store); }
    // The current profile is a pointer to a fixture member, so it is withdrawn before the member
    // is destroyed.
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_store;
};

TEST_F(DDataInfoTest, ConstructorDefaultsWithoutProfile)
{
    const DDataInfo info(true, "SP", false);
    EXPECT_EQ(info.pointerSize, 2);
    EXPECT_EQ(info.smallPointerSize, 2);
    EXPECT_EQ(info.largePointerSize, 2);
    EXPECT_EQ(info.intSize, 2);
    EXPECT_EQ(info.shortSize, 2);
    EXPECT_EQ(info.longSize, 4);
    EXPECT_EQ(info.framePointer, "SP");
    EXPECT_EQ(info.Radix(), 16);
    EXPECT_FALSE(info.LeadingDigitRequired());
    EXPECT_TRUE(info.MsbFirst());
    EXPECT_FALSE(info.MotorolaS2Format());
}

TEST_F(DDataInfoTest, ProfileValuesLoadAndStore)
{
    struct Case { const char* name; int storedRadix; int loadedRadix; };
    const Case cases[] = {
        {"decimal", 10, 10},
        {"hexadecimal", 16, 16},
        {"octal is corrected", 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts empty, or the values stored by the pass before would still be there.
        m_store.Clear();
        m_store.WriteInteger("Settings", "Radix", c.storedRadix);
        // 5 rather than 1: a nonzero number reads as true.
        m_store.WriteInteger("Settings", "Leading Digit Required", 5);
        m_store.WriteInteger("Settings", "S2 Format Linear", 1);
        {
            DDataInfo info(false, "SP", false);
            EXPECT_EQ(info.Radix(), c.loadedRadix);
            EXPECT_TRUE(info.LeadingDigitRequired());
            EXPECT_TRUE(info.MotorolaS2Format());
            info.SetLeadingDigitRequired(false);
        }
        int stored = 0;
        ASSERT_TRUE(m_store.ReadInteger("Settings", "Leading Digit Required", stored));
        EXPECT_EQ(stored, 0);
        ASSERT_TRUE(m_store.ReadInteger("Settings", "Radix", stored));
        EXPECT_EQ(stored, c.loadedRadix);
    }
}

// Setting 10 first moves the radix off its default of 16, so the last check shows that a refused 8
// leaves the earlier value alone. Loading differs: there an 8 is replaced by 16.
TEST_F(DDataInfoTest, RadixIsTenOrSixteen)
{
    DDataInfo info(false, "", false);
    EXPECT_EQ(info.SetRadix(10), 0);
    EXPECT_EQ(info.SetRadix(8), GrError::IllegalValue);
    EXPECT_EQ(info.Radix(), 10);
}

TEST_F(DDataInfoTest, TargetIntegersFollowTheByteOrder)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    struct Case { const char* name; bool msbFirst; uint32_t u16, u24, u32; };
    const Case cases[] = {
        {"most significant first", true, 0x1234, 0x123456, 0x12345678},
        {"least significant first", false, 0x3412, 0x563412, 0x78563412},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDataInfo info(c.msbFirst, "", false);
        uint32_t value = 0;
        info.GetTargetU16(&value, bytes);
        EXPECT_EQ(value, c.u16);
        info.GetTargetU24(&value, bytes);
        EXPECT_EQ(value, c.u24);
        info.GetTargetU32(&value, bytes);
        EXPECT_EQ(value, c.u32);

        uint8_t out[4] = {};
        info.PutTargetU32(out, c.u32);
        EXPECT_EQ(0, memcmp(out, bytes, 4));
        // The fourth byte is a guard: a 24-bit write must drop the value's top byte (0xFF here)
        // and leave 0xEE standing.
        uint8_t out3[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        info.PutTargetU24(out3, c.u24 | 0xFF000000u);
        EXPECT_EQ(0, memcmp(out3, bytes, 3));
        EXPECT_EQ(out3[3], 0xEE);
    }
}

TEST_F(DDataInfoTest, NumberTextsReadBackInEitherRadix)
{
    DDataInfo info(false, "", false);
    EXPECT_EQ(info.UnsignedIntString(255), "0xFF");
    EXPECT_EQ(info.SignedIntString(-2), "-0x2");
    // The magnitude of INT32_MIN does not fit in an int32_t, so plain negation would overflow.
    EXPECT_EQ(info.SignedIntString(INT32_MIN), "-0x80000000");
    ASSERT_EQ(info.SetRadix(10), 0);
    // Decimal text ends in a point, where hexadecimal text starts with 0x.
    EXPECT_EQ(info.UnsignedIntString(255), "255.");
    EXPECT_EQ(info.UnsignedIntString(0xFFFFFFFF), "4294967295.");
    EXPECT_EQ(info.SignedIntString(-2), "-2.");
}

}  // namespace
