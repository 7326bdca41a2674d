#pragma once
#include <string>

#include "platform/ParallelPort.h"

namespace platform {

// A parallel port through the kernel's ppdev driver: the device is opened, claimed exclusively, and its
// data and status registers are reached through the driver's ioctls.
class PpdevParallelPort : public ParallelPort {
public:
    // An empty deviceOverride picks the device from the base address (DeviceForBase); otherwise the named
    // device serves every base.
    explicit PpdevParallelPort(std::string deviceOverride = {});
    ~PpdevParallelPort() override;
    PpdevParallelPort(const PpdevParallelPort&) = delete;
    PpdevParallelPort& operator=(const PpdevParallelPort&) = delete;

    // The legacy bases in the order the PC's firmware usually numbers them: 0x378 -> /dev/parport0,
    // 0x278 -> /dev/parport1, 0x3BC -> /dev/parport2; an empty text for any other base.
    static std::string DeviceForBase(uint16_t base);

    int Open(uint16_t base) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    uint16_t Base() const override { return m_base; }
    void WriteData(uint8_t value) override;
    uint8_t ReadStatus() override;

    // The device that Open used last.
    const std::string& Device() const { return m_device; }

private:
    std::string m_deviceOverride;
    std::string m_device;
    int m_fd = -1;
    uint16_t m_base = 0;
};

}  // namespace platform
