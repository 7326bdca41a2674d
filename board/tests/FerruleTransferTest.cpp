// Transfers between the library's buffer and the RAM of a simulated board: contents, the exact cost of the
// waits, progress calls, the reset pulse and the values written to the data register.
#include <algorithm>

#include "FerruleTestSupport.h"
#include "board/ferrule.h"

namespace board::testing {
namespace {

TEST_F(OnSimulatedBoard, A32KRandomImageWrittenAndReadBackIsEqual)
{
    const Bytes image = RandomBytes(32768, 1);
    LoadImage(image);
    ASSERT_EQ(write_ram(), 32768) << get_LastError();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), m_board.Ram().begin())) << "board RAM differs from the image";

    ASSERT_EQ(read_ram(32768), 32768) << get_LastError();
    const std::string saved = m_scratch.Path("back.bin");
    ASSERT_EQ(write_file(saved.c_str()), 32768) << get_LastError();
    EXPECT_EQ(ReadBytes(saved), image);
    EXPECT_TRUE(m_board.Faults().empty()) << m_board.Faults().front();
}

TEST_F(OnSimulatedBoard, ReadRamTakesWhatTheBoardHolds)
{
    const Bytes onBoard = RandomBytes(1000, 2);
    std::copy(onBoard.begin(), onBoard.end(), m_board.Ram().begin());
    ASSERT_EQ(read_ram(1000), 1000) << get_LastError();
    EXPECT_EQ(get_bufsize(), 1000);
    const auto& buffer = LibraryInstance().Buffer();
    EXPECT_TRUE(std::equal(onBoard.begin(), onBoard.end(), buffer.begin()));
    EXPECT_TRUE(m_board.Faults().empty()) << m_board.Faults().front();
}

// The cost of a transfer, counted from the protocol's steps. One unit is factor squared status reads.
//   shift a byte out: 8 bits x (1 + 2 + 1) units, 3 writes each
//   latch an address byte: shift out + 2 + 1 units, 2 more writes
//   shift a byte in: 8 bits x (1 + 2 + 1) units + 1 unit; 8 sampling reads, 3 writes per bit
//   read_ram: hold write, 10 units, two latches; per byte a latch, 0x88/0x8C/0x8E (2 + 2 + 1 units),
//             shift in, 0xC8 and 1 unit
//   write_ram: hold write, a 50 ms sleep, two latches; per byte a latch, shift out, 0x48 (2 units), 0xC8 (1 unit)
struct Cost {
    uint64_t units = 0;
    uint64_t samplingReads = 0;
    uint64_t writes = 0;
    uint64_t lowLatches = 0;
    uint64_t highLatches = 0;
};

Cost TransferCost(bool isRead, unsigned count)
{
    constexpr uint64_t kShiftOutUnits = 8 * 4, kShiftOutWrites = 8 * 3;
    constexpr uint64_t kLatchUnits = kShiftOutUnits + 3, kLatchWrites = kShiftOutWrites + 2;
    constexpr uint64_t kShiftInUnits = 8 * 4 + 1, kShiftInWrites = 8 * 3;
    const uint64_t highChanges = (count - 1) >> 8;
    Cost cost;
    cost.lowLatches = 1 + count;
    cost.highLatches = 1 + highChanges;
    const uint64_t latchUnits = (cost.lowLatches + cost.highLatches) * kLatchUnits;
    const uint64_t latchWrites = (cost.lowLatches + cost.highLatches) * kLatchWrites;
    if (isRead) {
        cost.units = 10 + latchUnits + count * (5 + kShiftInUnits + 1);
        cost.samplingReads = 8 * count;
        cost.writes = 1 + latchWrites + count * (3 + kShiftInWrites + 1);
    } else {
        cost.units = latchUnits + count * (kShiftOutUnits + 2 + 1);
        cost.writes = 1 + latchWrites + count * (kShiftOutWrites + 2);
    }
    return cost;
}

