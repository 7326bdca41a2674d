/*
 * Settles focus from the grab, the newest bid and the caller's window, spending the bid but
 * keeping the grab.
 */
#include "debugger/app/frame/DFocusArbiter.h"

bool DFocusArbiter::GrabFocus(bool byClickOrTab)
{
    if (!m_manualFocus && (m_grabPreference == 2 || (m_grabPreference == 1 && byClickOrTab)))
        m_grab = true;
    return m_grab;
}

void DFocusArbiter::BidForFocus(Window window)
{
    if (m_bidsEnabled && window)
        m_bid = window;
}

DFocusArbiter::Window DFocusArbiter::EvaluateFocus(Window given, Window commandBox)
{
    // A grabbing command box wins over a pane that bid meanwhile.
    if (m_grab && m_bid)
        given = commandBox;
    if (given)
        m_bid = given;
    Window focus = nullptr;
    // With manual focus on, a pane's bid alone moves nothing; it needs a given window.
    if ((!m_manualFocus || given) && m_bid)
        focus = m_bid;
    m_bid = nullptr;
    return focus;
}
