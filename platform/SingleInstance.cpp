#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Clock.h"

namespace platform {
namespace {

// A folder that only this user can enter.
bool IsOwnPrivateFolder(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsThisUser(int socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

std::string SingleInstance::InstanceName(const std::string& title, const std::string& settingsName,
                                         const std::string& fixedId)
{
    // FNV-1a over the three texts with separators between them.
    uint64_t hash = 1469598103934665603ull;
    const std::string text = title + "_" + settingsName + "_" + fixedId;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::string SingleInstance::RuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsOwnPrivateFolder(runtime))
        return runtime;
    const char* temp = std::getenv("TMPDIR");
    std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/debrix-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return IsOwnPrivateFolder(folder) ? folder : std::string();
}

SingleInstance::SingleInstance(const std::string& name, const std::string& folder, Clock& clock) : m_clock(clock)
{
    if (!folder.empty()) {
        m_lockPath = folder + "/debrix-" + name + ".lock";
        m_socketPath = folder + "/debrix-" + name + ".socket";
    }
}

SingleInstance::~SingleInstance() { Release(); }

SingleInstance::Role SingleInstance::Acquire()
{
    if (m_lockPath.empty())
        return Role::Failed;
    if (m_lock < 0) {
        m_lock = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lock < 0)
            return Role::Failed;
    }
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const Role role = errno == EWOULDBLOCK ? Role::Second : Role::Failed;
        ::close(m_lock);
        m_lock = -1;
        return role;
    }
    // The lock is ours: a socket still there was left by an instance that was killed.
    ::unlink(m_socketPath.c_str());
    sockaddr_un address;
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0 || !FillAddress(m_socketPath, address) ||
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, static_cast<int>(kMaxPendingConnections)) != 0) {
        Release();
        return Role::Failed;
    }
    ::chmod(m_socketPath.c_str(), 0600);
    return Role::First;
}

std::vector<int> SingleInstance::WatchedDescriptors() const
{
    std::vector<int> descriptors;
    if (m_listen < 0)
        return descriptors;
    descriptors.push_back(m_listen);
    for (const Connection& connection : m_connections)
        descriptors.push_back(connection.descriptor);
    return descriptors;
}

void SingleInstance::AcceptWaiting(uint64_t nowMs)
{
    for (;;) {
        const int descriptor = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none left (EAGAIN), or out of descriptors: the rest wait for the next call
        }
        if (!PeerIsThisUser(descriptor)) {
            ::close(descriptor);
            continue;
        }
        if (m_connections.size() >= kMaxPendingConnections) {
            ::close(m_connections.front().descriptor);
            m_connections.erase(m_connections.begin());
        }
        m_connections.push_back({descriptor, nowMs, {}});
    }
}

SingleInstance::ReadState SingleInstance::ReadWaiting(Connection& connection)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(connection.descriptor, buffer, sizeof buffer);
        if (got > 0) {
            connection.received.append(buffer, static_cast<size_t>(got));
            if (connection.received.size() > kMaxMessageBytes)
                return ReadState::Refused;
            continue;
        }
        if (got == 0)
            return ReadState::Finished;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? ReadState::Waiting : ReadState::Refused;
    }
}

std::vector<std::string> SingleInstance::TakeMessages()
{
    std::vector<std::string> messages;
    if (m_listen < 0)
        return messages;
    const uint64_t nowMs = m_clock.TickMs();
    AcceptWaiting(nowMs);
    for (size_t i = 0; i < m_connections.size();) {
        Connection& connection = m_connections[i];
        const ReadState state = ReadWaiting(connection);
        if (state == ReadState::Waiting && nowMs - connection.openedMs <= kMessageTimeoutMs) {
            ++i;
            continue;
        }
        if (state == ReadState::Finished) {
            // The sender waits for this byte and nothing else: the socket's buffer is empty, so the
            // send does not block. A sender that is gone already loses nothing.
            (void)!::send(connection.descriptor, &kTakenByte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            messages.push_back(std::move(connection.received));
        }
        ::close(connection.descriptor);
        m_connections.erase(m_connections.begin() + static_cast<long>(i));
    }
    return messages;
}

void SingleInstance::CloseConnections()
{
    for (const Connection& connection : m_connections)
        ::close(connection.descriptor);
    m_connections.clear();
}

namespace {

// Milliseconds left until `end` on the system clock; 0 once it has passed.
int LeftUntil(uint64_t end)
{
    const uint64_t now = TheSystemClock().TickMs();
    return now >= end ? 0 : static_cast<int>(end - now);
}

// Waits until `socket` is ready for `events` or `end` has passed; false when it passed.
bool WaitUntilReady(int socket, short events, uint64_t end)
{
    for (;;) {
        const int left = LeftUntil(end);
        if (left == 0)
            return false;
        pollfd watched {socket, events, 0};
        const int ready = ::poll(&watched, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

// Sends all of `message` on a connected socket that does not block, waiting no longer than `end`
// for room: a first instance that reads nothing (stopped, or busy) never holds the sender beyond
// it. False when the peer closed, the send broke or `end` passed.
bool SendAll(int socket, const std::string& message, uint64_t end)
{
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t put = ::send(socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // POLLHUP or POLLERR wake the wait too: the next send reports them.
            if (!WaitUntilReady(socket, POLLOUT, end))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

// Waits until `end` at most for the first instance's acknowledgement on `socket`.
bool Acknowledged(int socket, uint64_t end)
{
    for (;;) {
        if (!WaitUntilReady(socket, POLLIN, end))
            return false;
        char answer = 0;
        const ssize_t got = ::recv(socket, &answer, 1, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return got == 1 && answer == SingleInstance::kTakenByte;
    }
}

}  // namespace

SingleInstance::Handed SingleInstance::Send(const std::string& message, int timeoutMs, int answerTimeoutMs)
{
    sockaddr_un address;
    if (m_socketPath.empty() || !FillAddress(m_socketPath, address))
        return Handed::NotReached;
    if (message.size() > kMaxMessageBytes)
        return Handed::Refused;
    Clock& clock = TheSystemClock();
    const uint64_t end = clock.TickMs() + static_cast<uint64_t>(timeoutMs);
    // The first instance may hold the lock and not listen yet: try again for a while.
    bool listening = false;
    for (;;) {
        // Nothing on this socket blocks: every wait on it is a poll against a deadline.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0)
            return Handed::NotReached;
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The message and the answer share one deadline. The end of the message is the end of
            // what this side sends; the answer comes back.
            const uint64_t answerEnd = clock.TickMs() + static_cast<uint64_t>(answerTimeoutMs);
            const bool taken = SendAll(socket, message, answerEnd) && ::shutdown(socket, SHUT_WR) == 0 &&
                               Acknowledged(socket, answerEnd);
            ::close(socket);
            return taken ? Handed::Taken : Handed::Refused;
        }
        // A full queue of connections: the first listens but takes none of them.
        listening = listening || errno == EAGAIN;
        ::close(socket);
        if (clock.TickMs() >= end)
            return listening ? Handed::Refused : Handed::NotReached;
        clock.SleepMs(20);
    }
}

void SingleInstance::Release()
{
    CloseConnections();
    if (m_listen >= 0) {
        ::close(m_listen);
        m_listen = -1;
        ::unlink(m_socketPath.c_str());
    }
    if (m_lock >= 0) {
        ::flock(m_lock, LOCK_UN);
        ::close(m_lock);
        m_lock = -1;
    }
}

}  // namespace platform
