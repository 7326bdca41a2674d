#include "platform/GrSerial.h"

#include "platform/GrSerialTermios.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace platform {

namespace {

// A wait on the device looks at the clock at least this often, in ms: the clock may be one that a
// test moves.
constexpr int kClockSliceMs = 20;

char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The device file for a port name; empty when the name cannot be one.
std::string DevicePath(std::string name)
{
    // Settings written on Windows may carry the device-namespace prefix "\\.\".
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    if (name.empty())
        return {};
    if (name.front() == '/')
        return name;
    const bool isComName = name.size() > 3 && FoldCase(name[0]) == 'c' && FoldCase(name[1]) == 'o' &&
                           FoldCase(name[2]) == 'm' && name.size() <= 8 &&
                           std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (isComName) {
        const int number = std::stoi(name.substr(3));
        if (number < 1)
            return {};
        return "/dev/ttyS" + std::to_string(number - 1);
    }
    return "/dev/" + name;
}

void SetLine(int fd, int line, bool raise)
{
    // A device without modem lines (a pseudo-terminal) refuses the request; the port works without them.
    (void)ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &line);
}

void CloseDescriptor(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}


}  // namespace

// Counts one Receive or Send as using the device, so Close waits for it; captures what it uses under the lock.
class GrSerial::OperationGuard {
public:
    explicit OperationGuard(GrSerial& port) : m_port(port) {}
    ~OperationGuard()
    {
        if (!m_begun)
            return;
        std::lock_guard lock(m_port.m_mutex);
        if (--m_port.m_activeOperations == 0)
            m_port.m_idle.notify_all();
    }
    OperationGuard(const OperationGuard&) = delete;
    OperationGuard& operator=(const OperationGuard&) = delete;

    bool Begin(WakeChannel& channel)
    {
        std::lock_guard lock(m_port.m_mutex);
        if (m_port.m_fd < 0 || m_port.m_closing)
            return false;
        fd = m_port.m_fd;
        generation = channel.generation;
        timeoutMs = m_port.m_timeoutMs;
        rtsControl = m_port.m_rtsControl;
        ++m_port.m_activeOperations;
        m_begun = true;
        return true;
    }

    int fd = -1;
    std::uint64_t generation = 0;
    int timeoutMs = 0;
    int rtsControl = kRtsOff;

private:
    GrSerial& m_port;
    bool m_begun = false;
};

GrSerial::GrSerial() : m_clock(TheSystemClock()) {}

GrSerial::GrSerial(Clock& clock) : m_clock(clock) {}

GrSerial::~GrSerial()
{
    GrSerial::Close();
}

bool GrSerial::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

int GrSerial::Open(const char* port, int baud, int timeoutMs, int dtrControl, int rtsControl, int parity,
                   int stopBits)
{
    Close();
    m_port = port != nullptr ? port : "";
    m_baudRate = baud;
    {
        // Read by the operations of other threads.
        std::lock_guard lock(m_mutex);
        m_timeoutMs = std::max(timeoutMs, kMinReadTimeoutMs);
        m_rtsControl = rtsControl;
    }

    if ((dtrControl != kDtrOff && dtrControl != kDtrOn) ||
        (rtsControl != kRtsOff && rtsControl != kRtsOn && rtsControl != kRtsToggle))
        return kSerialError;
    const std::string path = DevicePath(m_port);
    if (path.empty())
        return kSerialError;

    // Not blocking: the open must not wait for a modem's carrier, and reads and writes wait in poll(),
    // where an abort request can end them.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return kSerialError;
    // flock keeps out every other user, privileged ones too; TIOCEXCL also keeps out programs that do not lock.
    bool isExclusive = false;
    const serial_line::LineSettings settings{baud, m_dataBits, parity, stopBits};
    if (isatty(fd) == 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || !(isExclusive = ioctl(fd, TIOCEXCL) == 0) ||
        serial_line::Apply(fd, settings) != 0) {
        if (isExclusive)
            (void)ioctl(fd, TIOCNXCL);
        CloseDescriptor(fd);
        return kSerialError;
    }
    SetLine(fd, TIOCM_DTR, dtrControl == kDtrOn);
    SetLine(fd, TIOCM_RTS, rtsControl == kRtsOn);

    WakeChannel readWake;
    WakeChannel writeWake;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        readWake.readEnd = ends[0];
        readWake.writeEnd = ends[1];
    }
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        writeWake.readEnd = ends[0];
        writeWake.writeEnd = ends[1];
    }
    std::lock_guard lock(m_mutex);
    m_fd = fd;
    m_readWake = readWake;
    m_writeWake = writeWake;
    if (m_readWake.readEnd < 0 || m_writeWake.readEnd < 0) {
        ReleaseResources();
        return kSerialError;
    }
    return 0;
}

int GrSerial::Close()
{
    std::unique_lock lock(m_mutex);
    if (m_fd < 0)
        return 0;
    if (!m_closing) {
        m_closing = true;
        Wake(m_readWake);
        Wake(m_writeWake);
    }
    m_idle.wait(lock, [this] { return m_activeOperations == 0 || m_fd < 0; });
    if (m_fd >= 0) {
        ReleaseResources();
        m_idle.notify_all();
    }
    return 0;
}

