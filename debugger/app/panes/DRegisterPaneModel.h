#pragma once
#include <functional>
#include <string>
#include <vector>

class DTargetRegs;

// The register pane's contents: one cell per register marked for the pane, its name above its
// value, the value drawn in the highlight colour when the last update changed it. Layout is in
// pixels from text extents the widget measures; the model keeps no font.
class DRegisterPaneModel {
public:
    // The value of a register the set does not have.
    static constexpr const char* kUnknownValue = "????";

    struct Cell {
        int registerIndex = 0;
        std::string name;
        // Before the first reading and while no target can be talked to: `unknown`.
        std::string value = kUnknownValue;
        // One '?' for each character the register's value shows ("??" for a byte, "????????" for
        // eight bits), so a row that cannot be read is as wide as one that can.
        std::string unknown = kUnknownValue;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool changed = false;
        // False for the page register while no banked window is in use: not drawn, not clickable.
        bool visible = true;
    };
    // Text extents of the pane's font.
    struct Metrics {
        std::function<int(const std::string&)> textWidth;
        int textHeight = 0;
    };

    // Takes a cell for every shown register of the set, in register order.
    void SetRegisters(DTargetRegs* registers);
    DTargetRegs* Registers() const { return m_registers; }
    // A cell for `index` when the register is shown; none otherwise.
    void AddCell(int index);
    // Removes the first cell of `index`; cells of later registers move down one index.
    void RemoveCell(int index);
    // Rebuilds the cells after the register list changed (DEFREG), keeping the values shown.
    void SyncWithRegisters();
    // A notice of the register set: takes it when it is another set, else follows its list; then
    // reads the values (Update).
    void Follow(DTargetRegs& registers);

    // The values from the register set: a cell whose text differs from what the previous update
    // read is marked changed, the others cleared; the first reading marks every value it found.
    // While the target cannot be talked to, the set's values (the zeroed block before the interface
    // opened) are no target's: every cell shows its question marks, not highlighted, and the next
    // reading marks nothing against them, so the reading at start shows no register changed.
    void Update();

    // Positions and sizes for a client area `clientWidth` wide: left to right in register order,
    // a new row where a cell would pass the right edge. A cell is as wide as the widest of its
    // name, its value and its question marks, so a silent target never widens the row. The height
    // of the laid-out cells.
    int Layout(int clientWidth, const Metrics& metrics);

    const std::vector<Cell>& Cells() const { return m_cells; }
    // The visible cell holding the point, or null; also null while the target cannot be talked to
    // for a run-type request (closed or running), so clicks and hovering do nothing then.
    const Cell* CellAt(int x, int y) const;

    // The hover state: true when the hot cell changed (the pane repaints).
    bool SetHotCell(const Cell* cell);
    const Cell* HotCell() const { return m_hot < 0 ? nullptr : &m_cells[static_cast<size_t>(m_hot)]; }

private:
    DTargetRegs* m_registers = nullptr;
    std::vector<Cell> m_cells;
    int m_hot = -1;
    // Readings since the register set was taken; whether the last one came from a working target.
    int m_readCount = 0;
    bool m_valuesFromTarget = false;
};
