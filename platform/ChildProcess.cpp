#include "platform/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/EndRequests.h"

extern char** environ;

namespace platform {

namespace {

// How long a child asked to end because this program is asked to end may take before it is killed.
constexpr auto kEndGrace = std::chrono::seconds(3);

// The signals a program starts with at their default handling: all but the two no program can
// handle. Every bit set by hand: the C library's sigfillset leaves out the signals it keeps for
// itself, and its spawn would leave those ignored in the program.
void AllSignalsButKillAndStop(sigset_t& set)
{
    std::memset(&set, 0xFF, sizeof set);
    sigdelset(&set, SIGKILL);
    sigdelset(&set, SIGSTOP);
}

}  // namespace

void ResetSignalsForProgram() noexcept
{
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        if (signalNumber != SIGKILL && signalNumber != SIGSTOP)
            ::sigaction(signalNumber, &byDefault, nullptr);  // the C library's own signals refuse; exec resets them
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

ProgramSpawnAttributes::ProgramSpawnAttributes()
{
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    AllSignalsButKillAndStop(all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

ProgramSpawnAttributes::~ProgramSpawnAttributes()
{
    posix_spawnattr_destroy(&m_attributes);
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine)
{
    return SplitCommandLine(std::vector<CommandLinePart>{{commandLine, false}});
}

std::vector<std::string> SplitCommandLine(const std::vector<CommandLinePart>& parts)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const CommandLinePart& part : parts) {
        if (part.isLiteral) {
            word += part.text;
            inWord = inWord || !part.text.empty();
            continue;
        }
        for (char c : part.text) {
            if (c == '"') {
                quoted = !quoted;
                inWord = true;
            } else if (!quoted && (c == ' ' || c == '\t')) {
                if (inWord)
                    words.push_back(word);
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool ChildProcess::Start(const std::string& commandLine, std::string& error)
{
    return Start(SplitCommandLine(commandLine), error);
}

bool ChildProcess::Start(const std::vector<std::string>& words, std::string& error)
{
    if (words.empty()) {
        error = std::strerror(ENOENT);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // The program starts with no signal blocked and each handled the default way, whatever this
    // program and the thread starting it do with them.
    const ProgramSpawnAttributes attributes;
    pid_t pid = 0;
    // posix_spawnp reports a program that cannot be executed as its result.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, attributes.Get(), argv.data(), environ);
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    m_exitCode = -1;
    return true;
}

bool ChildProcess::IsRunning()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    int status = 0;
    const pid_t rc = waitpid(m_pid, &status, WNOHANG);
    if (rc == 0)
        return true;
    m_reaped = true;
    if (rc == m_pid && WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    return false;
}

bool ChildProcess::Wait(const std::function<void()>& pump, int timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (IsRunning()) {
        if (EndRequestSignal() != 0) {
            EndAfterRequest();
            return true;
        }
        if (pump)
            pump();
        if (timeoutMs >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void ChildProcess::EndAfterRequest()
{
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::RequestEnd()
{
    // Only a child we have not reaped: until then its id cannot have been given to another process.
    if (!IsRunning())
        return false;
    return kill(m_pid, SIGTERM) == 0;
}

}  // namespace platform
