/*
 * Tracks which tab of a container is current and which tabs float, and turns tab widths into strip
 * positions. Select, SetFloating and SetDocked change that state, using IsDocked and NextDocked to
 * keep the current tab a docked one. The geometry functions add up slots whether or not a tab
 * floats. Stored states come back as a list of indexes, and applying them is left to the caller.
 */
#include "grlib/GrViewMasterModel.h"

#include "grlib/GrRegistryManager.h"

int GrViewMasterModel::AddTab(const std::string& title, int titleWidthPx)
{
    m_tabs.push_back({title, titleWidthPx + kTabPaddingPx, false});
    return TabCount() - 1;
}

const std::string& GrViewMasterModel::Title(int index) const
{
    // Static, so the reference returned for a bad index stays valid. A reference to a real title
    // lasts until AddTab makes the vector reallocate.
    static const std::string kNone;
    return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].title : kNone;
}

int GrViewMasterModel::TabWidth(int index) const
{
    return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].widthPx : 0;
}

bool GrViewMasterModel::IsFloating(int index) const
{
    return index >= 0 && index < TabCount() && m_tabs[static_cast<std::size_t>(index)].floating;
}

bool GrViewMasterModel::Select(int index)
{
    if (!IsDocked(index))
        return false;
    m_current = index;
    return true;
}

int GrViewMasterModel::NextDocked(int index) const
{
    const int count = TabCount();
    // Stops one short of a full circle, so the tab itself is not offered: of 3 tabs, index 2 tries
    // 0, then 1. With no tabs the modulo is not reached.
    for (int step = 1; step < count; ++step) {
        const int candidate = (index + step) % count;
        if (IsDocked(candidate))
            return candidate;
    }
    return -1;
}

int GrViewMasterModel::FloatCandidate(int index) const
{
    if (index < 0)
        index = m_current;
    if (!IsDocked(index) || NextDocked(index) < 0)
        return -1;
    return index;
}

int GrViewMasterModel::SetFloating(int index)
{
    if (!IsDocked(index))
        return m_current;
    // This is -1 when the last docked tab floats, and then no tab is current. FloatCandidate
    // refuses that case beforehand.
    const int next = NextDocked(index);
    m_tabs[static_cast<std::size_t>(index)].floating = true;
    if (m_current == index)
        m_current = next;
    return m_current;
}

void GrViewMasterModel::SetDocked(int index)
{
    if (index < 0 || index >= TabCount())
        return;
    m_tabs[static_cast<std::size_t>(index)].floating = false;
    m_current = index;
}

std::vector<int> GrViewMasterModel::FloatingTabs() const
{
    std::vector<int> tabs;
    for (int i = 0; i < TabCount(); ++i)
        if (IsFloating(i))
            tabs.push_back(i);
    return tabs;
}

int GrViewMasterModel::TabLeft(int index) const
{
    int x = kStripMarginPx;
    // An index past the end stops after the last tab, which StripExtent uses to find the end of
    // the slots.
    for (int i = 0; i < index && i < TabCount(); ++i)
        x += TabWidth(i);
    return x;
}

int GrViewMasterModel::TabAt(int x) const
{
    int left = kStripMarginPx;
    for (int i = 0; i < TabCount(); ++i) {
        const int right = left + TabWidth(i);
        // The right edge belongs to the next tab: widths 64 and 50 give slots 2..65 and 66..115.
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

int GrViewMasterModel::StripExtent() const
{
    return TabLeft(TabCount()) + kStripTailPx;
}

std::string GrViewMasterModel::MenuEntryText(int index, const std::string& title)
{
    const std::string n = std::to_string(index + 1);
    return "&" + n + " " + title + "\tAlt+" + n;
}

void GrViewMasterModel::SaveDockFloatStates() const
{
    GrRegistryManager manager(kDockFloatSection, true);
    for (int i = 0; i < TabCount(); ++i) {
        int state = IsFloating(i) ? 0 : 1;
        manager.Integer(std::to_string(i), state);
    }
}

std::vector<int> GrViewMasterModel::StoredFloatingTabs() const
{
    std::vector<int> tabs;
    GrRegistryManager manager(kDockFloatSection, false);
    for (int i = 0; i < TabCount(); ++i) {
        // Set to docked before each read, so a value that Integer leaves alone does not list the
        // tab.
        int state = 1;
        manager.Integer(std::to_string(i), state);
        if (state == 0)
            tabs.push_back(i);
    }
    return tabs;
}
