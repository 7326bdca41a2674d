/*
 * Plays the board's side of the protocol by comparing each data-register write with the one before
 * and acting on the lines that changed. Address bytes and data share one shift register, so the
 * address has to be latched before the data byte is shifted in. Misuse is recorded as a fault, and
 * the access still takes effect.
 */
#include "board/SimulatedBoard.h"

#include <cstdio>

namespace board {

namespace {
constexpr uint8_t kSerialData = 0x01;
constexpr uint8_t kClock = 0x02;
constexpr uint8_t kLoad = 0x04;
constexpr uint8_t kHold = 0x08;
constexpr uint8_t kLowLatch = 0x10;
constexpr uint8_t kHighLatch = 0x20;
constexpr uint8_t kReadEnableOff = 0x40;
constexpr uint8_t kWriteStrobeOff = 0x80;
constexpr uint8_t kStatusSerialData = 0x40;
// The RAM is 32 KB: address line 15 is not connected.
constexpr uint16_t kRamAddressMask = 0x7FFF;
}  // namespace

SimulatedBoard::SimulatedBoard() = default;

int SimulatedBoard::Open(uint16_t base)
{
    ClearFailure();
    m_isOpen = true;
    m_base = base;
    return 0;
}

void SimulatedBoard::Fault(const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s (data lines %02X, address %04X)", what, m_lines, Address());
    m_faults.emplace_back(text);
}

void SimulatedBoard::WriteData(uint8_t value)
{
    ++m_nowUs;
    ++m_counts.dataWrites;
    if (m_isRecording)
        m_written.push_back(value);
    if (!m_isOpen)
        Fault("data written to a port that is not open");

    // Going from 0xC8 to 0xCA gives rising 0x02, a clock edge; repeating 0xCA gives no edge and
    // shifts nothing.
    const uint8_t old = m_lines;
    m_lines = value;
    const uint8_t rising = static_cast<uint8_t>(~old & value);
    const uint8_t falling = static_cast<uint8_t>(old & ~value);
    const bool isReadEnabled = (value & kReadEnableOff) == 0;
    const bool isWriteStrobed = (value & kWriteStrobeOff) == 0;

    if (rising & kHold)
        m_holdStartUs = m_nowUs;
    // From idle, the protocol's reset pauses ten times for 100 ms, and the releasing write adds
    // one microsecond: 1000001 in all.
    if (falling & kHold) {
        ++m_counts.holdReleases;
        m_lastHoldUs = m_nowUs - m_holdStartUs;
    }
    if (isReadEnabled && isWriteStrobed)
        Fault("read enable and write strobe active together");
    // IsHeld looks at the lines just stored, so a write that raises hold and enables the RAM
    // together counts as held.
    if ((isReadEnabled || isWriteStrobed) && !IsHeld())
        Fault("RAM accessed while the processor runs");

    // The clock is handled before the latches, so a write raising both latches the shifted value.
    if (rising & kClock) {
        if (value & kLoad) {
            ++m_counts.ramLoads;
            if (!isReadEnabled)
                Fault("shift register loaded with the RAM's outputs disabled");
            // With the outputs off the data lines float high.
            m_shift = isReadEnabled ? m_ram[Address() & kRamAddressMask] : 0xFF;
        } else {
            m_shift = static_cast<uint8_t>(m_shift << 1 | (value & kSerialData));
        }
    }
    if (rising & kLowLatch) {
        ++m_counts.lowLatches;
        m_lowAddress = m_shift;
    }
    if (rising & kHighLatch) {
        ++m_counts.highLatches;
        m_highAddress = m_shift;
    }
    // The RAM takes the data at the end of the write pulse.
    if (rising & kWriteStrobeOff) {
        ++m_counts.ramWrites;
        m_ram[Address() & kRamAddressMask] = m_shift;
    }
}

uint8_t SimulatedBoard::ReadStatus()
{
    ++m_nowUs;
    ++m_counts.statusReads;
    // The result is 0xFF or 0xBF, and it shows the top bit before any clock edge, which is why a
    // reader samples first and clocks afterwards.
    return (m_shift & 0x80) ? 0xFF : static_cast<uint8_t>(0xFF & ~kStatusSerialData);
}

}  // namespace board
