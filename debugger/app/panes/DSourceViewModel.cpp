#include "debugger/app/panes/DSourceViewModel.h"

#include <algorithm>
#include <cmath>

#include "debugger/app/panes/DPaneContext.h"
#include "debugger/core/DParser.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/TypedValue.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// The breakpoint table answer for "no breakpoint here, and one may be set".
constexpr int kNoBreakpointHere = -108;

bool CommUsable(bool runRequest)
{
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return false;
    return runRequest ? DModel::TargetComm().RunCommOK() : DModel::TargetComm().CommOK();
}

}  // namespace

DSourceViewModel::DSourceViewModel(DPaneContext& context, DSourceLines& lines)
    : GrScrollModel(&lines), m_context(context), m_lines(lines)
{
    // The pane stays where it is when the store grows.
    SetFollowEnd(false);
    Resize(kDefaultVisibleColumns, kDefaultVisibleLines);
}

DSourceLines& DSourceViewModel::Lines() const
{
    return m_lines;
}

int DSourceViewModel::GetPreferredMode() const
{
    return Lines().GetPreferredMode();
}

int DSourceViewModel::GetMode() const
{
    return Lines().GetMode();
}

void DSourceViewModel::ScrollToLine(int line)
{
    // Positioning is no drag: it is never held back by a drag's count.
    m_thumbLines = 0;
    ReadExtent();
    Scroll(Code(kStart, kThumbTrack), std::max(line, 0));
}

int DSourceViewModel::SetPreferredMode(int mode)
{
    const int line = Lines().SetPreferredMode(mode, FirstLine(), VisibleLines());
    if (line >= 0)
        ScrollToLine(line);
    ReadExtent();
    return line;
}

int DSourceViewModel::SwitchMode(int mode)
{
    const int line = Lines().SwitchMode(mode, FirstLine(), VisibleLines());
    if (line >= 0)
        ScrollToLine(line);
    ReadExtent();
    return line;
}

int DSourceViewModel::ShowFile(int file)
{
    const int rc = Lines().ShowFile(file, VisibleLines());
    ReadExtent();
    if (rc < 0)
        return rc;
    SetFirstCell(0, 0);
    ScrollToLine(0);
    // The file from its top: the current line is the first one shown.
    Lines().SetMark(-1);
    return 0;
}

int DSourceViewModel::GotoLine(int lineNumber)
{
    if (GetMode() == DSourceLines::kDisassemblyOnly)
        return GrError::NoSuchLine;
    const int line = Lines().FindLineNumber(lineNumber);
    if (line < 0)
        return line;
    ScrollToLine(line);
    SetSelection({0, line}, {0, line});
    Lines().SetMark(line);
    return 0;
}

int DSourceViewModel::LineOfAddress(const MappedAddress& target) const
{
    MappedAddress address = target;
    address.Normalize();
    DSourceLines& lines = Lines();
    int line = lines.FindLineOfAddress(address, 0, -1);
    if (line < 0 && lines.GetMode() != DSourceLines::kDisassemblyOnly) {
        // Source only: the line record of the shown file names the line.
        LineNumberRecord record;
        DSourceManager* manager = CurrentSourceManager();
        if (manager && manager->FindLine(address, record) == 0 && record.file == lines.ShownFile() &&
            lines.ShownFile() >= 0)
            line = lines.FindLineNumber(record.lineNumber);
    }
    return line;
}

int DSourceViewModel::MarkedLineOf(const MappedAddress& address) const
{
    const int line = LineOfAddress(address);
    return line >= 0 ? line : SourceLineHolding(address);
}

void DSourceViewModel::PlaceCaretAt(const MappedAddress& address)
{
    const int line = MarkedLineOf(address);
    if (line >= 0)
        SetSelection({0, line}, {0, line});
    Lines().SetMark(line);
}

int DSourceViewModel::CurrentLine() const
{
    // The store keeps the caret's line on its text while disassembly goes in or comes out.
    const int caret = Lines().Mark();
    return caret >= 0 ? caret : FirstLine();
}

void DSourceViewModel::MousePress(const GrCell& cell)
{
    GrScrollModel::MousePress(cell);
    Lines().SetMark(cell.line);
}

bool DSourceViewModel::FindString(const std::string& text, bool forward, bool matchCase)
{
    if (!GrScrollModel::FindString(text, forward, matchCase))
        return false;
    Lines().SetMark(End().line);
    return true;
}

bool DSourceViewModel::InWindow(int line) const
{
    return line >= FirstLine() && line < FirstLine() + VisibleLines() - 1;
}

