// The simulated board driven line by line, as a board-side check independent of the board library.
#include <gtest/gtest.h>

#include "board/SimulatedBoard.h"

namespace board {
namespace {

// Idle state between operations: bits 7, 6 and 3 are high and the clock, 0x02, is low. Clearing
// bit 7 writes the RAM, clearing bit 6 turns its outputs on, and clearing bit 3 ends the hold.
constexpr uint8_t kHeld = 0xC8;

// Clocks a byte into the shift register, MSB first.
void ShiftOut(SimulatedBoard& board, uint8_t byte)
{
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t lines = static_cast<uint8_t>(kHeld | ((byte >> bit) & 1));
        board.WriteData(lines);
        // The data bit stays the same before, during and after the clock's high phase, so only the
        // clock changes at each edge.
        board.WriteData(lines | 0x02);
        board.WriteData(lines);
    }
}

// Returning to kHeld ends the pulse whether the line is active high (0x20) or active low (bit 7
// cleared in 0x48).
void Pulse(SimulatedBoard& board, uint8_t lines)
{
    board.WriteData(lines);
    board.WriteData(kHeld);
}

// Both halves pass through the one shift register, so each must be latched before the next is
// shifted: for 0x1234, 0x12 with 0x20, then 0x34 with 0x10.
void LatchAddress(SimulatedBoard& board, uint16_t address)
{
    ShiftOut(board, static_cast<uint8_t>(address >> 8));
    Pulse(board, kHeld | 0x20);
    ShiftOut(board, static_cast<uint8_t>(address));
    Pulse(board, kHeld | 0x10);
}

uint8_t ReadByte(SimulatedBoard& board)
{
    // Order matters: RAM outputs on, then load mode (0x04), then the clock edge that takes the
    // byte in.
    board.WriteData(0x88);
    board.WriteData(0x8C);
    board.WriteData(0x8E);
    uint8_t byte = 0;
    for (int bit = 7; bit >= 0; --bit) {
        // The loaded byte's top bit is already on the status line, so each bit is sampled before
        // the clock moves the next one up.
        if (board.ReadStatus() & 0x40)
            byte = static_cast<uint8_t>(byte | 1 << bit);
        board.WriteData(kHeld);
        board.WriteData(kHeld | 0x02);
    }
    board.WriteData(kHeld);
    return byte;
}

class SimulatedBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_board.Open(0x378), 0);
        m_board.WriteData(kHeld);
    }
    SimulatedBoard m_board;
};

TEST_F(SimulatedBoardTest, WritesTheShiftRegisterAtTheLatchedAddressAndReadsItBack)
{
    LatchAddress(m_board, 0x1234);
    EXPECT_EQ(m_board.Address(), 0x1234);
    ShiftOut(m_board, 0x5A);
    Pulse(m_board, 0x48);
    EXPECT_EQ(m_board.Ram()[0x1234], 0x5A);

    // Clears 0x5A out of the register, so the value read back can only come from the RAM.
    ShiftOut(m_board, 0x00);
    EXPECT_EQ(ReadByte(m_board), 0x5A);
    EXPECT_EQ(m_board.Count().lowLatches, 1u);
    EXPECT_EQ(m_board.Count().highLatches, 1u);
    EXPECT_EQ(m_board.Count().ramWrites, 1u);
    EXPECT_EQ(m_board.Count().ramLoads, 1u);
    EXPECT_TRUE(m_board.Faults().empty());
}

TEST_F(SimulatedBoardTest, AddressLine15IsNotConnected)
{
    LatchAddress(m_board, 0x8003);
    ShiftOut(m_board, 0x77);
    Pulse(m_board, 0x48);
    // 0x8003 without bit 15 is 0x0003.
    EXPECT_EQ(m_board.Ram()[0x0003], 0x77);
}

TEST_F(SimulatedBoardTest, StatusCarriesOnlyTheShiftRegistersTopBitOnLine6)
{
    ShiftOut(m_board, 0x80);
    EXPECT_EQ(m_board.ReadStatus(), 0xFF);
    ShiftOut(m_board, 0x7F);
    // 0xBF is 0xFF with only 0x40 cleared.
    EXPECT_EQ(m_board.ReadStatus(), 0xBF);
}

struct FaultCase {
    const char* name;
    uint8_t firstWrite;   // after the board was held
    uint8_t secondWrite;
};
const FaultCase kFaultCases[] = {
    {"read enable and write strobe together", 0x08, kHeld},
    {"write strobe while the processor runs", 0x40, 0xC0},
    {"load with the RAM's outputs off", 0xCC, 0xCE},
};

TEST_F(SimulatedBoardTest, RecordsAccessesThatWouldMisbehaveOnTheBoard)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        // A fresh board for each case keeps one case's faults from satisfying the next.
        SimulatedBoard board;
        board.Open(0x378);
        board.WriteData(kHeld);
        board.WriteData(c.firstWrite);
        board.WriteData(c.secondWrite);
        EXPECT_FALSE(board.Faults().empty());
    }
}

TEST_F(SimulatedBoardTest, PausesAdvanceItsClockWithoutWaiting)
{
    const uint64_t start = m_board.NowUs();
    m_board.PauseClock().SleepMs(100000);
    EXPECT_EQ(m_board.NowUs() - start, 100000000u);
    EXPECT_EQ(m_board.Pauses(), std::vector<uint32_t>{100000});
    m_board.WriteData(0xC0);
    // The hold began in SetUp and ends with the write of 0xC0; it is one microsecond longer than
    // the pause.
    EXPECT_EQ(m_board.LastHoldUs(), 100000001u);
    EXPECT_EQ(m_board.Count().holdReleases, 1u);
}

}  // namespace
}  // namespace board
