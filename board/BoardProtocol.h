#pragma once
#include <cstddef>
#include <cstdint>

#include "board/ferrule.h"
#include "platform/ParallelPort.h"

namespace board {

constexpr std::size_t kRamSize = 32768;

// The board's serial protocol, bit-banged on the parallel port's data register with the serial data coming
// back on status bit 6. It keeps the data-register shadow and the delay factor between calls.
//
// The shadow changes only where the protocol assigns it (shifting a byte out or in, and the two edges of
// the reset pulse). Strobes, clock pulses and the fixed RAM-access values are written without touching it,
// so a latch strobe ends by writing the shadow back, and the write strobe is always shadow AND 0x7F = 0x48.
class BoardProtocol {
public:
    void SetDelayFactor(uint8_t factor) { m_delayFactor = factor; }
    uint8_t DelayFactor() const { return m_delayFactor; }
    uint8_t Shadow() const { return m_shadow; }

    // The port must be open. Progress comes every (count / 20 + 1) bytes, then once with (count, count).
    void ReadRam(platform::ParallelPort& port, uint8_t* buffer, uint16_t count, FerruleProgress progress);
    void WriteRam(platform::ParallelPort& port, const uint8_t* buffer, uint16_t count, FerruleProgress progress);
    void Reset(platform::ParallelPort& port);

private:
    void Write(uint8_t value) { m_port->WriteData(value); }
    void Wait(uint32_t units);
    void ShiftOut(uint8_t byte);
    uint8_t ShiftIn();
    void Latch(uint8_t byte, uint8_t strobe);
    void LatchAddress(uint16_t address, uint8_t& previousHigh);

    platform::ParallelPort* m_port = nullptr;
    uint8_t m_delayFactor = 1;
    uint8_t m_shadow = 0xC0;
};

}  // namespace board
