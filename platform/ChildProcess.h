#pragma once
#include <spawn.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Splits a command line into the program and its arguments: blanks and tabs separate words, double
// quotes group blanks into a word and are removed.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// A part of a command line. A literal part is text put into the word it stands in as it is: its
// blanks separate nothing and its quotes group nothing (a file name filled into a line, say). An
// empty literal part alone makes no word.
struct CommandLinePart {
    std::string text;
    bool isLiteral = false;
};
std::vector<std::string> SplitCommandLine(const std::vector<CommandLinePart>& parts);

// Makes the signals of a process about to start another program as a program expects to find them:
// none blocked, each handled the default way (one the starter ignores or handles included). Meant
// for the child between fork and exec: async-signal-safe, no allocation.
void ResetSignalsForProgram() noexcept;

// Attributes for posix_spawn that start a program with the signals ResetSignalsForProgram leaves:
// none blocked, each handled the default way, whatever the starting thread does with them.
class ProgramSpawnAttributes {
public:
    ProgramSpawnAttributes();
    ~ProgramSpawnAttributes();
    ProgramSpawnAttributes(const ProgramSpawnAttributes&) = delete;
    ProgramSpawnAttributes& operator=(const ProgramSpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &m_attributes; }
    // The program starts as the leader of a process group of its own.
    void LeadOwnGroup();

private:
    posix_spawnattr_t m_attributes;
};

// Whether a started program is ended with this program when this program is ended from outside.
enum class ChildLifetime {
    EndsWithProgram,  // ended with this program when it is ended from outside
    OutlivesProgram   // left running whatever becomes of this program
};

// A program started from a command line, run without a shell, in the current folder and
// environment, with no signal blocked and every signal handled the default way. It leads a process
// group of its own, and what it starts (a script's make and compilers, a `sleep &`) belongs to the
// group: every end of the program this object brings about ends the whole group, and so does the
// end of this program through EndAsSignalled unless the child is to outlive it. The child stays
// ours until it is reaped, so its process id cannot name another process while we may signal it;
// destroying the object leaves the child running (a program may outlive the debugger).
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() = default;

    // Starts the program. False, with `error` set, when it cannot be run (missing, not executable).
    bool Start(const std::string& commandLine, std::string& error,
               ChildLifetime lifetime = ChildLifetime::EndsWithProgram);
    // The same with the program and its arguments already apart.
    bool Start(const std::vector<std::string>& words, std::string& error,
               ChildLifetime lifetime = ChildLifetime::EndsWithProgram);
    bool Started() const { return m_pid > 0; }
    int Pid() const { return m_pid; }

    // Reaps the child when it has ended, without waiting. True while it runs.
    bool IsRunning();
    // The exit status once reaped (-1 for a signal or not yet known).
    int ExitCode() const { return m_exitCode; }
    // Waits until the child ends, calling `pump` between short pauses so the caller's window keeps
    // drawing; what it left running in its group is ended then. With `timeoutMs` >= 0 it gives up
    // after that long: false while the child still runs. A request to end this program
    // (EndRequestSignal) ends the wait too: the child's group is asked to end (SIGTERM), killed when
    // it has not ended a few seconds later, and the child reaped; the result is true.
    bool Wait(const std::function<void()>& pump, int timeoutMs = -1);
    // Asks the group of a child that has not been reaped to end (SIGTERM). False, and nothing sent,
    // when the child has already ended and been reaped or was never started.
    bool RequestEnd();

private:
    // Ends a running child and its group because this program is asked to end, and reaps it.
    void EndAfterRequest();
    // The child has been reaped: what is left of its group ends, and the group is no longer one
    // to end with this program.
    void EndWhatIsLeft();

    int m_pid = 0;  // also the id of its process group
    bool m_outlivesProgram = false;
    bool m_groupRegistered = false;  // to be ended when this program is ended from outside
    bool m_groupDone = false;        // the group was ended (or left) once the child was reaped
    bool m_reaped = false;
    int m_exitCode = -1;
};

}  // namespace platform
