/*
 * Reaches one parallel port through a descriptor that Open stores only once the device is open,
 * exclusive and claimed, so a non-negative m_fd means all three. WriteData and ReadStatus return
 * no error code: they record a failure in the base class, and a caller checks HasFailed after its
 * transfers. The record lasts until the next Open clears it; Close leaves it alone.
 */
#include "platform/ParallelPortPpdev.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {
std::string ErrnoText(int error)
{
    char buffer[128];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

std::string HexBase(uint16_t base)
{
    char text[8];
    // The longest result, four digits with the "h" and the terminator, takes 6 of the 8 bytes;
    // 0x378 gives "378h".
    std::snprintf(text, sizeof text, "%Xh", static_cast<unsigned>(base));
    return text;
}
}  // namespace

PpdevParallelPort::PpdevParallelPort(std::string deviceOverride) : m_deviceOverride(std::move(deviceOverride)) {}

PpdevParallelPort::~PpdevParallelPort()
{
    Close();
}

std::string PpdevParallelPort::DeviceForBase(uint16_t base)
{
    switch (base) {
    case 0x378: return "/dev/parport0";
    case 0x278: return "/dev/parport1";
    case 0x3BC: return "/dev/parport2";
    default: return {};
    }
}

int PpdevParallelPort::Open(uint16_t base)
{
    Close();
    ClearFailure();
    m_device = m_deviceOverride.empty() ? DeviceForBase(base) : m_deviceOverride;
    if (m_device.empty()) {
        Fail("no parallel-port device for the base " + HexBase(base));
        return -1;
    }
    int fd = ::open(m_device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        Fail(m_device + ": " + ErrnoText(errno));
        return -1;
    }
    // Exclusive: no other driver may change the data lines between our bit-banged accesses.
    if (::ioctl(fd, PPEXCL) != 0) {
        // Saved before close(), which may change errno and so the reason reported.
        const int error = errno;
        ::close(fd);
        Fail(m_device + ": not a parallel port that can be claimed exclusively (" + ErrnoText(error) + ")");
        return -1;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(m_device + ": can't claim the port (" + ErrnoText(error) + ")");
        return -1;
    }
    m_fd = fd;
    // Set only on success, so after a failed Open Base() still gives the earlier port, while
    // m_device already names the one just tried.
    m_base = base;
    return 0;
}

void PpdevParallelPort::Close()
{
    // Open and the destructor call Close without checking, so a closed port must be accepted here.
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, PPRELEASE);
    ::close(m_fd);
    m_fd = -1;
}

void PpdevParallelPort::WriteData(uint8_t value)
{
    unsigned char data = value;
    if (m_fd < 0) {
        Fail("the parallel port is not open");
        return;
    }
    // Only the first failed transfer is recorded: later ones would replace the text that tells
    // what went wrong first.
    if (::ioctl(m_fd, PPWDATA, &data) != 0 && !HasFailed())
        Fail(m_device + ": data write failed (" + ErrnoText(errno) + ")");
}

uint8_t PpdevParallelPort::ReadStatus()
{
    unsigned char status = 0;
    if (m_fd < 0) {
        Fail("the parallel port is not open");
        // The status register can hold 0 as well, so only HasFailed tells this result from a real
        // reading.
        return 0;
    }
    if (::ioctl(m_fd, PPRSTATUS, &status) != 0 && !HasFailed())
        Fail(m_device + ": status read failed (" + ErrnoText(errno) + ")");
    return status;
}

}  // namespace platform
