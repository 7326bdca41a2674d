/*
 * Keeps the user's breakpoints sorted by address, along with one temporary breakpoint, and moves
 * their instructions in and out of target memory. Insert and SetTemporary try a new software
 * breakpoint by writing it and, unless the user's set is in the running target, restoring the
 * bytes at once. InsertAll then puts one set in before a run and RemoveAll takes the same set out
 * after the stop. m_inserted and m_temporaryInUse together tell which set is in memory, so neither
 * may change alone during a run.
 */
#include "debugger/target/DBreakTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "debugger/core/CommandContext.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// The limits keep the length usable as a loop bound and within the read buffer of
// CheckBreakInstruction.
int BreakLength()
{
    return std::clamp(DModel::TargetInfo().BreakLength(), 1, DTargetInfo::kMaxBreakLength);
}

// Overwrites whatever the entry holds, including program bytes saved by an insertion, so it may be
// called only while the entry is not in target memory. The whole array is copied, whatever the
// break length.
void FillBreakInstruction(BreakPointTableEntry& entry)
{
    std::memcpy(entry.bytes, DModel::TargetInfo().BreakBytes(), sizeof entry.bytes);
}

MappedAddress ExecutionAddress()
{
    MappedAddress exe;
    DModel::Registers().GetExeAddress(exe);
    return exe;
}

// True when `inner` lies in the `length` bytes from `start` on the same page; `from` is the first
// offset that counts (0: the start itself, 1: only the bytes after it).
bool Covers(const MappedAddress& start, int from, int length, const MappedAddress& inner)
{
    // Ruling out a lower address first keeps the unsigned subtraction below from wrapping.
    if (start.Page() != inner.Page() || inner.Address() < start.Address())
        return false;
    const uint32_t distance = inner.Address() - start.Address();
    // With start 0x100, from 1 and length 3, the offsets 0x101 and 0x102 count, while 0x100 and
    // 0x103 do not.
    return distance >= static_cast<uint32_t>(from) && distance < static_cast<uint32_t>(length);
}

// A multi-byte breakpoint instruction must not cover a label after its first byte: a jump there
// would land in the middle of the instruction.
int CheckJumpLabels(const MappedAddress& at, int length)
{
    const DSymbolTable* symbols = CurrentSymbolTable();
    if (!symbols)
        return 0;
    // Starts at 1 because a label on the first byte is harmless; a one-byte breakpoint needs no
    // check at all.
    for (int offset = 1; offset < length; ++offset) {
        MappedAddress inner = at;
        inner += offset;
        std::string name;
        if (symbols->SymbolicAddress(name, inner, 0))
            return GrError::OverlapsJumpLabel;
    }
    return 0;
}

}  // namespace

int WriteBreakEntries(BreakPointTableEntry* entries, int count, bool insert, std::string& messageArgument)
{
    DComm& comm = DModel::TargetComm();
    // The result is the number of entries done, and so also the index of the first that failed.
    // With count 3 and a result of 1, entries[1] is reported and, on insertion, entries[0] is
    // taken out again.
    const int done = comm.SetBreakpoints(entries, count, insert);
    if (done < 0)
        return GrError::BreakpointUpdateFailed;
    // Must come before the indexing below, which is valid only while `done` is less than `count`.
    if (done >= count)
        return 0;
    messageArgument = entries[done].address.String(false);
    // What this call put in goes out again, so the memory holds the program where it can.
    if (insert && done > 0)
        comm.SetBreakpoints(entries, done, false);
    return GrError::BreakpointUpdateFailedAt;
}

