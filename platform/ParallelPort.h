#pragma once
#include <cstdint>
#include <string>

#include "platform/Clock.h"

namespace platform {

// Byte access to one parallel port, chosen by its I/O base address: writes go to the data register (base),
// reads come from the status register (base + 1). Nothing else of the port is used by the board tools.
class ParallelPort {
public:
    virtual ~ParallelPort() = default;

    // Makes the port at this base ready for WriteData and ReadStatus, closing one opened before.
    // 0 on success; a negative code with ErrorText() when there is no such port or no access to it.
    virtual int Open(uint16_t base) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The base given to the last successful Open.
    virtual uint16_t Base() const = 0;

    virtual void WriteData(uint8_t value) = 0;
    virtual uint8_t ReadStatus() = 0;

    // The time that pauses between port accesses take. A real port sleeps on the system clock;
    // a simulated board keeps its own clock, so that its callers never really wait.
    virtual Clock& PauseClock() { return TheSystemClock(); }

    // True after an access failed since the last Open (a port unplugged in the middle of a transfer);
    // ErrorText() then says why.
    bool HasFailed() const { return m_hasFailed; }
    const std::string& ErrorText() const { return m_errorText; }

protected:
    void Fail(std::string text)
    {
        m_hasFailed = true;
        m_errorText = std::move(text);
    }
    void ClearFailure()
    {
        m_hasFailed = false;
        m_errorText.clear();
    }

private:
    bool m_hasFailed = false;
    std::string m_errorText;
};

}  // namespace platform
