#pragma once
#include <string>
#include <vector>

#include "debugger/target/BreakPointTableEntry.h"
#include "debugger/core/MappedAddress.h"

class CommandContext;

// The user's breakpoints and the one temporary breakpoint of "run until an address". Breakpoints are
// written into the target only while it runs (InsertAll before the run, RemoveAll after the stop);
// while it is stopped the memory holds the program's own bytes. Each new breakpoint is written and
// read back once when it is set, so that a breakpoint the memory does not take is refused at once.
//
// Results: 0 or a negative code; codes whose text takes an argument (-138 the address, -145 the
// hardware count) leave it in CommandContext::MessageArgument.
class DBreakTable {
public:
    // What to do when the target's only hardware breakpoint is taken.
    enum ReuseHardware { kRefuse = 0, kMove = 1, kAsk = 2 };

    DBreakTable() = default;
    // Forgets the breakpoints without touching target memory.
    ~DBreakTable() = default;
    DBreakTable(const DBreakTable&) = delete;
    DBreakTable& operator=(const DBreakTable&) = delete;

    // 0 also when a breakpoint is there already.
    int Insert(const MappedAddress& address, CommandContext& frame);
    // The breakpoint of the next run only; refused (-131) while breakpoints are in a running target.
    int SetTemporary(const MappedAddress& address, CommandContext& frame);
    // The same for callers without a frame: the argument of the error text goes to `messageArgument`.
    int SetTemporary(const MappedAddress& address, std::string& messageArgument);
    // Forgets the temporary breakpoint while it is not in target memory (the run it was set for did
    // not start); nothing otherwise.
    void ClearTemporary();
    bool TemporaryInUse() const { return m_temporaryInUse; }
    // Entry `index`, or every entry when index is negative. An entry whose original bytes could not
    // be restored stays in the table and the error is returned.
    int Remove(int index, CommandContext& frame);
    // The index of the breakpoint at the address; otherwise -108 when one may be set there, or -110,
    // -111 (it would overlap the following or previous breakpoint) or -112 (it would cover the first
    // byte of the instruction at the program counter). While the temporary breakpoint is set the
    // table counts as empty: -108.
    int Find(const MappedAddress& address) const;
    // The index of the breakpoint with that number, else -108.
    int FindNumber(int number) const;
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool GetAddress(int index, MappedAddress& out) const;
    bool GetEntry(int index, BreakPointTableEntry& out) const;
    // Puts the breakpoints (the temporary one alone when it is set) into the target before a run.
    int InsertAll(CommandContext& frame);
    // Takes them out after a stop; the temporary breakpoint is gone afterwards.
    int RemoveAll(CommandContext& frame);
    bool IsInserted() const { return m_inserted; }
    void SetReuseHardware(bool move) { m_reuseHardware = move ? kMove : kRefuse; }
    int ReuseHardwareSetting() const { return m_reuseHardware; }
    int HardwareCount() const { return m_hardwareCount; }
    // One BREAKPOINT line per breakpoint, in number order, through the frame's record file; 0.
    int RecordCommands(CommandContext& frame) const;
    // String `stringId` formatted with `value` in the status bar; the breakpoint marks are redrawn.
    void ShowStatus(int stringId, int value, CommandContext& frame);

private:
    // The entry at the address or the overlap code, whether or not the temporary breakpoint is set.
    int FindInTable(const MappedAddress& address) const;
    // True while the user's breakpoints are in target memory (not only the temporary one).
    bool EntriesInTarget() const { return m_inserted && !m_temporaryInUse; }

    bool m_inserted = false;
    int m_hardwareCount = 0;
    int m_reuseHardware = kAsk;
    // Sorted by address (MappedAddress::Compare).
    std::vector<BreakPointTableEntry> m_entries;
    bool m_temporaryInUse = false;
    BreakPointTableEntry m_temporary;
};

// Reads the breakpoint length's bytes at the address: the read's error, -103 when they are not the
// breakpoint instruction, else 0.
int CheckBreakInstruction(const MappedAddress& address);
// Writes the breakpoint instruction there (the write's error), then CheckBreakInstruction.
int PlaceBreakInstruction(const MappedAddress& address);

// Writes `count` entries (insert) or restores them through the model's interface: 0, -137 when the
// interface failed, or -138 with the address of the entry that failed (in `messageArgument`) after
// taking out again what this call inserted.
int WriteBreakEntries(BreakPointTableEntry* entries, int count, bool insert, std::string& messageArgument);