// Nothing enters the table until the overlap checks, the hardware test and any trial write have
// passed, so an error leaves the new breakpoint out. A hardware breakpoint given up to make room
// is already gone by then.
int DBreakTable::Insert(const MappedAddress& address, CommandContext& frame)
{
    MappedAddress at = address;
    at.Normalize();
    // A second pass happens only after the single hardware breakpoint was removed. The count is
    // then 0, so the branch that moves it cannot be taken again and the loop ends.
    for (;;) {
        // Asks FindInTable, not Find: while a temporary breakpoint is set, Find reports the table
        // as empty and a duplicate would get in.
        const int found = FindInTable(at);
        if (found >= 0)
            return 0;
        if (found != GrError::NoSuchBreakpoint)
            return found;

        BreakPointTableEntry entry;
        entry.address = at;
        if (int rc = CheckJumpLabels(at, BreakLength()); rc != 0)
            return rc;
        FillBreakInstruction(entry);
        // Negative means the limit is reached, positive that the target takes it in hardware, and
        // 0 that it must be written to memory.
        const int hardware = DModel::TargetComm().TestForHardwareBreakpoint(entry, m_hardwareCount);
        if (hardware < 0) {
            if (m_hardwareCount == 1) {
                // The answer is kept, so the user is asked once; SetReuseHardware can change it
                // later.
                if (m_reuseHardware == kAsk)
                    m_reuseHardware = frame.Ui().AskYesNo(GrLoadString(StrId::MoveHardwareBreakpoint)) ? kMove : kRefuse;
                if (m_reuseHardware == kMove) {
                    const auto taken = std::find_if(m_entries.begin(), m_entries.end(),
                                                    [](const BreakPointTableEntry& e) { return e.hardware; });
                    if (taken != m_entries.end()) {
                        if (int rc = Remove(static_cast<int>(taken - m_entries.begin()), frame); rc != 0)
                            return rc;
                        continue;
                    }
                }
            }
            frame.MessageArgument() = std::to_string(m_hardwareCount);
            return GrError::HardwareBreakpointLimit;
        }
        // Only the temporary breakpoint in target memory counts as nothing inserted: the new one is
        // checked and taken out again like any other set while the target is stopped.
        if (hardware > 0) {
            // InsertAll has already run for this set, so a breakpoint added during the run has to
            // go in now. Otherwise a hardware breakpoint is not written until the next InsertAll.
            if (EntriesInTarget()) {
                if (int rc = WriteBreakEntries(&entry, 1, true, frame.MessageArgument()); rc != 0)
                    return rc;
            }
            ++m_hardwareCount;
        } else {
            if (int rc = WriteBreakEntries(&entry, 1, true, frame.MessageArgument()); rc != 0)
                return rc;
            // While the user's set is not in memory this was only a trial, and the program's bytes
            // go back.
            if (!EntriesInTarget()) {
                if (int rc = WriteBreakEntries(&entry, 1, false, frame.MessageArgument()); rc != 0)
                    return rc;
            }
        }

        int number = 1;
        // With 1, 2 and 4 in use the search stops at 3, so numbers of removed breakpoints are
        // given out again.
        while (FindNumber(number) >= 0)
            ++number;
        entry.number = number;
        // Going in before the first higher address keeps the table sorted; an equal address cannot
        // occur, since FindInTable would have found it.
        const auto position = std::find_if(m_entries.begin(), m_entries.end(), [&](const BreakPointTableEntry& e) {
            return e.address.Compare(at) > 0;
        });
        m_entries.insert(position, entry);
        ShowStatus(StrId::InsertedBreakpoint, number, frame);
        return 0;
    }
}

int DBreakTable::SetTemporary(const MappedAddress& address, CommandContext& frame)
{
    return SetTemporary(address, frame.MessageArgument());
}

// The user's breakpoints are not checked for overlap, because a run with a temporary breakpoint
// inserts that one alone. The program counter is checked later, by InsertAll.
int DBreakTable::SetTemporary(const MappedAddress& address, std::string& messageArgument)
{
    // Written now it would stay in memory beside the user's breakpoints, and the stop would take out
    // only the temporary one.
    if (m_inserted)
        return GrError::TargetRunning;
    // Built in a local entry, so a failure leaves an earlier temporary breakpoint as it was.
    BreakPointTableEntry entry;
    entry.address = address;
    entry.address.Normalize();
    if (int rc = CheckJumpLabels(entry.address, BreakLength()); rc != 0)
        return rc;
    FillBreakInstruction(entry);
    // It is inserted alone, so no hardware breakpoint counts as taken.
    const int hardware = DModel::TargetComm().TestForHardwareBreakpoint(entry, 0);
    if (hardware < 0) {
        messageArgument = "0";
        return GrError::HardwareBreakpointLimit;
    }
    if (hardware == 0) {
        // Written and restored at once, to learn now rather than at the run whether the memory
        // takes it.
        if (int rc = WriteBreakEntries(&entry, 1, true, messageArgument); rc != 0)
            return rc;
        if (int rc = WriteBreakEntries(&entry, 1, false, messageArgument); rc != 0)
            return rc;
    }
    m_temporary = entry;
    m_temporaryInUse = true;
    return 0;
}

