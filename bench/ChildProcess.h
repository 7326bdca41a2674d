#pragma once
// Runs an outside program from a benchmark and measures the program's own time: the CPU time that
// wait4 reports for that one child, not the benchmark process's.
#include <string>
#include <vector>

struct ChildRun {
    bool ok = false;           // started, and ended with exit status 0
    double cpuSeconds = 0;     // the child's user + system time
    double wallSeconds = 0;
};

// Starts argv[0] (looked up in PATH) with standard output sent to `outputPath` (created or
// truncated) and standard error to /dev/null.
ChildRun RunChild(const std::vector<std::string>& argv, const std::string& outputPath = "/dev/null");

// True when the program can be found in PATH.
bool ProgramInPath(const std::string& name);
