#pragma once
#include <cstdint>
#include <vector>

#include "grlib/GrFramePlacement.h"

// Where Quorbel's main window comes back: the profile section "Frame" holds the show command
// ("Status": 1 normal, 2 minimised, 3 maximised) and the normal rectangle ("Top", "Left",
// "Bottom", "Right"), and beside them the layout of the toolbar and the two bars ("DockState").
struct QuorbelPlacement {
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;

    int status = -1;  // -1: not stored
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
    std::vector<std::uint8_t> dockState;  // the windows' own format; empty: not stored

    // All five numbers stored and the rectangle not empty.
    bool IsStored() const;
    bool IsMaximized() const { return status == kShowMaximized; }
};

// Through the current profile; missing values stay as they are in `placement`.
void LoadQuorbelPlacement(QuorbelPlacement& placement);
void SaveQuorbelPlacement(QuorbelPlacement& placement);

// The placement of a frame as it is now.
QuorbelPlacement QuorbelPlacementOf(const GrFramePlacement& frame, const std::vector<std::uint8_t>& dockState);

// Where the window opens on `workArea`: the stored size (at most the work area's), or three
// quarters of the work area on the first start, centred on the work area.
GrRect QuorbelOpeningRect(const QuorbelPlacement& placement, const GrRect& workArea);
