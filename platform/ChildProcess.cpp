#include "platform/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/EndRequests.h"
#include "platform/ProcessGroup.h"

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

void ProgramSpawnAttributes::LeadOwnGroup()
{
    short flags = 0;
    posix_spawnattr_getflags(&m_attributes, &flags);
    posix_spawnattr_setpgroup(&m_attributes, 0);
    posix_spawnattr_setflags(&m_attributes, static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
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

bool ChildProcess::Start(const std::string& commandLine, std::string& error, ChildLifetime lifetime)
{
    return Start(SplitCommandLine(commandLine), error, lifetime);
}

bool ChildProcess::Start(const std::vector<std::string>& words, std::string& error, ChildLifetime lifetime)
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
    // program and the thread starting it do with them; it leads a group of its own, so what it
    // starts can be ended with it.
    ProgramSpawnAttributes attributes;
    attributes.LeadOwnGroup();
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
    // The group exists from the spawn on: the child was put in it before its program ran.
    m_outlivesProgram = lifetime == ChildLifetime::OutlivesProgram;
    m_groupDone = false;
    m_groupRegistered = !m_outlivesProgram && EndGroupWithProgram(pid);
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
    // Reaped here, the group may never be waited for: its id is not kept to be signalled later.
    if (m_groupRegistered)
        ForgetGroupAtProgramEnd(m_pid);
    m_groupRegistered = false;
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
    EndWhatIsLeft();
    return true;
}

void ChildProcess::EndAfterRequest()
{
    // The whole group: a script's children would outlive it otherwise.
    RequestProcessGroupEnd(m_pid);
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    while (IsRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            KillProcessGroup(m_pid);
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_reaped = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EndWhatIsLeft();
}

void ChildProcess::EndWhatIsLeft()
{
    if (m_pid <= 0 || !m_reaped || m_groupDone)
        return;
    m_groupDone = true;
    // The group's id cannot be given to another process while a member of the group is left, so
    // it names no stranger here. A program to outlive this one keeps what it started too.
    if (!m_outlivesProgram)
        EndProcessGroup(m_pid, std::chrono::duration_cast<std::chrono::milliseconds>(kEndGrace));
    if (m_groupRegistered)
        ForgetGroupAtProgramEnd(m_pid);
    m_groupRegistered = false;
}

bool ChildProcess::RequestEnd()
{
    // Only a child we have not reaped: until then its id cannot have been given to another process.
    if (!IsRunning())
        return false;
    // The whole group, the child's own process at least.
    return RequestProcessGroupEnd(m_pid) || kill(m_pid, SIGTERM) == 0;
}

}  // namespace platform