void GrSerial::ReleaseResources()
{
    (void)ioctl(m_fd, TIOCNXCL);
    CloseDescriptor(m_fd);
    for (WakeChannel* channel : {&m_readWake, &m_writeWake}) {
        CloseDescriptor(channel->readEnd);
        CloseDescriptor(channel->writeEnd);
    }
    m_closing = false;
}

void GrSerial::Wake(WakeChannel& channel)
{
    ++channel.generation;
    const char byte = 1;
    // A full pipe is already readable: the wake-up is not lost when this write fails.
    (void)!write(channel.writeEnd, &byte, 1);
}

GrSerial::WaitResult GrSerial::WaitFor(short events, WakeChannel& channel, std::uint64_t startGeneration,
                                       std::uint64_t deadlineMs)
{
    int fd = -1;
    int wakeFd = -1;
    {
        std::lock_guard lock(m_mutex);
        fd = m_fd;
        wakeFd = channel.readEnd;
    }
    for (;;) {
        const std::uint64_t now = m_clock.TickMs();
        const std::uint64_t left = deadlineMs > now ? deadlineMs - now : 0;
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(std::min<std::uint64_t>(left, kClockSliceMs)));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Failed;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            std::lock_guard lock(m_mutex);
            if (m_closing || channel.generation != startGeneration)
                return WaitResult::Aborted;
            // A byte left by a request made before this wait began.
            char drain[64];
            while (read(wakeFd, drain, sizeof drain) > 0) {
            }
            continue;
        }
        // Errors and hang-ups count as ready: the read or write that follows reports them.
        if ((fds[0].revents & (events | POLLERR | POLLHUP | POLLNVAL)) != 0)
            return WaitResult::Ready;
        if (ready == 0 && m_clock.TickMs() >= deadlineMs)
            return WaitResult::TimedOut;
    }
}

int GrSerial::Send(const void* data, int count)
{
    if (count < 0 || (count > 0 && data == nullptr))
        return kSerialError;
    OperationGuard operation(*this);
    if (!operation.Begin(m_writeWake))
        return kSerialError;
    const bool isRtsToggled = operation.rtsControl == kRtsToggle;
    if (isRtsToggled)
        SetLine(operation.fd, TIOCM_RTS, true);

    const std::uint64_t deadlineMs = m_clock.TickMs() + kWriteTimeoutMs;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int sent = 0;
    int result = 0;
    while (sent < count && result == 0) {
        const ssize_t written = write(operation.fd, bytes + sent, static_cast<size_t>(count - sent));
        if (written > 0) {
            sent += static_cast<int>(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN) {
            result = kSerialError;
            break;
        }
        // The driver's queue is full: wait for room, for the rest of the write time.
        if (WaitFor(POLLOUT, m_writeWake, operation.generation, deadlineMs) != WaitResult::Ready)
            result = kSerialError;
    }
    if (isRtsToggled) {
        if (result == 0)
            (void)serial_line::DrainOutput(operation.fd);
        SetLine(operation.fd, TIOCM_RTS, false);
    }
    return result;
}

int GrSerial::Receive(void* buffer, int count)
{
    if (count < 0 || (count > 0 && buffer == nullptr))
        return kSerialError;
    OperationGuard operation(*this);
    if (!operation.Begin(m_readWake))
        return kSerialError;
    if (count == 0)
        return 0;
    const std::uint64_t deadlineMs = m_clock.TickMs() + static_cast<std::uint64_t>(operation.timeoutMs);
    for (;;) {
        const ssize_t got = read(operation.fd, buffer, static_cast<size_t>(count));
        if (got > 0)
            return static_cast<int>(got);
        // End of file on a terminal is a hang-up: the device went away.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            return kSerialError;
        switch (WaitFor(POLLIN, m_readWake, operation.generation, deadlineMs)) {
        case WaitResult::Ready: break;
        case WaitResult::TimedOut:
        case WaitResult::Aborted: return 0;
        case WaitResult::Failed: return kSerialError;
        }
    }
}

int GrSerial::InputPending() const
{
    std::lock_guard lock(m_mutex);
    int pending = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &pending) != 0)
        return 0;
    return pending;
}

void GrSerial::SynchronizeRead()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        Wake(m_readWake);
}

void GrSerial::Flush()
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return;
    (void)serial_line::DiscardQueues(m_fd);
    Wake(m_readWake);
    Wake(m_writeWake);
}

void GrSerial::SetDTR(bool raise)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        SetLine(m_fd, TIOCM_DTR, raise);
}

void GrSerial::SetRTS(bool raise)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        SetLine(m_fd, TIOCM_RTS, raise);
}

void GrSerial::SetBreak(bool on)
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        (void)ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK);
}

int GrSerial::DriverBaudRate() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0 ? serial_line::DriverBaudRate(m_fd) : -1;
}

}  // namespace platform
