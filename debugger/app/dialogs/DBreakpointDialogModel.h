#pragma once
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"

class DDialogContext;
class DListLayout;

// The engine side of the Breakpoints dialog: its rows, and what its buttons do. The window shows the
// rows in a sortable list and passes the user's acts here.
class DBreakpointDialogModel : public DialogModel {
public:
    // Display columns, left to right.
    enum Column { kNumber, kAddress, kSymbol, kFile, kLine, kHardware, kColumnCount };
    struct Row {
        // Index into the breakpoint table (the list item's data).
        int tableIndex = 0;
        std::string cells[kColumnCount];
    };

    explicit DBreakpointDialogModel(DDialogContext& context);

    // The string id of a display column's title.
    static int ColumnTitleId(int column);
    // The stored width of a display column.
    int ColumnChars(int column) const;
    void SetColumnChars(int column, int chars);
    // The dialog's stored layout for the run (profile section "Breakpoint List"): the widths in
    // the stored order "#", "Address", "File", "Line Number", "Hardware", "Symbol", the sort,
    // and the dialog's placement.
    DListLayout& Layout() const;

    // The rows in number order, rebuilt from the table.
    void Fill();
    const std::vector<Row>& Rows() const { return m_rows; }
    // Buttons, check box and keys act only while the interface takes requests.
    bool CanUse() const;
    // The check box is hidden while the table asks each time; checked when it moves the breakpoint.
    bool ReuseHardwareVisible() const;
    bool ReuseHardwareChecked() const;
    void SetReuseHardware(bool checked);

    // Delete: every selected breakpoint (table indexes), results ignored; the rows are rebuilt.
    void Delete(std::vector<int> tableIndexes);
    void DeleteAll();
    // Add...: the address dialog issuing BREAKPOINT; true (rows rebuilt) when closed with OK.
    bool Add();
    // View Source: SOURCE with the address of the row's breakpoint.
    int ViewSource(int tableIndex);
    // -1, 0 or 1 by the breakpoints' addresses: the Address column's sort.
    static int CompareAddresses(int tableIndexA, int tableIndexB);

private:
    DDialogContext& m_context;
    std::vector<Row> m_rows;
};
