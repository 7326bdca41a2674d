/*
 * Builds the rows of the scope list from the current source manager and applies the row chosen.
 * Each row carries one number that encodes what it stands for, and RangeOf and Accept decode it to
 * look the record up again, so a row is only meaningful with the manager it was built from.
 * Without a manager the list holds just the global row, and Accept does nothing.
 */
#include "debugger/app/dialogs/DScopeListModel.h"

#include "debugger/core/MappedAddress.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"

namespace {

// Indexed by Column, so the order here must follow that enum.
constexpr int kTitleIds[DScopeListModel::kColumnCount] = {StrId::ColumnFunction, StrId::ColumnFile,
                                                          StrId::ColumnAddressRange, StrId::ColumnPath};

// "low - high", or "?" when nothing of the range is known (low above high).
std::string RangeText(const MappedAddress& low, const MappedAddress& high)
{
    if (low.Compare(high) > 0)
        return "?";
    return low.String(false) + " - " + high.String(false);
}

}  // namespace

DScopeListModel::DScopeListModel() : DialogModel(DialogId::Scope)
{
    m_rows.push_back({0, {"", GrLoadString(StrId::GlobalMarker), "*", ""}, false});
    const DSourceManager* manager = CurrentSourceManager();
    if (!manager)
        return;
    for (int file = 0; file < manager->FileCount(); ++file) {
        SourceFileRecord record;
        manager->GetFile(file, record);
        // File rows are numbered from 1 because 0 is the global row: file index 2 becomes 3, while
        // function index 5 becomes 0x10005. The two kinds stay apart as long as there are fewer
        // than 0x10000 files.
        m_rows.push_back({file + 1, {" ", record.name + record.extension, RangeText(record.low, record.high),
                                     record.FullPath()}, false});
    }
    for (int function = 0; function < manager->FunctionCount(); ++function) {
        SourceFunctionRecord record;
        manager->GetFunction(function, record);
        m_rows.push_back({kFunctionBase + function,
                          {record.name, manager->FileName(record.file), RangeText(record.low, record.high), ""},
                          false});
    }
}

std::string DScopeListModel::ScopeText() const
{
    const DSourceManager* manager = CurrentSourceManager();
    return manager ? manager->ScopeText() : "";
}

int DScopeListModel::ColumnTitleId(int column)
{
    return column >= 0 && column < kColumnCount ? kTitleIds[column] : 0;
}

bool DScopeListModel::RangeOf(std::int64_t data, MappedAddress& low, MappedAddress& high)
{
    // Both ends are made invalid first, so each early return below leaves a defined pair that
    // CompareRanges can use without looking at the result.
    low.SetDumbAddress();
    high.SetDumbAddress();
    const DSourceManager* manager = CurrentSourceManager();
    if (!manager || data <= 0)
        return false;
    if (data >= kFunctionBase) {
        SourceFunctionRecord record;
        if (!manager->GetFunction(static_cast<int>(data - kFunctionBase), record))
            return false;
        low = record.low;
        high = record.high;
    } else {
        SourceFileRecord record;
        if (!manager->GetFile(static_cast<int>(data - 1), record))
            return false;
        low = record.low;
        high = record.high;
    }
    if (low.Compare(high) > 0) {
        // Nothing known: sorted as the invalid address.
        low.SetDumbAddress();
        high.SetDumbAddress();
        return false;
    }
    return true;
}

int DScopeListModel::CompareRanges(const GrSortListRow& a, const GrSortListRow& b, const GrSortListState& state)
{
    MappedAddress lowA, highA, lowB, highB;
    RangeOf(a.data, lowA, highA);
    RangeOf(b.data, lowB, highB);
    // The high address decides only between rows with the same low one. The direction is applied
    // last, so it turns both comparisons around.
    int result = lowA.Compare(lowB);
    if (result == 0)
        result = highA.Compare(highB);
    return result * state.GetSortDirection(kAddressRange);
}

void DScopeListModel::Accept(std::int64_t data)
{
    DSourceManager* manager = CurrentSourceManager();
    if (!manager)
        return;
    // The global row leaves both at -1, and a file row leaves the function at -1, so choosing
    // either also clears the current function.
    int file = -1;
    int function = -1;
    if (data >= kFunctionBase) {
        function = static_cast<int>(data - kFunctionBase);
        // A function row brings its own file along, so the two settings agree.
        file = manager->FunctionFile(function);
    } else if (data > 0) {
        file = static_cast<int>(data - 1);
    }
    manager->SetCurrentFile(file);
    manager->SetCurrentFunction(function);
}
