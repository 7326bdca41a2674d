/*
 * Carries the main window's placement between the profile, the live frame and the next opening. A
 * frame's state becomes a QuorbelPlacement, which one exchange routine stores or loads, and the
 * opening rectangle is then worked out from its size.
 */
#include "workbench/QuorbelPlacement.h"

#include <algorithm>

#include "grlib/GrRegistryManager.h"

namespace {

const char* const kFrameSection = "Frame";

// One routine names every value once, for loading and for storing.
void ExchangePlacement(QuorbelPlacement& placement, bool storing)
{
    // `storing` sets the direction for all calls below, which is why even saving takes a placement
    // that is not const.
    GrRegistryManager profile(kFrameSection, storing);
    profile.Integer("Status", placement.status);
    profile.Integer("Top", placement.top);
    profile.Integer("Left", placement.left);
    profile.Integer("Bottom", placement.bottom);
    profile.Integer("Right", placement.right);
    // When storing, an empty layout is skipped, so it does not replace one stored earlier.
    if (!storing || !placement.dockState.empty())
        profile.Binary("DockState", placement.dockState);
}

}  // namespace

bool QuorbelPlacement::IsStored() const
{
    return status != -1 && top != -1 && left != -1 && bottom != -1 && right != -1 && right > left && bottom > top;
}

void LoadQuorbelPlacement(QuorbelPlacement& placement)
{
    ExchangePlacement(placement, false);
}

void SaveQuorbelPlacement(QuorbelPlacement& placement)
{
    ExchangePlacement(placement, true);
}

QuorbelPlacement QuorbelPlacementOf(const GrFramePlacement& frame, const std::vector<std::uint8_t>& dockState)
{
    QuorbelPlacement placement;
    placement.status = frame.maximized   ? QuorbelPlacement::kShowMaximized
                       : frame.minimized ? QuorbelPlacement::kShowMinimized
                                         : QuorbelPlacement::kShowNormal;
    placement.top = frame.normal.top;
    placement.left = frame.normal.left;
    placement.bottom = frame.normal.bottom;
    placement.right = frame.normal.right;
    placement.dockState = dockState;
    return placement;
}

GrRect QuorbelOpeningRect(const QuorbelPlacement& placement, const GrRect& workArea)
{
    // On a work area of 1000 by 800 at 0,0 with nothing stored, this gives 750 by 600, placed at
    // left 125 and top 100. A stored placement supplies its size only; its position is not used.
    int width = workArea.Width() * 3 / 4;
    int height = workArea.Height() * 3 / 4;
    if (placement.IsStored()) {
        width = std::min(placement.right - placement.left, workArea.Width());
        height = std::min(placement.bottom - placement.top, workArea.Height());
    }
    const int left = workArea.left + (workArea.Width() - width) / 2;
    const int top = workArea.top + (workArea.Height() - height) / 2;
    return GrRect{left, top, left + width, top + height};
}
