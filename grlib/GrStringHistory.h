#pragma once
#include <string>
#include <vector>

// The bounded most-recent-first list behind a combo box that remembers what the user typed.
// It always holds exactly `capacity` entries, unused places being empty; entry 0 is the most
// recent. The debugger's histories hold 20 and last for the run.
class GrStringHistory {
public:
    static constexpr int kDebuggerCapacity = 20;

    explicit GrStringHistory(int capacity = kDebuggerCapacity);

    // Puts `text` at the front. An entry equal to it (exact comparison) moves to the front;
    // otherwise the oldest entry drops out. An empty text changes nothing.
    void Add(const std::string& text);

    int Capacity() const { return static_cast<int>(m_entries.size()); }
    // Entry `index` (0 = most recent); empty for an unused place or an index out of range.
    const std::string& Entry(int index) const;
    // The non-empty entries, most recent first: the list a combo box shows.
    std::vector<std::string> Items() const;

    // Entry 0 when `use` is true, else an empty text; dialogs preset a field with it.
    std::string MostRecent(bool use) const;

    // The data exchange of a history combo box: when saving, `text` goes to the front; in both
    // directions `text` then becomes the most recent entry (empty when there is none). The box
    // then shows Items() as its list and `text` as its edit text.
    void Exchange(bool saving, std::string& text);

private:
    std::vector<std::string> m_entries;
};