void DBreakTable::ClearTemporary()
{
    // During a run the flag has to stay, because RemoveAll uses it to choose what to restore;
    // without it the user's entries would be written back instead of the temporary one.
    if (!m_inserted)
        m_temporaryInUse = false;
}

// A negative index empties the table. An index past the end changes nothing, reports number 0 and
// counts as success.
int DBreakTable::Remove(int index, CommandContext& frame)
{
    if (m_inserted && !DModel::TargetComm().CommOK())
        return GrError::TargetRunning;
    if (index < 0) {
        int rc = 0;
        if (EntriesInTarget()) {
            // The saved bytes are in the entries, so memory has to be restored before they are
            // cleared.
            rc = RemoveAll(frame);
            if (rc != 0)
                return rc;
            m_entries.clear();
            // The run goes on with an empty set, so the stop's RemoveAll still matches.
            rc = InsertAll(frame);
        } else {
            m_entries.clear();
        }
        m_hardwareCount = 0;
        ShowStatus(StrId::RemovedAllBreakpoints, 0, frame);
        return rc;
    }
    if (index >= Count()) {
        ShowStatus(StrId::RemovedBreakpoint, 0, frame);
        return 0;
    }
    BreakPointTableEntry& entry = m_entries[static_cast<size_t>(index)];
    if (EntriesInTarget()) {
        // An entry whose bytes are not back stays, so that a later removal can try again.
        if (int rc = WriteBreakEntries(&entry, 1, false, frame.MessageArgument()); rc != 0)
            return rc;
    }
    // Insert passes this count to the hardware test, so it has to follow the entries that leave.
    if (entry.hardware)
        --m_hardwareCount;
    // Copied first, because the erase below invalidates `entry`.
    const int number = entry.number;
    m_entries.erase(m_entries.begin() + index);
    ShowStatus(StrId::RemovedBreakpoint, number, frame);
    return 0;
}

int DBreakTable::Find(const MappedAddress& address) const
{
    if (m_temporaryInUse)
        return GrError::NoSuchBreakpoint;
    return FindInTable(address);
}

// For two-byte breakpoints and one set at 0x100, address 0x101 lies inside the previous one, 0xFF
// would run into the next one, and 0x102 is free. Both sides are normalised, so comparing page and
// offset is enough.
int DBreakTable::FindInTable(const MappedAddress& address) const
{
    MappedAddress at = address;
    at.Normalize();
    const int length = BreakLength();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const MappedAddress& set = m_entries[i].address;
        if (set.Page() != at.Page())
            continue;
        if (set.Address() == at.Address())
            return static_cast<int>(i);
        if (length > 1 && Covers(set, 1, length, at))
            return GrError::OverlapsPreviousBreakpoint;
        if (length > 1 && Covers(at, 1, length, set))
            return GrError::OverlapsNextBreakpoint;
    }
    // One-byte breakpoints can only meet at the same address, which the loop has already ruled
    // out.
    if (length <= 1)
        return GrError::NoSuchBreakpoint;
    // A breakpoint at the program counter itself is fine: a run from there steps over it first.
    if (Covers(at, 1, length, ExecutionAddress()))
        return GrError::OverlapsPcInstruction;
    return GrError::NoSuchBreakpoint;
}

// Searches the whole table, because it is ordered by address and not by number.
int DBreakTable::FindNumber(int number) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].number == number)
            return static_cast<int>(i);
    }
    return GrError::NoSuchBreakpoint;
}

