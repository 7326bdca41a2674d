/*
 * Puts a process in a group of its own, finds the group's running members and ends them. The id
 * passed around is the leader's pid, and signals go to its negative, which kill() takes as the
 * whole group. EndProcessGroup ties the parts together: it signals, then polls ProcessGroupExists,
 * which normally rests on a scan of /proc. Nothing is remembered between calls.
 */
#include "platform/ProcessGroup.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace platform {

namespace {

// Group ids 0 and 1 and negative ids make kill() reach our own group, init's or everything.
bool IsValidGroup(int groupId)
{
    return groupId > 1;
}

bool SignalGroup(int groupId, int signalNumber)
{
    return IsValidGroup(groupId) && ::kill(-groupId, signalNumber) == 0;
}

bool WaitUntilGone(int groupId, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ProcessGroupExists(groupId)) {
        // Tested after the group, so even a limit of 0 looks once before giving up.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

bool BecomeProcessGroupLeader() noexcept
{
    // The first 0 means the calling process, the second makes its own pid the group id.
    return ::setpgid(0, 0) == 0;
}

std::vector<int> LiveProcessGroupMembers(int groupId)
{
    std::vector<int> members;
    std::error_code error;
    // With the error code, an unreadable /proc ends the loop instead of throwing, and the members
    // found so far are returned.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(it->path() / "stat");
        std::string stat;
        if (!std::getline(file, stat))
            continue;  // ended while we looked
        // "pid (command) state ppid pgrp ...": the command may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        int group = 0;
        // Parsing starts after the last parenthesis: "12 (a) b) S 1 10" leaves " S 1 10", which
        // gives state S, parent 1 and group 10.
        if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &group) == 3 && group == groupId &&
            state != 'Z' && state != 'X')
            members.push_back(std::stoi(name));
    }
    return members;
}

bool ProcessGroupExists(int groupId)
{
    if (!IsValidGroup(groupId))
        return false;
    // Without /proc only the system's own test is left, which counts zombies too.
    std::error_code error;
    // Signal 0 delivers nothing and only tests; EPERM means the group exists but may not be
    // signalled.
    if (!std::filesystem::exists("/proc/self/stat", error))
        return ::kill(-groupId, 0) == 0 || errno == EPERM;
    return !LiveProcessGroupMembers(groupId).empty();
}

bool RequestProcessGroupEnd(int groupId)
{
    return SignalGroup(groupId, SIGTERM);
}

bool KillProcessGroup(int groupId)
{
    return SignalGroup(groupId, SIGKILL);
}

bool EndProcessGroup(int groupId, std::chrono::milliseconds grace)
{
    // An invalid id also ends here with true, and no signal is sent.
    if (!ProcessGroupExists(groupId))
        return true;
    // The result is ignored because the group may end by itself in between; the wait decides.
    RequestProcessGroupEnd(groupId);
    if (WaitUntilGone(groupId, grace))
        return true;
    KillProcessGroup(groupId);
    return WaitUntilGone(groupId, std::chrono::seconds(1));
}

}  // namespace platform
