#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace platform {

// One running instance per name: a lock file and a local socket in the user's runtime folder. The
// first instance holds the lock (the system drops it when the process ends, however it ends, so a
// killed instance leaves nothing that blocks the next) and listens; a later one finds the lock
// taken and hands its message to the first over the socket. Only the same user may connect: the
// folder is the user's own (mode 0700) and the peer's credentials are checked on every connection.
// The first instance never waits for a sender: it reads what has arrived whenever a descriptor is
// readable, so a connection that sends nothing holds up nothing. A message it takes whole is
// acknowledged with one byte before the connection closes; a sender counts as handed over only
// when that byte came, so a message the first instance refused is never taken for delivered.
class SingleInstance {
public:
    enum class Role { First, Second, Failed };

    // A message may be this long and no longer: more than a command line can carry.
    static constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
    // Connections read in part at once; beyond that the oldest is dropped.
    static constexpr size_t kMaxPendingConnections = 32;
    // A connection whose message is not complete after this long is dropped.
    static constexpr uint64_t kMessageTimeoutMs = 5000;
    // The byte that acknowledges a message taken whole.
    static constexpr char kTakenByte = '\x06';
    // How long a sender, once connected, waits for room to send its message and for that byte.
    static constexpr int kAcknowledgeTimeoutMs = 15000;

    // The file-name part of an instance: a hash of the three texts, in hexadecimal.
    static std::string InstanceName(const std::string& title, const std::string& settingsName,
                                    const std::string& fixedId);
    // $XDG_RUNTIME_DIR when it is the user's own, else a folder of the user's own under the
    // temporary folder, made with mode 0700; empty when no safe folder can be had.
    static std::string RuntimeFolder();

    // `clock` times the connections that have not finished their message.
    explicit SingleInstance(const std::string& name, const std::string& folder = RuntimeFolder(),
                            Clock& clock = TheSystemClock());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and listens (First), or finds it taken (Second).
    Role Acquire();
    // The listening socket of the first instance (-1 otherwise): readable when a sender connects.
    int ListenDescriptor() const { return m_listen; }
    // The descriptors to watch for reading: the listening socket and every connection whose message
    // is not complete yet. Any of them readable: call TakeMessages.
    std::vector<int> WatchedDescriptors() const;
    // Accepts the connections that wait and reads what every connection has sent so far, without
    // waiting. Returns the messages whose senders have finished (closed their end), oldest first.
    // A connection of another user, one whose message grows past kMaxMessageBytes and one open
    // longer than kMessageTimeoutMs are closed without an answer.
    std::vector<std::string> TakeMessages();
    enum class Handed {
        Taken,       // the first instance took the whole message
        NotReached,  // no first instance listened within the time given
        Refused      // it was reached but did not take the message (too long, broken, no answer in time)
    };
    // A second instance: sends `message` to the first, trying to connect for at most `timeoutMs`,
    // then sends it and waits for the first to say it took the message, both within
    // `answerTimeoutMs` of the connection. Nothing waits longer: a first instance that reads
    // nothing (stopped, or its window thread busy) makes the message Refused when the time is up,
    // and so does one whose queue of connections stays full until `timeoutMs` has passed.
    Handed Send(const std::string& message, int timeoutMs = 1500, int answerTimeoutMs = kAcknowledgeTimeoutMs);
    // Stops listening and drops the lock; safe to repeat.
    void Release();

    const std::string& SocketPath() const { return m_socketPath; }
    const std::string& LockPath() const { return m_lockPath; }

private:
    struct Connection {
        int descriptor;
        uint64_t openedMs;
        std::string received;
    };
    enum class ReadState { Waiting, Finished, Refused };
    void AcceptWaiting(uint64_t nowMs);
    // Reads what `connection` has sent so far. Refused: too long, or the connection broke.
    static ReadState ReadWaiting(Connection& connection);
    void CloseConnections();

    Clock& m_clock;
    std::string m_lockPath;
    std::string m_socketPath;
    int m_lock = -1;
    int m_listen = -1;
    std::vector<Connection> m_connections;
};

}  // namespace platform