// Hands out a copy; `out` is left as it was when the index is outside the table.
bool DBreakTable::GetAddress(int index, MappedAddress& out) const
{
    if (index < 0 || index >= Count())
        return false;
    out = m_entries[static_cast<size_t>(index)].address;
    return true;
}

bool DBreakTable::GetEntry(int index, BreakPointTableEntry& out) const
{
    if (index < 0 || index >= Count())
        return false;
    out = m_entries[static_cast<size_t>(index)];
    return true;
}

// All entries are checked against the program counter before the first write, so that refusal
// leaves memory untouched. A failed write leaves m_inserted false, and the run must not start.
int DBreakTable::InsertAll(CommandContext& frame)
{
    if (m_inserted)
        return 0;
    BreakPointTableEntry* set = m_temporaryInUse ? &m_temporary : m_entries.data();
    const int count = m_temporaryInUse ? 1 : Count();
    const MappedAddress exe = ExecutionAddress();
    const int length = BreakLength();
    for (int i = 0; i < count; ++i) {
        // Inclusive: the instruction at the program counter must run, not the breakpoint.
        if (Covers(set[i].address, 0, length, exe))
            return GrError::OverlapsPcInstruction;
        // Needed before every insertion: after an earlier run or trial write the entry holds the
        // program's bytes, and without this they would be written in place of the breakpoint.
        FillBreakInstruction(set[i]);
    }
    if (int rc = WriteBreakEntries(set, count, true, frame.MessageArgument()); rc != 0)
        return rc;
    m_inserted = true;
    return 0;
}

int DBreakTable::RemoveAll(CommandContext& frame)
{
    if (!m_inserted)
        return 0;
    // The set has to be chosen before the flag is cleared below, or the user's entries would be
    // restored instead of the temporary one.
    BreakPointTableEntry* set = m_temporaryInUse ? &m_temporary : m_entries.data();
    const int count = m_temporaryInUse ? 1 : Count();
    m_temporaryInUse = false;
    const int rc = WriteBreakEntries(set, count, false, frame.MessageArgument());
    // Cleared whatever the result, so a second call returns 0 without writing.
    m_inserted = false;
    return rc;
}

// Counts numbers upwards and skips gaps: with breakpoints 1 and 3, number 2 is passed over and the
// loop ends after 3. It ends only because each entry has its own number from 1 upwards.
int DBreakTable::RecordCommands(CommandContext& frame) const
{
    int written = 0;
    for (int number = 1; written < Count(); ++number) {
        const int index = FindNumber(number);
        if (index < 0)
            continue;
        frame.Record(GrLoadString(StrId::Breakpoint) + " " + m_entries[static_cast<size_t>(index)].address.String(false));
        ++written;
    }
    return 0;
}

// Called once m_entries has changed, so that the views it updates find the new state.
void DBreakTable::ShowStatus(int stringId, int value, CommandContext& frame)
{
    frame.Ui().SetStatusText(GrFormat(GrLoadString(stringId), {value}));
    frame.UpdateViews(ViewNotice::Breakpoints());
}

// Finds memory that accepts a write without an error but keeps its old content, as read-only
// memory may.
int CheckBreakInstruction(const MappedAddress& address)
{
    const int length = BreakLength();
    uint8_t found[DTargetInfo::kMaxBreakLength] = {};
    if (int rc = DModel::TargetComm().ReadMemory(address, found, length); rc != 0)
        return rc;
    if (std::memcmp(found, DModel::TargetInfo().BreakBytes(), static_cast<size_t>(length)) != 0)
        return GrError::WriteFailed;
    return 0;
}

// The bytes replaced are not saved, so a caller that wants them back must read them first.
int PlaceBreakInstruction(const MappedAddress& address)
{
    const int rc = DModel::TargetComm().WriteMemory(address, DModel::TargetInfo().BreakBytes(), BreakLength());
    if (rc != 0)
        return rc;
    return CheckBreakInstruction(address);
}
