/*
 * Pins down address arithmetic, comparison and text under the program-wide masks and mapped
 * window. Those static settings decide what an address object means, so the tests change them
 * midway and check the same operations again. Without a window a page has no effect on comparison
 * or text; inside one it counts after the address.
 */
#include "debugger/core/MappedAddress.h"

#include <gtest/gtest.h>

namespace {

// The masks and the window are program-wide; every test starts from the initial values and puts them back.
class MappedAddressTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        MappedAddress::SetAddressMasks(0xFF, 0xFFFF);
        MappedAddress::SetMappedRange(0, 0);
    }
};

// Masks apply when a value is set: 0x12345 & 0xFFFF gives 0x2345. Copying does not mask again, so
// an address made under wide masks keeps its bits after they are narrowed.
TEST_F(MappedAddressTest, SettersCutToTheMasksPlainCopiesDoNot)
{
    MappedAddress a;
    a.Set(0x1FF, 0x12345);
    EXPECT_EQ(a.Page(), 0xFFu);
    EXPECT_EQ(a.Address(), 0x2345u);

    MappedAddress::SetAddressMasks(0xFFFF, 0xFFFFFFFF);
    MappedAddress wide(0x1234, 0xFFFFFFFF);
    MappedAddress::SetAddressMasks(0xFF, 0xFFFF);
    MappedAddress copy = wide;
    EXPECT_EQ(copy.Page(), 0x1234u);
    EXPECT_EQ(copy.Address(), 0xFFFFFFFFu);
}

TEST_F(MappedAddressTest, ArithmeticWrapsInTheAddressWidth)
{
    MappedAddress top(0, 0xFFFF);
    top += 1;
    EXPECT_EQ(top.Address(), 0u);
    EXPECT_EQ(top.Page(), 0u);
    MappedAddress zero(2, 0);
    EXPECT_EQ(zero.MaskedDifference(1), 0xFFFFu);
    // -1 becomes 0xFFFFFFFF as unsigned; added to 0 and masked, it gives 0xFFFF. MaskedSum only
    // returns the result, while += stores it.
    EXPECT_EQ(zero.MaskedSum(-1), 0xFFFFu);
    EXPECT_EQ(zero.Address(), 0u);
    zero += -1;
    EXPECT_EQ(zero.Address(), 0xFFFFu);
    EXPECT_EQ(zero.Page(), 2u);
}

TEST_F(MappedAddressTest, DumbAddressIsAllOnes)
{
    MappedAddress a(1, 2);
    a.SetDumbAddress();
    EXPECT_EQ(a.Page(), 0xFFu);
    EXPECT_EQ(a.Address(), 0xFFFFu);
    EXPECT_TRUE(a.IsDumb());
}

TEST_F(MappedAddressTest, PagesCountOnlyInsideTheWindow)
{
    EXPECT_EQ(MappedAddress(3, 0x1234), MappedAddress(0, 0x1234));
    EXPECT_EQ(MappedAddress(3, 0x1234).String(false), "1234");

    MappedAddress::SetMappedRange(0x8000, 0xFFFF);
    const MappedAddress a(3, 0x9000);
    EXPECT_EQ(a.String(false), "3:9000");
    // "3:9000" has six characters and is padded to eight.
    EXPECT_EQ(a.String(true).size(), static_cast<size_t>(MappedAddress::FormatWidth()));
    EXPECT_EQ(a.Compare(MappedAddress(1, 0x9000)), 1);
    EXPECT_EQ(a.Compare(MappedAddress(4, 0x9000)), -1);
    // 0x7FFF lies just below the window, so pages 3 and 5 compare equal.
    EXPECT_EQ(MappedAddress(3, 0x7FFF), MappedAddress(5, 0x7FFF));
    EXPECT_EQ(a.Compare(MappedAddress(0, 0x8FFF)), 1);
    // Both ends of the window are inside it.
    EXPECT_TRUE(MappedAddress(1, 0x8000).IsMapped());
    EXPECT_TRUE(MappedAddress(1, 0xFFFF).IsMapped());
    EXPECT_FALSE(MappedAddress(1, 0x7FFF).IsMapped());
}

// With no window set, no address is mapped, so the first Normalize clears page 3.
TEST_F(MappedAddressTest, NormalizeClearsThePageOutsideTheWindow)
{
    MappedAddress outside(3, 0x100);
    outside.Normalize();
    EXPECT_EQ(outside.Page(), 0u);
    MappedAddress::SetMappedRange(0x8000, 0xFFFF);
    MappedAddress inside(3, 0x8100);
    inside.Normalize();
    EXPECT_EQ(inside.Page(), 3u);
}

TEST_F(MappedAddressTest, FormatWidthAndPadding)
{
    // Four digits plus a possible leading zero make 5. A window adds two page digits and a colon,
    // giving 8; the wide masks give 9 + 5 = 14.
    EXPECT_EQ(MappedAddress::FormatWidth(), 5);
    EXPECT_EQ(MappedAddress(0, 0xFF).String(true), "00FF ");
    EXPECT_EQ(MappedAddress::Spaces(), "     ");
    MappedAddress::SetMappedRange(0x8000, 0xFFFF);
    EXPECT_EQ(MappedAddress::FormatWidth(), 8);
    MappedAddress::SetAddressMasks(0xFFFF, 0xFFFFFF);
    EXPECT_EQ(MappedAddress::FormatWidth(), 14);
}

// The extra zero comes after padding to four digits. 0xABC is padded to 0ABC and needs no more,
// while 0xA000 already fills four digits and grows to five. 0xFFFFFFFF gives the longest text,
// nine characters.
TEST_F(MappedAddressTest, HexTextAlwaysBeginsWithADecimalDigit)
{
    struct Case { const char* name; uint32_t value; const char* text; };
    const Case cases[] = {
        {"small value gets four digits", 0x1, "0001"},
        {"letter first gets a zero", 0xABC, "0ABC"},
        {"four digits letter first", 0xA000, "0A000"},
        {"five digits digit first", 0x1A000, "1A000"},
        {"32-bit value", 0xFFFFFFFF, "0FFFFFFFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatHexNumber(c.value), c.text);
    }
}

}  // namespace
