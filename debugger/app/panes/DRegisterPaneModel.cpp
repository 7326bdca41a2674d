/*
 * Turns a register set into a row of named value cells, refreshes their text and change marks, and
 * places them for drawing and mouse hits. SetRegisters builds the cells, Update fills in values by
 * comparing with the text already held, and Layout must run before CellAt because hit testing uses
 * the stored rectangles. Cells refer to registers by index, so a change to the register list has
 * to come through RemoveCell, SyncWithRegisters or Follow.
 */
#include "debugger/app/panes/DRegisterPaneModel.h"

#include <algorithm>

#include "debugger/core/MappedAddress.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"

void DRegisterPaneModel::SetRegisters(DTargetRegs* registers)
{
    m_registers = registers;
    m_cells.clear();
    // The hot cell is a position in m_cells, so it means nothing once the cells are rebuilt.
    m_hot = -1;
    m_readCount = 0;
    m_valuesFromTarget = false;
    if (!registers)
        return;
    // The set is walked until it returns null for an index. Hidden registers use up an index
    // without getting a cell, so a cell's position can differ from its registerIndex.
    for (int index = 0; registers->GetRegister(index); ++index)
        AddCell(index);
}

void DRegisterPaneModel::AddCell(int index)
{
    const DTargetRegister* reg = m_registers ? m_registers->GetRegister(index) : nullptr;
    if (!reg || !reg->IsShown())
        return;
    Cell cell;
    cell.registerIndex = index;
    cell.name = reg->Name();
    // The value's length does not depend on the value: the zeroed register shows its shape.
    std::string shape;
    reg->ValueString(shape);
    if (!shape.empty())
        cell.unknown.assign(shape.size(), '?');
    cell.value = cell.unknown;
    m_cells.push_back(cell);
}

void DRegisterPaneModel::RemoveCell(int index)
{
    auto it = std::find_if(m_cells.begin(), m_cells.end(), [index](const Cell& c) { return c.registerIndex == index; });
    if (it != m_cells.end())
        m_cells.erase(it);
    // With cells for registers 3, 5 and 6, removing 5 leaves 3 and 5: the old 6 has moved down.
    // This runs even when the removed register had no cell.
    for (Cell& cell : m_cells) {
        if (cell.registerIndex > index)
            --cell.registerIndex;
    }
    m_hot = -1;
}

void DRegisterPaneModel::SyncWithRegisters()
{
    std::vector<Cell> old = std::move(m_cells);
    const bool valuesFromTarget = m_valuesFromTarget;
    const int readCount = m_readCount;
    // SetRegisters clears the cells and the reading state, so both are saved before it and the
    // state is put back after, letting the next Update compare with the earlier values.
    SetRegisters(m_registers);
    m_valuesFromTarget = valuesFromTarget;
    m_readCount = readCount;
    for (Cell& cell : m_cells) {
        // Matched by name because indexes may have shifted. A register without a match keeps its
        // question marks.
        auto same = std::find_if(old.begin(), old.end(), [&](const Cell& c) { return c.name == cell.name; });
        if (same != old.end()) {
            cell.value = same->value;
            cell.changed = same->changed;
        }
    }
}

void DRegisterPaneModel::Follow(DTargetRegs& registers)
{
    if (&registers != m_registers)
        SetRegisters(&registers);
    else
        SyncWithRegisters();
    Update();
}

void DRegisterPaneModel::Update()
{
    if (!m_registers)
        return;
    const bool fromTarget = DModel::HasCommInterface() && DModel::TargetComm().CommOK();
    for (Cell& cell : m_cells) {
        std::string text = cell.unknown;
        // Without a target to ask, the set holds no target's values (a zeroed block): none is shown.
        if (fromTarget)
            m_registers->GetValueString(cell.registerIndex, text);
        // After a good, a failed and another good reading, the third marks nothing, since
        // m_valuesFromTarget is still false from the second. It must be tested before the
        // assignment below the loop.
        cell.changed = fromTarget && (m_readCount == 0 || m_valuesFromTarget) && text != cell.value;
        cell.value = std::move(text);
    }
    ++m_readCount;
    m_valuesFromTarget = fromTarget;
}

int DRegisterPaneModel::Layout(int clientWidth, const Metrics& metrics)
{
    const int pageIndex = m_registers ? m_registers->GetPageRegIndex() : -1;
    int x = 0;
    int y = 0;
    int bottom = 0;
    for (Cell& cell : m_cells) {
        cell.visible = cell.registerIndex != pageIndex || MappedAddress::UsingMapping();
        if (!cell.visible)
            continue;
        const int nameWidth = metrics.textWidth(cell.name);
        // One average character of padding: a two-letter name 16 pixels wide adds 8. The empty
        // name is handled apart to avoid dividing by zero.
        const int averageChar = cell.name.empty() ? 0 : nameWidth / static_cast<int>(cell.name.size());
        cell.width = std::max({nameWidth, metrics.textWidth(cell.value), metrics.textWidth(cell.unknown)}) + averageChar;
        cell.height = 2 * metrics.textHeight;
        // A cell wider than the window starts a new row even as the first cell.
        if (x + cell.width > clientWidth) {
            y += cell.height;
            x = 0;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width;
        bottom = std::max(bottom, y + cell.height);
    }
    return bottom;
}

const DRegisterPaneModel::Cell* DRegisterPaneModel::CellAt(int x, int y) const
{
    if (!DModel::HasCommInterface() || !DModel::TargetComm().RunCommOK())
        return nullptr;
    for (const Cell& cell : m_cells) {
        // The right and bottom edges are excluded, so a point on a shared border belongs to one
        // cell only. Skipped cells keep old rectangles, hence the visibility test.
        if (cell.visible && x >= cell.x && x < cell.x + cell.width && y >= cell.y && y < cell.y + cell.height)
            return &cell;
    }
    return nullptr;
}

bool DRegisterPaneModel::SetHotCell(const Cell* cell)
{
    // The pointer must point into m_cells, as CellAt's result does, since the subtraction gives
    // its position.
    const int index = cell ? static_cast<int>(cell - m_cells.data()) : -1;
    if (index == m_hot)
        return false;
    m_hot = index;
    return true;
}
