/*
 * Writes and reads short runs of bytes to show how a page and an address select a byte in the
 * simulated memory. The window decides whether a page stands on its own or falls back to page 0,
 * and a hook then diverts single addresses to a peripheral. EchoPeripheral answers reads with a
 * value computed from the location and remembers the last write, so a diverted byte can be told
 * from a stored one.
 */
#include <gtest/gtest.h>

#include "front51/DSimMemory.h"
#include "front51/DSimPeripheral.h"

namespace {

class EchoPeripheral : public DSimPeripheral, public DSimPeripheralHost {
public:
    EchoPeripheral() : DSimPeripheral(static_cast<DSimPeripheralHost&>(*this)) {}
    int ReadHook(unsigned page, unsigned address) override { return static_cast<int>((page + address) & 0xFF); }
    int PeekHook(unsigned page, unsigned address) override { return ReadHook(page, address); }
    void WriteHook(unsigned page, unsigned address, int value) override
    {
        lastPage = page;
        lastAddress = address;
        lastValue = value;
    }
    void SendTTYByte(char) override {}
    void ClaimOutput(DSimPeripheral*) override {}
    unsigned lastPage = 0, lastAddress = 0;
    // No byte can be -1, so this value means that no write has arrived yet.
    int lastValue = -1;
};

TEST(DSimMemory, BlocksStartZeroAndPagesAreApartInsideTheWindow)
{
    DSimMemory memory;
    memory.SetWindow(0, 0xFFFF);
    unsigned char bytes[3] = {1, 2, 3};
    memory.Write(12, 0x10, bytes, 3);
    unsigned char back[3] = {9, 9, 9};
    memory.Read(13, 0x10, back, 3);
    EXPECT_EQ(back[0], 0);
    memory.Read(12, 0x10, back, 3);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(memory.BlockCount(), 2u);
}

TEST(DSimMemory, EffectivePageFollowsTheWindow)
{
    struct WindowCase {
        const char* name;
        unsigned low, high, page, address, effective;
    };
    // The upper limit belongs to the window: with 0x7FFF as the limit, address 0x7FFF keeps page
    // 13 while 0x8000 drops to page 0.
    const WindowCase cases[] = {
        {"no window: every page is page 0", 0, 0, 12, 0x1234, 0},
        {"inside the window", 0, 0xFFFF, 12, 0x1234, 12},
        {"below the window", 0x8000, 0xFFFF, 12, 0x1234, 0},
        {"above the window", 0, 0x7FFF, 13, 0x8000, 0},
        {"last address of the window", 0, 0x7FFF, 13, 0x7FFF, 13},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        DSimMemory memory;
        memory.SetWindow(c.low, c.high);
        EXPECT_EQ(memory.EffectivePage(c.page, c.address), c.effective);
    }
}

TEST(DSimMemory, AddressesWrapAt64K)
{
    DSimMemory memory;
    memory.SetWindow(0, 0xFFFF);
    const unsigned char bytes[2] = {0xAA, 0xBB};
    // The second byte wraps to address 0 of the same page and does not run on into the next one.
    memory.Write(13, 0xFFFF, bytes, 2);
    unsigned char first = 0;
    memory.Read(13, 0, &first, 1);
    EXPECT_EQ(first, 0xBB);
}

TEST(DSimMemory, HooksTakeTheirBytesAndKeepTheOtherSide)
{
    DSimMemory memory;
    memory.SetWindow(0, 0xFFFF);
    EchoPeripheral peripheral;
    memory.SetReadHook(5, 0x20, &peripheral);
    memory.SetWriteHook(5, 0x21, &peripheral);
    const unsigned char values[3] = {0x11, 0x22, 0x33};
    // One run crosses both kinds of hook: 0x11 goes to the block although reads there are hooked,
    // 0x22 goes to the peripheral alone, and 0x33 is stored normally. Removing the read hook later
    // uncovers the 0x11.
    memory.Write(5, 0x20, values, 3);
    EXPECT_EQ(peripheral.lastAddress, 0x21u);
    EXPECT_EQ(peripheral.lastValue, 0x22);
    unsigned char back[3] = {};
    memory.Read(5, 0x20, back, 3);
    EXPECT_EQ(back[0], 0x25);   // from the read hook
    EXPECT_EQ(back[1], 0x00);   // 0x21 has only a write hook: the block's byte was never written
    EXPECT_EQ(back[2], 0x33);
    memory.SetReadHook(5, 0x20, nullptr);
    memory.Read(5, 0x20, back, 1);
    EXPECT_EQ(back[0], 0x11);
}

TEST(DSimMemory, ClearFreesBlocksAndHooks)
{
    DSimMemory memory;
    memory.SetWindow(0, 0xFFFF);
    EchoPeripheral peripheral;
    memory.SetReadHook(0, 0x10, &peripheral);
    const unsigned char value = 0x77;
    memory.Write(0, 0x11, &value, 1);
    memory.Clear();
    EXPECT_EQ(memory.BlockCount(), 0u);
    unsigned char back[2] = {9, 9};
    // A surviving hook would answer 0x10 for the first byte, and a surviving block 0x77 for the
    // second.
    memory.Read(0, 0x10, back, 2);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[1], 0);
}

}  // namespace