struct TimingCase {
    const char* name;
    uint8_t factor;
    bool isRead;
    unsigned count;
};
const TimingCase kTimingCases[] = {
    {"write 3 bytes, factor 1", 1, false, 3},
    {"read 3 bytes, factor 1", 1, true, 3},
    {"write 5 bytes, factor 3", 3, false, 5},
    {"read 5 bytes, factor 3", 3, true, 5},
    {"write 256 bytes: the high byte never changes", 1, false, 256},
    {"read 257 bytes: the high byte changes once", 1, true, 257},
    {"write 2 bytes, factor 255: waits beyond 16-bit counts", 255, false, 2},
    {"read 2 bytes, factor 255: the 10-unit wait is 650250 reads", 255, true, 2},
};

TEST_F(OnSimulatedBoard, TransfersCostExactlyTheProtocolsWaitsAndLatches)
{
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        RestartLibrary(&m_board);
        LoadImage(RandomBytes(c.count, c.count));
        ASSERT_EQ(set_delay(c.factor), 1);
        m_board.ClearCounts();
        const std::size_t pausesBefore = m_board.Pauses().size();
        const unsigned result = c.isRead ? read_ram(static_cast<unsigned short>(c.count)) : write_ram();
        ASSERT_EQ(result, c.count) << get_LastError();

        const Cost cost = TransferCost(c.isRead, c.count);
        const auto& counts = m_board.Count();
        EXPECT_EQ(counts.statusReads, cost.units * c.factor * c.factor + cost.samplingReads);
        EXPECT_EQ(counts.dataWrites, cost.writes);
        EXPECT_EQ(counts.lowLatches, cost.lowLatches);
        EXPECT_EQ(counts.highLatches, cost.highLatches);
        EXPECT_EQ(c.isRead ? counts.ramLoads : counts.ramWrites, c.count);
        const std::vector<uint32_t> pauses(m_board.Pauses().begin() + pausesBefore, m_board.Pauses().end());
        EXPECT_EQ(pauses, std::vector<uint32_t>(c.isRead ? 0 : 1, 50));
    }
}

struct ProgressCase {
    const char* name;
    bool isRead;
    unsigned count;
    std::vector<std::pair<unsigned, unsigned>> expectedStart;   // the first calls
    std::size_t expectedCallCount;                              // the final call included
};
const ProgressCase kProgressCases[] = {
    {"read of 10 bytes: every byte",
     true, 10, {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}, {8, 10}, {9, 10}, {10, 10}}, 11},
    {"write of 100 bytes: every 6 bytes",
     false, 100,
     {{5, 100}, {11, 100}, {17, 100}, {23, 100}, {29, 100}, {35, 100}, {41, 100}, {47, 100}, {53, 100},
      {59, 100}, {65, 100}, {71, 100}, {77, 100}, {83, 100}, {89, 100}, {95, 100}, {100, 100}},
     17},
    {"write of 20 bytes: every 2 bytes", false, 20, {{1, 20}, {3, 20}, {5, 20}}, 11},
    {"read of 32768 bytes: every 1639 bytes", true, 32768, {{1638, 32768}, {3277, 32768}}, 20},
};

TEST_F(OnSimulatedBoard, ProgressComesEveryIntervalPlusOneBytesThenAtTheEnd)
{
    for (const ProgressCase& c : kProgressCases) {
        SCOPED_TRACE(c.name);
        RestartLibrary(&m_board);
        LoadImage(RandomBytes(c.count, 3));
        EXPECT_EQ(setCallback(RecordProgress), RecordProgress);
        ProgressCalls().clear();
        ASSERT_EQ(c.isRead ? read_ram(static_cast<unsigned short>(c.count)) : write_ram(), c.count);
        const auto& calls = ProgressCalls();
        ASSERT_EQ(calls.size(), c.expectedCallCount);
        EXPECT_TRUE(std::equal(c.expectedStart.begin(), c.expectedStart.end(), calls.begin()));
        EXPECT_EQ(calls.back(), std::make_pair(c.count, c.count));
    }
}

