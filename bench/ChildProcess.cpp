/*
 * Starts a program with posix_spawnp, waits for that one child and turns the usage that wait4
 * fills in into seconds. A failed start or wait returns early with ok false and CPU time zero, so
 * callers test ok before using the times. The PATH search is separate and starts nothing.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/ChildProcess.h"

extern char** environ;

namespace {

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& outputPath)
{
    ChildRun run;
    std::vector<char*> args;
    // These pointers borrow the strings of argv, which must hold at least the program name because
    // args[0] is what gets started.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // The program starts with the signals any program of ours starts with.
    const platform::ProgramSpawnAttributes attributes;
    const int spawned = posix_spawnp(&pid, args[0], &actions, attributes.Get(), args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;

    int status = 0;
    rusage usage{};
    pid_t ended;
    // A signal can interrupt wait4; without the retry the child would stay unreaped and its usage
    // would be lost.
    do {
        ended = wait4(pid, &status, 0, &usage);
    } while (ended < 0 && errno == EINTR);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ended != pid)
        return run;
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // A child ended by a signal keeps its measured times but is not ok.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

bool ProgramInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::string_view folders(path);
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        // For "/bin:/usr/bin" this takes /bin, then /usr/bin, where no colon is left and substr
        // runs to the end.
        const std::string_view folder = folders.substr(0, colon);
        std::error_code ignored;
        if (!folder.empty() && std::filesystem::exists(std::filesystem::path(folder) / name, ignored))
            return true;
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return false;
}
