#pragma once
#include <string>

namespace platform {

// One running instance per name: a lock file and a local socket in the user's runtime folder. The
// first instance holds the lock (the system drops it when the process ends, however it ends, so a
// killed instance leaves nothing that blocks the next) and listens; a later one finds the lock
// taken and hands its message to the first over the socket. Only the same user may connect: the
// folder is the user's own (mode 0700) and the peer's credentials are checked on every connection.
class SingleInstance {
public:
    enum class Role { First, Second, Failed };

    // The file-name part of an instance: a hash of the three texts, in hexadecimal.
    static std::string InstanceName(const std::string& title, const std::string& settingsName,
                                    const std::string& fixedId);
    // $XDG_RUNTIME_DIR when it is the user's own, else a folder of the user's own under the
    // temporary folder, made with mode 0700; empty when no safe folder can be had.
    static std::string RuntimeFolder();

    explicit SingleInstance(const std::string& name, const std::string& folder = RuntimeFolder());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and listens (First), or finds it taken (Second).
    Role Acquire();
    // The listening socket of the first instance (-1 otherwise): readable when a message waits.
    int ListenDescriptor() const { return m_listen; }
    // Accepts one connection and reads its message (up to the sender's end, at most 64 KiB, waiting
    // at most `timeoutMs`). False when nothing could be read or the peer is another user: that
    // connection is closed without an answer.
    bool AcceptMessage(std::string& message, int timeoutMs = 1000);
    // A second instance: sends `message` to the first, trying for at most `timeoutMs`.
    bool Send(const std::string& message, int timeoutMs = 1500);
    // Stops listening and drops the lock; safe to repeat.
    void Release();

    const std::string& SocketPath() const { return m_socketPath; }
    const std::string& LockPath() const { return m_lockPath; }

private:
    std::string m_lockPath;
    std::string m_socketPath;
    int m_lock = -1;
    int m_listen = -1;
};

}  // namespace platform
