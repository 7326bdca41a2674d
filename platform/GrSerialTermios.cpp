#include "platform/GrSerialTermios.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdlib>

namespace platform::serial_line {

namespace {

tcflag_t SizeFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

// Columns: parity value (the settings' numbering), control flags it sets.
struct ParityRow {
    int parity;
    tcflag_t flags;
};
constexpr ParityRow kParityRows[] = {
    {0, 0},
    {1, PARENB | PARODD},
    {2, PARENB},
    {3, PARENB | CMSPAR | PARODD},  // mark: the parity bit is always 1
    {4, PARENB | CMSPAR},           // space: the parity bit is always 0
};

constexpr tcflag_t kFramingFlags = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

// A real UART reports the rate its divisor gives; within this share of the rate asked for it is that rate.
constexpr long kBaudTolerancePerMille = 20;

}  // namespace

int Apply(int fd, const LineSettings& settings)
{
    tcflag_t parityFlags = 0;
    bool parityKnown = false;
    for (const ParityRow& row : kParityRows) {
        if (row.parity == settings.parity) {
            parityFlags = row.flags;
            parityKnown = true;
        }
    }
    if (!parityKnown || settings.baud <= 0 || settings.dataBits < 5 || settings.dataBits > 8 ||
        (settings.stopBits != 0 && settings.stopBits != 2))
        return -1;

    termios2 wanted{};
    if (ioctl(fd, TCGETS2, &wanted) != 0)
        return -1;
    wanted.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    wanted.c_oflag &= ~OPOST;
    wanted.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    wanted.c_cflag &= ~(kFramingFlags | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    wanted.c_cflag |= SizeFlag(settings.dataBits) | parityFlags | (settings.stopBits == 2 ? CSTOPB : 0) |
                      CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    wanted.c_ispeed = static_cast<speed_t>(settings.baud);
    wanted.c_ospeed = static_cast<speed_t>(settings.baud);
    // The port is read without blocking after poll() reported bytes: one byte is enough for a read.
    wanted.c_cc[VMIN] = 1;
    wanted.c_cc[VTIME] = 0;
    if (ioctl(fd, TCSETS2, &wanted) != 0)
        return -1;

    // The call succeeds when the driver took any part of the settings; what it kept is what counts.
    termios2 held{};
    if (ioctl(fd, TCGETS2, &held) != 0)
        return -1;
    if ((held.c_cflag & kFramingFlags) != (wanted.c_cflag & kFramingFlags))
        return -1;
    const long heldBaud = static_cast<long>(held.c_ospeed);
    if (std::labs(heldBaud - settings.baud) * 1000 > static_cast<long>(settings.baud) * kBaudTolerancePerMille)
        return -1;
    return 0;
}

int DriverBaudRate(int fd)
{
    termios2 held{};
    if (ioctl(fd, TCGETS2, &held) != 0)
        return -1;
    return static_cast<int>(held.c_ospeed);
}

int DrainOutput(int fd)
{
    // TCSBRK with a non-zero argument sends no break: it is the drain request.
    return ioctl(fd, TCSBRK, 1) == 0 ? 0 : -1;
}

int DiscardQueues(int fd)
{
    return ioctl(fd, TCFLSH, TCIOFLUSH) == 0 ? 0 : -1;
}

}  // namespace platform::serial_line