int DSourceViewModel::ShowAddress(const MappedAddress& target)
{
    MappedAddress address = target;
    address.Normalize();
    DSourceLines& lines = Lines();
    int line = LineOfAddress(address);
    if (line >= 0 && InWindow(line)) {
        ReadExtent();
        Lines().SetMark(MarkedLineOf(address));
        return 0;  // in the window already: only repainted
    }
    if (line < 0) {
        line = lines.ShowAddress(address, VisibleLines());
        ReadExtent();
        if (line < 0)
            return line;
    }
    // Near the end of the store the top line stops a window short of the end, and the disassembly
    // made for the window then goes in above the line and pushes it down, out of the window. Each
    // round disassembles more of the end, so the line soon stays.
    for (int round = 0; round < kShowAddressRounds; ++round) {
        ScrollToLine(line);
        const int moved = LineOfAddress(address);
        if (moved < 0 || InWindow(moved) || moved == line)
            break;
        line = moved;
    }
    // The line shown is the current one: a store rebuilt for another program or file holds
    // nothing of the line the caret was on.
    Lines().SetMark(MarkedLineOf(address));
    return 0;
}

int DSourceViewModel::ToggleBreakpoint(const MappedAddress& target)
{
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::NotSupported;
    int rc = DModel::TargetComm().Validate(false);
    if (rc == 0) {
        MappedAddress address = target;
        address.Normalize();
        DBreakTable& table = DModel::BreakTable();
        const int index = table.Find(address);
        rc = index >= 0 ? table.Remove(index, m_context) : table.Insert(address, m_context);
    }
    if (rc != 0)
        m_context.ErrorBox(rc, nullptr);
    return rc;
}

bool DSourceViewModel::Scroll(unsigned code, int position, bool doScroll)
{
    const unsigned horizontal = code & 0xFF;
    const unsigned vertical = (code >> 8) & 0xFF;
    // The widest line as last read, so that the right end still shows text.
    const int textWidth = ExtentColumns();
    int column = FirstColumn();
    switch (horizontal) {
    case kLineBack: column -= 1; break;
    case kLineForward: column += 1; break;
    case kPageBack: column += 1 - VisibleColumns(); break;
    case kPageForward: column += VisibleColumns() - 1; break;
    case kThumbTrack: column = position; break;
    case kStart: column = 0; break;
    case kEnd: column = textWidth; break;
    default: break;
    }
    column = std::max(0, std::min(column, textWidth + 1 - VisibleColumns()));

    int line = FirstLine();
    switch (vertical) {
    case kLineBack: line -= 1; break;
    case kLineForward: line += 1; break;
    case kPageBack: line += 1 - VisibleLines(); break;
    case kPageForward: line += VisibleLines() - 1; break;
    case kThumbTrack:
        if (m_thumbLines <= kThumbDragLineLimit)
            line = std::min(position, Lines().GetLineCount() + 1 - VisibleLines());
        break;
    case kStart: line = 0; break;
    case kEnd: line = Lines().GetLineCount(); break;
    default: break;
    }
    // Every vertical move but the thumb's ends a drag; so does the end of a scroll on both axes.
    if (vertical < kEndScroll ? vertical != kThumbTrack : horizontal >= kEndScroll)
        m_thumbLines = 0;
    line = std::max(0, std::min(line, Lines().GetLineCount() - 1));

    if (line != FirstLine()) {
        const int added = Lines().Disassemble(line, VisibleLines());
        if (added > 0) {
            m_thumbLines += added;
            // Near the end of the address space the store may hold fewer lines than the window.
            line = std::max(0, std::min(line, Lines().GetLineCount() - VisibleLines()));
        }
        ReadExtent();
    }
    if (column == FirstColumn() && line == FirstLine())
        return false;
    if (doScroll)
        SetFirstCell(column, line);
    return true;
}

bool DSourceViewModel::FillWindow()
{
    if (VisibleLines() < 1)
        return false;
    const int added = Lines().Disassemble(FirstLine(), VisibleLines());
    ReadExtent();
    return added > 0;
}

DSourceViewModel::Markers DSourceViewModel::VisibleMarkers() const
{
    Markers markers;
    if (!DModel::GoodModel())
        return markers;
    const DSourceLines& lines = Lines();
    const int top = FirstLine();
    const int end = top + VisibleLines();
    const DBreakTable& table = DModel::BreakTable();
    for (int i = 0; i < table.Count(); ++i) {
        MappedAddress address;
        if (!table.GetAddress(i, address))
            continue;
        const int line = lines.FindLineOfAddress(address, top, end);
        if (line >= 0)
            markers.breakpointLines.push_back(line);
    }
    MappedAddress pc;
    DModel::Registers().GetExeAddress(pc);
    markers.pcLine = lines.FindLineOfAddress(pc, top, end);
    if (markers.pcLine < 0 && lines.GetMode() != DSourceLines::kDisassemblyOnly) {
        const int line = SourceLineHolding(pc);
        if (line >= top && line < end) {
            markers.pcLine = line;
            markers.pcShifted = true;
        }
    }
    return markers;
}

