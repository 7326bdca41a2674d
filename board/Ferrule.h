#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "board/BoardProtocol.h"
#include "board/ferrule.h"
#include "platform/ParallelPort.h"

namespace board {

// The state and operations behind ferrule's C functions: the image buffer, its files and checksum, the
// port base, the last-error text, and the board protocol. The C functions forward to one instance.
class Ferrule {
public:
    static constexpr std::size_t kLastErrorSize = 400;

    // Without a port, the first transfer makes the one the environment names (MakeDefaultPort).
    explicit Ferrule(platform::ParallelPort* port = nullptr);

    // FERRULE_PORT_DEVICE=sim gives a simulated board; another non-empty value names the ppdev device that
    // serves every base; unset or empty, the device follows the base.
    static std::unique_ptr<platform::ParallelPort> MakeDefaultPort();

    FerruleProgress SetCallback(FerruleProgress progress);
    int SetDelay(uint8_t factor);
    uint8_t Delay() const { return m_protocol.DelayFactor(); }
    void Reset();
    uint16_t ReadRam(uint16_t count);
    uint16_t WriteRam();
    uint16_t ReadFile(const char* name);
    uint16_t WriteFile(const char* name);
    uint16_t ImageSize() const { return m_imageSize; }
    uint16_t Checksum();
    const char* LastError() const { return m_lastError.data(); }
    uint16_t SetPort(uint8_t index);

    const std::array<uint8_t, kRamSize>& Buffer() const { return m_buffer; }
    const BoardProtocol& Protocol() const { return m_protocol; }

private:
    // The port opened at the current base, or null with the last error set.
    platform::ParallelPort* ReadyPort(const char* purpose);
    // A failure of the port during a transfer becomes the last error; true when there was one.
    bool PortFailed(platform::ParallelPort& port, const char* purpose);
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::unique_ptr<platform::ParallelPort> m_ownedPort;
    platform::ParallelPort* m_port;
    BoardProtocol m_protocol;
    FerruleProgress m_progress = nullptr;
    uint16_t m_base = 0x378;
    uint16_t m_imageSize = 0;
    std::array<uint8_t, kRamSize> m_buffer{};
    std::array<char, kLastErrorSize> m_lastError{};
};

}  // namespace board
