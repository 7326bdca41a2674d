#pragma once

class GrTextLines;

// What a notice to the panes says changed in the document, and whether the pane that shows it comes
// to the front. A pane compares the part with what it shows; nothing is read through the notice.
class ViewNotice {
public:
    enum class Part {
        Everything,   // any part may have changed (a new program, a new interface, a new setting)
        Look,         // fonts and colours too: every pane reads its look again and redraws
        Text,         // one text store: the Data, Output or View pane's (Store())
        Source,       // the source pane's lines or the position it shows
        Registers,    // the register set was read again
        Memory,       // the memory window's range, or what it shows
        Watches,      // the watch list or a watched value
        Breakpoints,  // the breakpoint table
    };

    static ViewNotice Everything() { return ViewNotice(Part::Everything, nullptr, false); }
    static ViewNotice Look() { return ViewNotice(Part::Look, nullptr, true); }
    static ViewNotice Text(const GrTextLines& store, bool bringForward)
    {
        return ViewNotice(Part::Text, &store, bringForward);
    }
    static ViewNotice Source(bool bringForward) { return ViewNotice(Part::Source, nullptr, bringForward); }
    static ViewNotice Registers() { return ViewNotice(Part::Registers, nullptr, false); }
    static ViewNotice Memory(bool bringForward) { return ViewNotice(Part::Memory, nullptr, bringForward); }
    static ViewNotice Watches(bool bringForward) { return ViewNotice(Part::Watches, nullptr, bringForward); }
    static ViewNotice Breakpoints() { return ViewNotice(Part::Breakpoints, nullptr, false); }

    Part What() const { return m_part; }
    // True for Everything and Look: every pane refreshes.
    bool IsEverything() const { return m_part == Part::Everything || m_part == Part::Look; }
    // The store of a Text notice; null for the other parts.
    const GrTextLines* Store() const { return m_store; }
    // The pane that shows the part comes to the front (and bids for the focus).
    bool BringsForward() const { return m_bringForward; }

    bool operator==(const ViewNotice&) const = default;

private:
    ViewNotice(Part part, const GrTextLines* store, bool bringForward)
        : m_part(part), m_store(store), m_bringForward(bringForward)
    {
    }

    Part m_part;
    const GrTextLines* m_store;
    bool m_bringForward;
};
