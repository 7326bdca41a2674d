#include "debugger/app/dialogs/DDialogMemory.h"

#include "debugger/core/MappedAddress.h"

DDialogMemory::DDialogMemory()
    // Breakpoints' widths in the stored order: "#", "Address", "File", "Line Number", "Hardware",
    // "Symbol". Scope: Function, File, Address Range, Path. Symbols: Value, Name, Function, File,
    // Data Type.
    : m_breakpointList("Breakpoint List", {3, 13, 21, 11, 3, 21}, DListLayout::Extra::Placement),
      m_scopeList("Scope List", {16, 16, 16, 25}),
      m_symbolList("Symbol List", {13, 16, 16, 16, 16}, DListLayout::Extra::ShowAll),
      m_sourceTree("Source List", {}, DListLayout::Extra::Placement)
{
    // A stored scope width of 0 is taken as unset; Address Range then fits two addresses.
    constexpr int kScopeAddressRange = 2;
    m_scopeList.widthForZero = [](int column) {
        return column == kScopeAddressRange ? 2 * MappedAddress::FormatWidth() + 2 : 16;
    };
}

void DDialogMemory::StoreAtExit()
{
    for (DListLayout* layout : {&m_breakpointList, &m_scopeList, &m_symbolList, &m_sourceTree})
        layout->StoreAtExit();
}
