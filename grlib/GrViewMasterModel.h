#pragma once
#include <string>
#include <vector>

// The tabs of a tabbed view container: their titles and widths in the strip, which tab is
// current, which float in their own window, the window-menu entries and the profile values that
// bring floating tabs back at the next start. The container widget shows, hides, floats and
// docks the views as this class decides.
//
// Tabs are only added, never removed. The current tab is always a docked one, except when no
// tab is docked.
class GrViewMasterModel {
public:
    // Profile section of the docked (1) or floating (0) state of each tab, by tab index.
    static constexpr const char* kDockFloatSection = "DockFloatStates";
    // The strip starts this far right of the container's left edge.
    static constexpr int kStripMarginPx = 2;
    // A tab is its title's width plus this.
    static constexpr int kTabPaddingPx = 14;
    // The strip line runs this far past the last tab's slot.
    static constexpr int kStripTailPx = 20;
    // Until the first paint, the scroll bars begin here.
    static constexpr int kInitialStripWidthPx = 40;

    // Adds a tab; returns its index. `titleWidthPx` is the title's width in the strip's font.
    int AddTab(const std::string& title, int titleWidthPx);

    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    const std::string& Title(int index) const;
    int TabWidth(int index) const;
    bool IsFloating(int index) const;
    bool IsDocked(int index) const { return index >= 0 && index < TabCount() && !IsFloating(index); }
    // -1 until a tab is selected.
    int Current() const { return m_current; }

    // Makes a docked tab current; false (nothing changed) for a floating tab or an index out of
    // range: a floating tab is reached through its own window.
    bool Select(int index);

    // The next docked tab after `index`, cyclically; -1 when no other tab is docked.
    int NextDocked(int index) const;
    // The tab that floating `index` (-1: the current tab) would float; -1 when nothing happens
    // (no such tab, it floats already, or it is the only docked one).
    int FloatCandidate(int index) const;
    // Marks the tab floating; when it was current the next docked tab becomes current. Returns
    // the new current tab.
    int SetFloating(int index);
    // Marks the tab docked and makes it current.
    void SetDocked(int index);
    // The floating tabs, in tab order.
    std::vector<int> FloatingTabs() const;

    // Strip geometry, in pixels from the container's left edge: tab i's slot begins after the
    // margin and the tabs before it (floating tabs keep their slots).
    int TabLeft(int index) const;
    // The tab whose slot holds `x`; -1 for none.
    int TabAt(int x) const;
    // Where the line along the strip ends: 20 pixels past the last slot. The scroll bars begin
    // there.
    int StripExtent() const;

    // The window-menu entry of tab `index`: "&n title\tAlt+n" with n = index + 1, and its command
    // id `firstCommandId` + index.
    static std::string MenuEntryText(int index, const std::string& title);
    static int MenuCommandId(int firstCommandId, int index) { return firstCommandId + index; }

    // Writes every tab's state (1 docked, 0 floating) under its index.
    void SaveDockFloatStates() const;
    // The tabs whose stored state is 0 (missing states count as docked), in tab order: the tabs
    // to float again.
    std::vector<int> StoredFloatingTabs() const;

private:
    struct Tab {
        std::string title;
        int widthPx = 0;
        bool floating = false;
    };
    std::vector<Tab> m_tabs;
    int m_current = -1;
};
