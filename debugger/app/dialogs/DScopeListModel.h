#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"
#include "grlib/GrSortListState.h"

class MappedAddress;

// The content and the choice of the "Set File and Function Scope" dialog: one row for global
// scope, one per source file and one per function, with their address ranges. OK makes the
// chosen file (and function) the current scope of the source manager.
class DScopeListModel : public DialogModel {
public:
    enum Column { kFunction, kFile, kAddressRange, kPath, kColumnCount };
    // Item data of the rows: 0 global, file index + 1, function index + kFunctionBase.
    static constexpr std::int64_t kFunctionBase = 0x10000;

    DScopeListModel();

    // "Scope: main in main.c".
    std::string ScopeText() const;
    static int ColumnTitleId(int column);
    // Rows in source-manager order (global, files, functions); the dialog sorts them.
    const std::vector<GrSortListRow>& Rows() const { return m_rows; }
    // Orders Address Range: by the low, then the high address of each row's range (the global
    // row and files without code have none), times the column's direction.
    static int CompareRanges(const GrSortListRow& a, const GrSortListRow& b, const GrSortListState& state);
    // The range of a row's item data; false when it has none.
    static bool RangeOf(std::int64_t data, MappedAddress& low, MappedAddress& high);
    // OK on the row with that item data: the file first (which forgets the function when it
    // changes), then the function.
    static void Accept(std::int64_t data);

private:
    std::vector<GrSortListRow> m_rows;
};
