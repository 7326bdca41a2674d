#include "board/BoardProtocol.h"

namespace board {

namespace {
// Data-register lines.
constexpr uint8_t kClock = 0x02;
constexpr uint8_t kHold = 0x08;
constexpr uint8_t kLowLatch = 0x10;
constexpr uint8_t kHighLatch = 0x20;
constexpr uint8_t kWriteStrobeMask = 0x7F;
// Whole data-register values of the transfers.
constexpr uint8_t kIdle = 0xC0;        // read and write inactive, processor running
constexpr uint8_t kHeld = 0xC8;        // read and write inactive, processor held
constexpr uint8_t kReadEnabled = 0x88;
constexpr uint8_t kReadLoad = 0x8C;
constexpr uint8_t kReadLoadClock = 0x8E;
// Shift-in keeps D3 and the two RAM controls, clears data, clock, load and the strobes.
constexpr uint8_t kShiftInKeep = 0xC8;

constexpr uint8_t kStatusSerialData = 0x40;

constexpr uint32_t kResetPulses = 10;
constexpr uint32_t kResetPulseMs = 100;
constexpr uint32_t kWriteSettleMs = 50;

// Calls the progress function every interval + 1 bytes, then once more at the end.
class Progress {
public:
    Progress(FerruleProgress function, uint16_t total) : m_function(function), m_total(total), m_interval(total / 20) {}
    void ByteDone(uint16_t index)
    {
        if (++m_sinceLastCall <= m_interval)
            return;
        m_sinceLastCall = 0;
        if (m_function)
            m_function(index, m_total);
    }
    void Finish()
    {
        if (m_function)
            m_function(m_total, m_total);
    }

private:
    FerruleProgress m_function;
    uint16_t m_total;
    uint16_t m_interval;
    uint16_t m_sinceLastCall = 0;
};
}  // namespace

void BoardProtocol::Wait(uint32_t units)
{
    // Counted in 32 bits: ten units at factor 255 are 650250 reads, which a 16-bit count would wrap.
    const uint32_t reads = units * m_delayFactor * m_delayFactor;
    for (uint32_t i = 0; i < reads; ++i)
        m_port->ReadStatus();
}

void BoardProtocol::ShiftOut(uint8_t byte)
{
    m_shadow = kHeld;
    for (int bit = 7; bit >= 0; --bit) {
        const uint8_t lines = static_cast<uint8_t>(m_shadow | ((byte >> bit) & 0x01));
        Wait(1);
        Write(lines);
        Wait(2);
        Write(lines | kClock);
        Wait(1);
        Write(lines);
    }
}

uint8_t BoardProtocol::ShiftIn()
{
    m_shadow = static_cast<uint8_t>((m_shadow & kShiftInKeep) | kHold);
    uint8_t byte = 0;
    for (int bit = 7; bit >= 0; --bit) {
        Wait(1);
        if (m_port->ReadStatus() & kStatusSerialData)
            byte = static_cast<uint8_t>(byte | 1u << bit);
        Write(m_shadow);
        Wait(2);
        Write(m_shadow | kClock);
        Wait(1);
        Write(m_shadow);
    }
    Wait(1);
    return byte;
}

void BoardProtocol::Latch(uint8_t byte, uint8_t strobe)
{
    ShiftOut(byte);
    Wait(2);
    Write(m_shadow | strobe);
    Wait(1);
    Write(m_shadow);
}

// The high byte is latched only when it differs from the previous address's.
void BoardProtocol::LatchAddress(uint16_t address, uint8_t& previousHigh)
{
    Latch(static_cast<uint8_t>(address & 0xFF), kLowLatch);
    const uint8_t high = static_cast<uint8_t>(address >> 8);
    if (high != previousHigh) {
        Latch(high, kHighLatch);
        previousHigh = high;
    }
}

void BoardProtocol::ReadRam(platform::ParallelPort& port, uint8_t* buffer, uint16_t count, FerruleProgress progressFunction)
{
    m_port = &port;
    Progress progress(progressFunction, count);
    Write(m_shadow | kHold);
    Wait(10);
    Latch(0, kHighLatch);
    Latch(0, kLowLatch);
    uint8_t previousHigh = 0;
    for (uint16_t address = 0; address < count; ++address) {
        LatchAddress(address, previousHigh);
        Write(kReadEnabled);
        Wait(2);
        Write(kReadLoad);
        Wait(2);
        Write(kReadLoadClock);
        Wait(1);
        // The first bit is sampled while the load clock is still high.
        buffer[address] = ShiftIn();
        Write(kHeld);
        Wait(1);
        progress.ByteDone(address);
    }
    progress.Finish();
}

void BoardProtocol::WriteRam(platform::ParallelPort& port, const uint8_t* buffer, uint16_t count, FerruleProgress progressFunction)
{
    m_port = &port;
    Progress progress(progressFunction, count);
    Write(m_shadow | kHold);
    port.PauseClock().SleepMs(kWriteSettleMs);
    Latch(0, kHighLatch);
    Latch(0, kLowLatch);
    uint8_t previousHigh = 0;
    for (uint16_t address = 0; address < count; ++address) {
        LatchAddress(address, previousHigh);
        ShiftOut(buffer[address]);
        Write(m_shadow & kWriteStrobeMask);
        Wait(2);
        Write(kHeld);
        Wait(1);
        progress.ByteDone(address);
    }
    progress.Finish();
}

void BoardProtocol::Reset(platform::ParallelPort& port)
{
    m_port = &port;
    m_shadow = kHeld;
    Write(m_shadow);
    for (uint32_t i = 0; i < kResetPulses; ++i)
        port.PauseClock().SleepMs(kResetPulseMs);
    m_shadow = kIdle;
    Write(m_shadow);
}

}  // namespace board
