#pragma once
#include <chrono>
#include <vector>

#include "platform/EndRequests.h"

namespace platform {

// A program started through a shell leaves children (make, a compiler, a sleep) that outlive the
// shell when only the shell is killed. Started as the leader of a process group of its own, the
// whole program is the group, and ending the group ends all of it.

// Makes the calling process the leader of a new process group. Meant for the child between fork
// and exec: async-signal-safe, no allocation. False when the system refused.
bool BecomeProcessGroupLeader() noexcept;

// The processes of the group `groupId` that still run: zombies, which end nothing and only wait to
// be reaped, are left out.
std::vector<int> LiveProcessGroupMembers(int groupId);
// True while a process of the group runs (zombies left out, as above).
bool ProcessGroupExists(int groupId);

// Asks every process of the group to end (SIGTERM). False when the group is gone or `groupId` is
// not a valid group (0, 1 or negative would name other processes and are refused).
bool RequestProcessGroupEnd(int groupId);
// Kills every process of the group (SIGKILL); the same refusals.
bool KillProcessGroup(int groupId);

// Ends the group: SIGTERM, then SIGKILL for what is still there after `grace`, then waits up to a
// second for the killed processes to be gone. True when no process of the group runs any more.
bool EndProcessGroup(int groupId, std::chrono::milliseconds grace);

// Groups that must not outlive the program, ended when the program is ended from outside:
// EndGroupWithProgram and ForgetGroupAtProgramEnd (EndRequests.h), which take the end signals for
// every part of the program in one way.

}  // namespace platform