int DSourceViewModel::SourceLineHolding(const MappedAddress& address) const
{
    const DSourceLines& lines = Lines();
    DSourceManager* manager = CurrentSourceManager();
    LineNumberRecord record;
    if (!manager || lines.ShownFile() < 0)
        return -1;
    const int distance = manager->FindLine(address, record);
    if (distance < 0 || record.file != lines.ShownFile())
        return -1;
    // Past a line's start the address is still that line's while it lies in the line's function:
    // a program loaded under a PC that the old program left there, or source only chosen after a
    // stop in the middle of a line. Beyond the function's end the code is no line's (library code,
    // gaps between functions).
    if (distance > 0) {
        const int function = manager->FunctionContaining(address);
        if (function < 0 || function != manager->FunctionContaining(record.address))
            return -1;
    }
    return lines.FindLineNumber(record.lineNumber);
}

int DSourceViewModel::MarkerColumn() const
{
    return std::max(0, MappedAddress::FormatWidth() - FirstColumn());
}

void DSourceViewModel::SetContextPoint(double x, double y, double charWidth, int lineHeight)
{
    m_contextCell = PointToCell(std::max(0.0, x), std::max(0.0, y), charWidth, lineHeight);
}

DSourceViewModel::ContextMenuState DSourceViewModel::ContextMenu() const
{
    ContextMenuState state;
    state.hasAddress = Lines().GetLineAddress(m_contextCell.line, state.address);
    if (!state.hasAddress || !DModel::GoodModel())
        return state;
    state.goUntilLine = CommUsable(true);
    state.setPcToLine = state.goUntilLine;
    if (CommUsable(false)) {
        const int found = DModel::BreakTable().Find(state.address);
        state.setBreakpoint = found == kNoBreakpointHere;
        state.removeBreakpoint = found >= 0;
    }
    return state;
}

int DSourceViewModel::GoUntilContextLine()
{
    const ContextMenuState state = ContextMenu();
    if (!state.goUntilLine)
        return 0;
    if (int rc = DModel::BreakTable().SetTemporary(state.address, m_context); rc != 0) {
        m_context.ErrorBox(rc, nullptr);
        return rc;
    }
    return m_context.InterpretCommand(StrId::Go);
}

int DSourceViewModel::SetPcToContextLine()
{
    const ContextMenuState state = ContextMenu();
    if (!state.setPcToLine)
        return 0;
    const int rc = DModel::Registers().SetExeAddress(state.address);
    if (rc != 0)
        m_context.ErrorBox(rc, nullptr);
    m_context.UpdateViews(ViewNotice::Registers());
    return rc;
}

int DSourceViewModel::ToggleContextLineBreakpoint()
{
    const ContextMenuState state = ContextMenu();
    if (!state.setBreakpoint && !state.removeBreakpoint)
        return 0;
    return ToggleBreakpoint(state.address);
}

bool DSourceViewModel::CanAddWatch(const std::string& text) const
{
    TypedValue value;
    return ParseInContextScope(text, value);
}

bool DSourceViewModel::ParseInContextScope(const std::string& text, TypedValue& value) const
{
    if (text.empty() || !CommUsable(false))
        return false;
    DSourceManager* manager = CurrentSourceManager();
    const int savedFile = manager ? manager->CurrentFile() : -1;
    const int savedFunction = manager ? manager->CurrentFunction() : -1;
    MappedAddress address;
    if (manager && Lines().GetLineAddress(m_contextCell.line, address))
        manager->SetScopeFromAddress(address);
    DParser parser;
    parser.Set(text.c_str());
    parser.SetRadix(m_context.CommandParser().Radix());
    const bool parsed = parser.GetTypedValue(&value, false) == 0 && parser.IsEmpty();
    if (manager) {
        manager->SetCurrentFile(savedFile);
        manager->SetCurrentFunction(savedFunction);
    }
    return parsed;
}

int DSourceViewModel::AddWatch(const std::string& text)
{
    // The value as the line's function sees it: WATCH would read the text in the current scope,
    // where a local of another function is no name at all.
    TypedValue value;
    if (!ParseInContextScope(text, value))
        return 0;
    const int rc = m_context.Watches().AddWatch(text, value);
    if (rc != 0)
        m_context.ErrorBox(rc, nullptr);
    return rc;
}

bool DSourceViewModel::DoubleClickAddressColumn(const GrCell& cell)
{
    MappedAddress address;
    if (cell.column >= MappedAddress::FormatWidth() || !Lines().GetNextLineAddress(cell.line, address))
        return false;
    ToggleBreakpoint(address);
    SetSelection(cell, cell);
    return true;
}

std::string DSourceViewModel::StatusText() const
{
    return Lines().StatusText(CurrentLine());
}
