/*
 * Keeps a row list that mirrors the target's breakpoint table and carries out the dialog's actions
 * on that table. Fill copies the table into display cells; Delete, DeleteAll and Add change the
 * table and then call Fill again. Each row holds its table index, which is what the actions and
 * the address comparison take, not the row's position. Such indexes are good only until the table
 * changes, so callers must take fresh ones from Rows() afterwards. Column widths live in the
 * dialogs' memory, under a column order of their own.
 */
#include "debugger/app/dialogs/DBreakpointDialogModel.h"

#include <algorithm>
#include <functional>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

// A breakpoint this far or more behind the start of a line shows no file and line.
constexpr int kLineReach = 100;

// Display column -> stored column.
constexpr int kStoredColumn[DBreakpointDialogModel::kColumnCount] = {0, 1, 5, 2, 3, 4};
// In display order, so it is indexed by the column directly, without kStoredColumn.
constexpr int kTitleIds[DBreakpointDialogModel::kColumnCount] = {
    StrId::ColumnNumber, StrId::ColumnAddress, StrId::ColumnSymbol,
    StrId::ColumnFile,   StrId::ColumnLineNumber, StrId::ColumnHardware,
};

}  // namespace

DBreakpointDialogModel::DBreakpointDialogModel(DDialogContext& context)
    : DialogModel(DialogId::Breakpoints), m_context(context)
{
    Layout().Load();
    Fill();
}

int DBreakpointDialogModel::ColumnTitleId(int column)
{
    return column >= 0 && column < kColumnCount ? kTitleIds[column] : 0;
}

DListLayout& DBreakpointDialogModel::Layout() const
{
    return m_context.DialogMemory().BreakpointList();
}

int DBreakpointDialogModel::ColumnChars(int column) const
{
    return column >= 0 && column < kColumnCount ? Layout().columnChars[kStoredColumn[column]] : 0;
}

void DBreakpointDialogModel::SetColumnChars(int column, int chars)
{
    // Symbol is shown third but stored last, so display column 2 writes stored width 5 and File,
    // column 3, writes width 2. Columns out of range are ignored.
    if (column >= 0 && column < kColumnCount)
        Layout().columnChars[kStoredColumn[column]] = chars;
}

void DBreakpointDialogModel::Fill()
{
    // Cleared before the model is tested, so that without a good model the list is empty rather
    // than out of date.
    m_rows.clear();
    if (!DModel::GoodModel())
        return;
    const DBreakTable& table = DModel::BreakTable();
    for (int index = 0; index < table.Count(); ++index) {
        BreakPointTableEntry entry;
        table.GetEntry(index, entry);
        Row row;
        row.tableIndex = index;
        row.cells[kNumber] = GrFormat("%3i", {entry.number});
        row.cells[kAddress] = entry.address.String(false);
        if (const DSymbolTable* symbols = CurrentSymbolTable()) {
            std::string name;
            if (symbols->SymbolicAddress(name, entry.address, 0))
                row.cells[kSymbol] = name;
        }
        const DSourceManager& source = DModel::SourceManager();
        LineNumberRecord line;
        const int distance = source.FindLine(entry.address, line);
        if (distance >= 0 && distance < kLineReach) {
            row.cells[kFile] = source.FileName(line.file);
            row.cells[kLine] = distance == 0 ? GrFormat("%i", {line.lineNumber})
                                             : GrFormat("%i + 0x%04X", {line.lineNumber, distance});
        }
        if (entry.hardware)
            row.cells[kHardware].push_back('H');
        m_rows.push_back(row);
    }
    // Compares the numbers in the table rather than the cell texts. Sorting moves the rows only;
    // each keeps the tableIndex it was given above.
    std::sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
        BreakPointTableEntry ea;
        BreakPointTableEntry eb;
        table.GetEntry(a.tableIndex, ea);
        table.GetEntry(b.tableIndex, eb);
        return ea.number < eb.number;
    });
}

bool DBreakpointDialogModel::CanUse() const
{
    // The order matters: the interface is looked up only with a good model, and its state is asked
    // only when there is one.
    return DModel::GoodModel() && DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

bool DBreakpointDialogModel::ReuseHardwareVisible() const
{
    return DModel::BreakTable().ReuseHardwareSetting() != DBreakTable::kAsk;
}

bool DBreakpointDialogModel::ReuseHardwareChecked() const
{
    return DModel::BreakTable().ReuseHardwareSetting() == DBreakTable::kMove;
}

void DBreakpointDialogModel::SetReuseHardware(bool checked)
{
    DBreakTable& table = DModel::BreakTable();
    // While the table asks each time, the check box is hidden and its state means nothing, so the
    // setting is left alone.
    if (table.ReuseHardwareSetting() != DBreakTable::kAsk)
        table.SetReuseHardware(checked);
}

void DBreakpointDialogModel::Delete(std::vector<int> tableIndexes)
{
    // Highest first, so the indexes still to go stay valid.
    std::sort(tableIndexes.begin(), tableIndexes.end(), std::greater<int>());
    // With 1 and 3 selected, 3 goes first; the other way round, removing 1 would move the
    // breakpoint at 3 down to 2.
    for (const int index : tableIndexes)
        DModel::BreakTable().Remove(index, m_context);
    Fill();
}

void DBreakpointDialogModel::DeleteAll()
{
    // The index -1 stands for the whole table.
    DModel::BreakTable().Remove(-1, m_context);
    Fill();
}

bool DBreakpointDialogModel::Add()
{
    DAddressDialogModel dialog(m_context, StrId::InsertBreakpointCaption, StrId::Breakpoint);
    // The address dialog issues the command itself, so after OK only the rows need renewing; after
    // a cancel they stay as they are.
    if (!m_context.Ui().RunDialog(dialog))
        return false;
    Fill();
    return true;
}

int DBreakpointDialogModel::ViewSource(int tableIndex)
{
    MappedAddress address;
    // Returns 0 without issuing a command when the interface is not usable or the index yields no
    // address, so 0 alone does not tell that SOURCE ran.
    if (!CanUse() || !DModel::BreakTable().GetAddress(tableIndex, address))
        return 0;
    return m_context.InterpretCommand(StrId::Source, address.String(false).c_str());
}

int DBreakpointDialogModel::CompareAddresses(int tableIndexA, int tableIndexB)
{
    MappedAddress a;
    MappedAddress b;
    DModel::BreakTable().GetAddress(tableIndexA, a);
    DModel::BreakTable().GetAddress(tableIndexB, b);
    return a.Compare(b);
}
