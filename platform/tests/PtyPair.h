#pragma once
// A pseudo-terminal pair for the serial port tests: the test holds the master side and plays the far end
// of the line; the port under test opens the slave side by its name.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

class PtyPair {
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_master < 0)
            return;
        char name[128];
        if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0) {
            close(m_master);
            m_master = -1;
            return;
        }
        m_slaveName = name;
    }
    ~PtyPair()
    {
        if (m_master >= 0)
            close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsOpen() const { return m_master >= 0; }

    // Hangs up the line, as when the far end goes away.
    void CloseMaster()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }
    int Master() const { return m_master; }
    const std::string& SlaveName() const { return m_slaveName; }

    // Writes every byte to the far end of the line; false when the line does not take them within 5 s.
    bool WriteAll(const std::vector<std::uint8_t>& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(m_master, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            pollfd fd{m_master, POLLOUT, 0};
            if (poll(&fd, 1, 5000) == 0)
                return false;
        }
        return true;
    }

    // Reads what the port sent until 'count' bytes arrived or nothing came for 'quietMs'.
    std::vector<std::uint8_t> Read(std::size_t count, int quietMs = 5000)
    {
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[4096];
        while (bytes.size() < count) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, quietMs) <= 0)
                break;
            const ssize_t n = read(m_master, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n > 0)
                bytes.insert(bytes.end(), buffer, buffer + n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
        return bytes;
    }

private:
    int m_master = -1;
    std::string m_slaveName;
};

// Every byte value once, in order.
inline std::vector<std::uint8_t> AllByteValues()
{
    std::vector<std::uint8_t> bytes(256);
    for (int i = 0; i < 256; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return bytes;
}

inline long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace platform::testing
