#include "debugger/app/frame/DViewNoticeBatch.h"

#include <algorithm>

void DViewNoticeBatch::CommandFinished()
{
    // A command that ended out of step (a frame torn down mid-command) never drives the depth below 0.
    if (m_commandDepth > 0)
        --m_commandDepth;
}

bool DViewNoticeBatch::Hold(const Notice& notice)
{
    if (!InCommand())
        return false;
    if (std::find(m_held.begin(), m_held.end(), notice) == m_held.end())
        m_held.push_back(notice);
    return true;
}

std::vector<DViewNoticeBatch::Notice> DViewNoticeBatch::TakeHeld()
{
    std::vector<Notice> held;
    held.swap(m_held);
    return held;
}
