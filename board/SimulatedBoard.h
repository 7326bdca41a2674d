#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ParallelPort.h"

namespace board {

// The RAM board on the parallel port, seen from the board's side, for tests and for running the board
// tools without hardware. Data-register lines:
//   D0 serial data into the shift register   D1 shift clock (rising edge shifts, MSB first)
//   D2 load: a clock edge while high loads the shift register from the RAM's data lines
//   D3 hold: high keeps the board's processor in reset (and off the RAM)
//   D4 / D5 rising edge latches the shift register as address bits 0-7 / 8-15
//   D6 RAM read enable, active low            D7 RAM write strobe, active low (written on its rising edge)
// Status bit 6 carries the shift register's bit 7; the other status lines read high, as unconnected inputs do.
// Time is simulated: every port access takes one microsecond, pauses advance the clock without waiting.
class SimulatedBoard : public platform::ParallelPort {
public:
    static constexpr std::size_t kRamSize = 32768;

    struct Counts {
        uint64_t dataWrites = 0;
        uint64_t statusReads = 0;
        uint64_t lowLatches = 0;    // D4 pulses
        uint64_t highLatches = 0;   // D5 pulses
        uint64_t ramLoads = 0;      // shift register loaded from the RAM
        uint64_t ramWrites = 0;     // write-strobe pulses
        uint64_t holdReleases = 0;  // D3 falling: the processor starts running
    };

    SimulatedBoard();
    // Its clock refers to its own time.
    SimulatedBoard(const SimulatedBoard&) = delete;
    SimulatedBoard& operator=(const SimulatedBoard&) = delete;

    int Open(uint16_t base) override;
    void Close() override { m_isOpen = false; }
    bool IsOpen() const override { return m_isOpen; }
    uint16_t Base() const override { return m_base; }
    void WriteData(uint8_t value) override;
    uint8_t ReadStatus() override;
    platform::Clock& PauseClock() override { return m_clock; }

    std::array<uint8_t, kRamSize>& Ram() { return m_ram; }
    const std::array<uint8_t, kRamSize>& Ram() const { return m_ram; }
    uint8_t DataLines() const { return m_lines; }
    uint8_t ShiftRegister() const { return m_shift; }
    // The latched address; the RAM decodes bits 0-14.
    uint16_t Address() const { return static_cast<uint16_t>(m_highAddress << 8 | m_lowAddress); }
    bool IsHeld() const { return (m_lines & 0x08) != 0; }

    const Counts& Count() const { return m_counts; }
    void ClearCounts() { m_counts = {}; }

    // Simulated time since the board was made.
    uint64_t NowUs() const { return m_nowUs; }
    // The pauses asked for, in order, in milliseconds.
    const std::vector<uint32_t>& Pauses() const { return m_clock.pausesMs; }
    // How long the processor was last held, from D3 rising to D3 falling.
    uint64_t LastHoldUs() const { return m_lastHoldUs; }

    // Every value written to the data register while recording is on.
    void RecordWrites(bool isOn) { m_isRecording = isOn; }
    const std::vector<uint8_t>& WrittenData() const { return m_written; }
    void ClearWrittenData() { m_written.clear(); }

    // Accesses that would misbehave on the real board (bus conflicts, RAM touched while the processor runs).
    const std::vector<std::string>& Faults() const { return m_faults; }

private:
    class SimulatedClock : public platform::Clock {
    public:
        explicit SimulatedClock(uint64_t& nowUs) : m_nowUs(nowUs) {}
        uint64_t TickMs() override { return m_nowUs / 1000; }
        void SleepMs(uint32_t delayMs) override
        {
            pausesMs.push_back(delayMs);
            m_nowUs += uint64_t{delayMs} * 1000;
        }
        std::vector<uint32_t> pausesMs;

    private:
        uint64_t& m_nowUs;
    };

    void Fault(const char* what);

    std::array<uint8_t, kRamSize> m_ram{};
    uint8_t m_lines = 0xC0;   // the idle value: read and write inactive, processor running
    uint8_t m_shift = 0;
    uint8_t m_lowAddress = 0;
    uint8_t m_highAddress = 0;
    bool m_isOpen = false;
    uint16_t m_base = 0;
    uint64_t m_nowUs = 0;
    uint64_t m_holdStartUs = 0;
    uint64_t m_lastHoldUs = 0;
    SimulatedClock m_clock{m_nowUs};
    Counts m_counts;
    bool m_isRecording = false;
    std::vector<uint8_t> m_written;
    std::vector<std::string> m_faults;
};

}  // namespace board
