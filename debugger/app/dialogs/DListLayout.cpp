/*
 * Moves a window's layout between memory and its profile section, with one Exchange for both
 * directions so that reading and writing keep the same format. Load sets the flag StoreAtExit
 * looks at, so a layout that was not loaded leaves its stored values alone.
 */
#include "debugger/app/dialogs/DListLayout.h"

#include "grlib/GrRegistryManager.h"

void DWindowPlacement::Exchange(GrRegistryManager& registry)
{
    registry.Integer("X Postion", x);
    registry.Integer("Y Postion", y);
    registry.Integer("Width", width);
    registry.Integer("Height", height);
}

DListLayout::DListLayout(std::string section, std::vector<int> columnChars, Extra extra)
    : columnChars(std::move(columnChars)), m_section(std::move(section)), m_extra(extra)
{
}

void DListLayout::Load()
{
    if (m_isLoaded)
        return;
    Exchange(false);
    m_isLoaded = true;
}

void DListLayout::StoreAtExit()
{
    if (m_isLoaded)
        Exchange(true);
}

void DListLayout::Exchange(bool storing)
{
    GrRegistryManager registry(m_section, storing);
    if (!columnChars.empty()) {
        registry.BeginKey("columns");
        // These integers are told apart by their order alone; a change to it would misread
        // profiles already stored.
        for (int& chars : columnChars)
            registry.Integer(chars);
        registry.Integer(sortColumn);
        registry.Integer(sortDirection);
        if (m_extra == Extra::ShowAll) {
            int all = showAll ? 1 : 0;
            registry.Integer(all);
            showAll = all != 0;
        }
        registry.EndKey();
    }
    if (m_extra == Extra::Placement)
        placement.Exchange(registry);
    // Zero widths are replaced only after reading, and the replacement is what a later store
    // writes.
    if (storing || !widthForZero)
        return;
    for (size_t column = 0; column < columnChars.size(); ++column) {
        if (columnChars[column] == 0)
            columnChars[column] = widthForZero(static_cast<int>(column));
    }
}