TEST_F(OnSimulatedBoard, WithoutAProgressFunctionTransfersStillWork)
{
    LoadImage(RandomBytes(40, 4));
    EXPECT_EQ(setCallback(nullptr), nullptr);
    EXPECT_EQ(write_ram(), 40);
    EXPECT_TRUE(ProgressCalls().empty());
}

TEST_F(OnSimulatedBoard, ResetHoldsTheProcessorForOneSecondThenLetsItRun)
{
    m_board.RecordWrites(true);
    reset();
    EXPECT_EQ(m_board.WrittenData(), (Bytes{0xC8, 0xC0}));
    EXPECT_EQ(m_board.Pauses(), std::vector<uint32_t>(10, 100));
    EXPECT_EQ(m_board.Count().holdReleases, 1u);
    EXPECT_GE(m_board.LastHoldUs(), 1000000u);
    EXPECT_LT(m_board.LastHoldUs(), 1000010u);
    EXPECT_FALSE(m_board.IsHeld());
    EXPECT_EQ(m_board.Count().statusReads, 0u) << "the reset pulse is timed by sleeps, not by the delay factor";
}

TEST_F(OnSimulatedBoard, AfterATransferTheBoardStaysHeldUntilReset)
{
    LoadImage(RandomBytes(8, 5));
    ASSERT_EQ(write_ram(), 8);
    EXPECT_TRUE(m_board.IsHeld());
    ASSERT_EQ(read_ram(8), 8);
    EXPECT_TRUE(m_board.IsHeld());
    EXPECT_EQ(m_board.Count().holdReleases, 0u);
    reset();
    EXPECT_FALSE(m_board.IsHeld());
    EXPECT_EQ(LibraryInstance().Protocol().Shadow(), 0xC0);
}

// Expected data-register values, written out from the protocol's steps.
Bytes ShiftOutTrace(uint8_t byte)
{
    Bytes trace;
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t lines = static_cast<uint8_t>(0xC8 | ((byte >> bit) & 1));
        trace.insert(trace.end(), {lines, static_cast<uint8_t>(lines | 0x02), lines});
    }
    return trace;
}

Bytes LatchTrace(uint8_t byte, uint8_t strobe)
{
    Bytes trace = ShiftOutTrace(byte);
    trace.insert(trace.end(), {static_cast<uint8_t>(0xC8 | strobe), 0xC8});
    return trace;
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Clock, strobe and RAM-control writes leave the shadow alone: each latch strobe is a pulse that ends on the
// shadow (0xC8), and the write strobe is 0x48 even when the last data bit left D0 high.
TEST_F(OnSimulatedBoard, WriteRamPulsesStrobesAroundAnUnchangedShadow)
{
    LoadImage({0xA5});
    m_board.RecordWrites(true);
    ASSERT_EQ(write_ram(), 1);
    const Bytes expected = Joined({{0xC8}, LatchTrace(0x00, 0x20), LatchTrace(0x00, 0x10), LatchTrace(0x00, 0x10),
                                   ShiftOutTrace(0xA5), {0x48, 0xC8}});
    EXPECT_EQ(m_board.WrittenData(), expected);
    EXPECT_EQ(m_board.Ram()[0], 0xA5);
}

TEST_F(OnSimulatedBoard, ReadRamShiftsInWithTheHoldShadow)
{
    m_board.Ram()[0] = 0x3C;
    m_board.RecordWrites(true);
    ASSERT_EQ(read_ram(1), 1);
    Bytes shiftIn;
    for (int bit = 0; bit < 8; ++bit)
        shiftIn.insert(shiftIn.end(), {0xC8, 0xCA, 0xC8});
    const Bytes expected = Joined({{0xC8}, LatchTrace(0x00, 0x20), LatchTrace(0x00, 0x10), LatchTrace(0x00, 0x10),
                                   {0x88, 0x8C, 0x8E}, shiftIn, {0xC8}});
    EXPECT_EQ(m_board.WrittenData(), expected);
    EXPECT_EQ(LibraryInstance().Buffer()[0], 0x3C);
}

}  // namespace
}  // namespace board::testing
