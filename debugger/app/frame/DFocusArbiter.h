#pragma once

// Where the keyboard focus goes in the main window after a command, a click or a pane update.
// Panes bid for the focus when their content changes; the command box can grab it; the
// preferences "Manual Focus" (the focus stays where the user put it) and "Command Box Grab Focus"
// (0 never, 1 on click or Tab, 2 always) decide between them. Windows are opaque handles here; the
// main window gives the focus to what EvaluateFocus answers.
class DFocusArbiter {
public:
    using Window = const void*;

    void SetPreferences(bool manualFocus, int grabFocus)
    {
        m_manualFocus = manualFocus;
        m_grabPreference = grabFocus;
    }

    // The user turned to the command box (by a click or Tab when `byClickOrTab`, else by typing into
    // the frame). True when the box now holds the grab: the caller then evaluates the focus with
    // the command box.
    bool GrabFocus(bool byClickOrTab);
    // A click elsewhere, or Tab and Shift+Tab before they move the focus.
    void ClearGrab() { m_grab = false; }
    bool GrabPending() const { return m_grab; }

    // A pane whose content changed asks for the focus; the last bid wins. Ignored while bids are off.
    void BidForFocus(Window window);
    // Refreshes that must not move the focus (timed refresh, the end of a run, the source-file
    // tree) switch bids off while they run.
    void EnableBids(bool enable) { m_bidsEnabled = enable; }
    Window PendingBid() const { return m_bid; }

    // Decides the focus: `given` (null: none) is a window the caller wants focused, `commandBox`
    // the command box. Returns the window to focus, or null to leave the focus where it is. The
    // pending bid is used up either way.
    Window EvaluateFocus(Window given, Window commandBox);

private:
    bool m_manualFocus = false;
    int m_grabPreference = 1;
    bool m_grab = false;
    bool m_bidsEnabled = true;
    Window m_bid = nullptr;
};
