/*
 * Tests the breakpoint table directly, through B and RECORD command lines, and through the dialog
 * models built on it. Insert enters a breakpoint in the table, InsertAll puts the break bytes into
 * target memory before a run, and RemoveAll takes them out again. The tests compare the table,
 * kept in address order, with the simulated memory of the fixture's interface. The break length
 * set on that interface decides which addresses overlap, so the tests that depend on it set it
 * before they insert.
 */
#include "RunControlFixture.h"

#include <cstdio>

#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DCallAddressDialogModel.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"

using namespace runcontrol_test;
using namespace runcontrol_test::tiny;

namespace {

class BreakTable : public RunControlFixture {
protected:
    DBreakTable& Table() { return DModel::BreakTable(); }
    int Insert(uint32_t address) { return Table().Insert(MappedAddress(0, address), *frame); }
    // Gives the numbers in table order, which is address order, so the result need not be
    // ascending.
    std::vector<int> Numbers()
    {
        std::vector<int> numbers;
        for (int i = 0; i < Table().Count(); ++i) {
            BreakPointTableEntry entry;
            Table().GetEntry(i, entry);
            numbers.push_back(entry.number);
        }
        return numbers;
    }
    std::vector<uint32_t> Addresses()
    {
        std::vector<uint32_t> addresses;
        for (int i = 0; i < Table().Count(); ++i) {
            MappedAddress at;
            Table().GetAddress(i, at);
            addresses.push_back(at.Address());
        }
        return addresses;
    }
};

TEST_F(BreakTable, OverlapCodesDependOnTheInstructionLength)
{
    // A breakpoint of length 3 at 1000 covers 1000 to 1002. Setting one at 1002 hits the previous
    // breakpoint, and one at 0FFE would reach 1000 and hit the next; 1003 and 0FFD merely touch
    // it. With the PC at 2002, a breakpoint at 2000 would overwrite the start of the current
    // instruction and is refused, but one exactly at 2002 is allowed.
    struct Case {
        const char* name;
        int breakLength;
        uint32_t pc;
        uint32_t address;
        int result;
    };
    // A breakpoint is set at 1000 first.
    const Case cases[] = {
        {"length 1: the byte after", 1, 0, 0x1001, 0},
        {"length 1: the byte before", 1, 0, 0x0FFF, 0},
        {"length 3: two after", 3, 0, 0x1002, GrError::OverlapsPreviousBreakpoint},
        {"length 3: three after", 3, 0, 0x1003, 0},
        {"length 3: two before", 3, 0, 0x0FFE, GrError::OverlapsNextBreakpoint},
        {"length 3: three before", 3, 0, 0x0FFD, 0},
        {"length 3: same address", 3, 0, 0x1000, 0},
        {"length 3: covers the instruction at the PC", 3, 0x2002, 0x2000, GrError::OverlapsPcInstruction},
        {"length 3: at the PC itself", 3, 0x2002, 0x2002, 0},
        {"length 3: PC just past its bytes", 3, 0x2003, 0x2000, 0},
        {"length 1: at the PC", 1, 0x2000, 0x2000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remove with -1 empties the table, so no breakpoint of the former length is left when the
        // length changes.
        ASSERT_EQ(Table().Remove(-1, *frame), 0);
        comm->SetBreakLength(c.breakLength);
        SetPC(c.pc);
        ASSERT_EQ(Insert(0x1000), 0);
        EXPECT_EQ(Insert(c.address), c.result);
        // Setting 1000 a second time succeeds without a second entry, so the count stays at 1
        // there as it does after a refusal.
        EXPECT_EQ(Table().Count(), c.result == 0 && c.address != 0x1000 ? 2 : 1);
        // Setting a breakpoint must leave no break bytes behind; they belong in memory only
        // between InsertAll and RemoveAll.
        EXPECT_TRUE(MemoryClean());
    }
}

TEST_F(BreakTable, InsertAllRefusesABreakpointOverTheProgramCounter)
{
    // Find is strict (a breakpoint at the PC may be set: a run steps over it first); the insertion
    // before a run is inclusive.
    comm->SetBreakLength(3);
    SetPC(0x1002);
    ASSERT_EQ(Insert(0x1002), 0);
    EXPECT_EQ(Table().InsertAll(*frame), GrError::OverlapsPcInstruction);
    // The breakpoint covers 1002 to 1004, so 1004 is the last PC that is refused and 1005 the
    // first that is accepted.
    SetPC(0x1004);
    EXPECT_EQ(Table().InsertAll(*frame), GrError::OverlapsPcInstruction);
    EXPECT_FALSE(Table().IsInserted());
    SetPC(0x1005);
    EXPECT_EQ(Table().InsertAll(*frame), 0);
    EXPECT_EQ(comm->memory[0x1004], BRK);
    EXPECT_EQ(Table().RemoveAll(*frame), 0);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(BreakTable, NumbersTakeTheLowestFreeOneAndTheTableStaysSorted)
{
    ASSERT_EQ(Run("B 300"), 0);
    ASSERT_EQ(Run("B 100"), 0);
    ASSERT_EQ(Run("B 200"), 0);
    // 300 was set first and has number 1, 100 has 2 and 200 has 3; sorted by address that reads 2,
    // 3, 1.
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Addresses(), (std::vector<uint32_t>{0x100, 0x200, 0x300}));
    EXPECT_EQ(ui.statusTexts.back(), "\r\nInserted breakpoint #3");
    ASSERT_EQ(Run("B -#2"), 0);
    EXPECT_EQ(ui.statusTexts.back(), "\r\nRemoved breakpoint #2");
    // Number 2 is free again and goes to 50, which also sorts first, so the numbers look unchanged
    // while the addresses differ.
    ASSERT_EQ(Run("B 50"), 0);
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Addresses(), (std::vector<uint32_t>{0x50, 0x200, 0x300}));
    ASSERT_EQ(Run("B 200"), 0);  // already set: one entry
    EXPECT_EQ(Table().Count(), 3);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(BreakTable, RemovalForms)
{
    struct Case {
        const char* line;
        int result;
        std::vector<uint32_t> left;
    };
    // Each row starts from breakpoints #1 at 100, #2 at 200, #3 at 300 (length 3).
    const Case cases[] = {
        {"B -#2", 0, {0x100, 0x300}},
        {"B -#7", GrError::NoSuchBreakpoint, {0x100, 0x200, 0x300}},
        {"B -#x", GrError::NoSuchBreakpoint, {0x100, 0x200, 0x300}},
        {"B - 300", 0, {0x100, 0x200}},
        {"B -300", 0, {0x100, 0x200}},
        {"B - 400", GrError::NoSuchBreakpoint, {0x100, 0x200, 0x300}},
        {"B - 301", GrError::OverlapsPreviousBreakpoint, {0x100, 0x200, 0x300}},
        {"B - 1FF", GrError::OverlapsNextBreakpoint, {0x100, 0x200, 0x300}},
        {"B -", 0, {}},
        {"BREAKPOINT -", 0, {}},
    };
    // Removal needs the exact start address. 301 lies inside the breakpoint at 300, and three
    // bytes from 1FF would reach 201, so both get the overlap codes known from setting; 400
    // touches nothing and gets NoSuchBreakpoint.
    comm->SetBreakLength(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Emptying the table first makes the three breakpoints get numbers 1 to 3 again, on which
        // the "#" forms rely.
        ASSERT_EQ(Run("B -"), 0);
        for (const char* line : {"B 100", "B 200", "B 300"})
            ASSERT_EQ(Run(line), 0);
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_EQ(Addresses(), c.left);
    }
    ASSERT_EQ(Run("B -"), 0);
    EXPECT_EQ(Run("B -"), 0);  // an empty table
    EXPECT_EQ(ui.statusTexts.back(), "\r\nRemoved all breakpoints");
    EXPECT_EQ(Table().Remove(5, *frame), 0);
    EXPECT_EQ(ui.statusTexts.back(), "\r\nRemoved breakpoint #0");
}

TEST_F(BreakTable, ShortInsertionIsUndone)
{
    Load(0x100, {NOP, NOP, NOP});
    ASSERT_EQ(Insert(0x100), 0);
    ASSERT_EQ(Insert(0x101), 0);
    ASSERT_EQ(Insert(0x102), 0);
    // The simulated memory drops writes to this address, so the break byte at 102 does not stick.
    // InsertAll then has to take back those at 100 and 101 and report the failing address as the
    // message argument.
    comm->ignoreWriteAt = 0x102;
    EXPECT_EQ(Table().InsertAll(*frame), GrError::BreakpointUpdateFailedAt);
    EXPECT_EQ(frame->MessageArgument(), "0102");
    EXPECT_FALSE(Table().IsInserted());
    EXPECT_TRUE(MemoryClean());
    // A breakpoint the memory does not take is refused when it is set.
    comm->ignoreWriteAt = 0x200;
    // The refusal comes without any InsertAll, so setting a breakpoint already tries the write.
    // The refused address gets no entry, and the count stays at 3.
    EXPECT_EQ(Insert(0x200), GrError::BreakpointUpdateFailedAt);
    EXPECT_EQ(frame->MessageArgument(), "0200");
    EXPECT_EQ(Table().Count(), 3);
}

TEST_F(BreakTable, JumpLabelInsideAMultiByteBreakpointIsRefused)
{
    comm->SetBreakLength(3);
    DSymbolTable* symbols = CurrentSymbolTable();
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(Run("DEFINE loop 1002"), 0);
    // Three bytes from 1000 would cover the label at 1002, and a jump there would land in the
    // middle of the break bytes. A breakpoint that starts at the label is fine, and so is one byte
    // at 1001.
    EXPECT_EQ(Insert(0x1000), GrError::OverlapsJumpLabel);
    EXPECT_EQ(Insert(0x1002), 0);
    comm->SetBreakLength(1);
    EXPECT_EQ(Insert(0x1001), 0);
}

TEST_F(BreakTable, HardwareBreakpoints)
{
    struct Case {
        const char* name;
        int reuse;         // what the table does when the one hardware breakpoint is taken
        bool answer;       // the user's answer when asked
        int result;
        std::vector<uint32_t> left;
        int questions;
    };
    // Where no question is expected, the prepared answer is the opposite of the outcome: moving
    // goes with "no" and refusing with "yes". A table that obeyed the answer would fail the row.
    const Case cases[] = {
        {"asked, moved", DBreakTable::kAsk, true, 0, {0x200}, 1},
        {"asked, refused", DBreakTable::kAsk, false, GrError::HardwareBreakpointLimit, {0x100}, 1},
        {"moved without asking", DBreakTable::kMove, false, 0, {0x200}, 0},
        {"refused without asking", DBreakTable::kRefuse, true, GrError::HardwareBreakpointLimit, {0x100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand for each row, so that no breakpoint or reuse setting is
        // carried over from the row before.
        TearDown();
        SetUp();
        comm->UseHardware(1);
        // The setter is given a yes or no, which covers kMove and kRefuse; for kAsk the rows rely
        // on the setting of a fresh table.
        if (c.reuse != DBreakTable::kAsk)
            Table().SetReuseHardware(c.reuse == DBreakTable::kMove);
        ui.questions.clear();
        ui.yesNoAnswer = c.answer;
        ASSERT_EQ(Insert(0x100), 0);
        EXPECT_EQ(Table().HardwareCount(), 1);
        EXPECT_TRUE(MemoryClean());  // a hardware breakpoint writes nothing
        // The one hardware breakpoint is already in use at 100. Moving it drops that entry, so
        // either outcome leaves one entry and a hardware count of 1.
        EXPECT_EQ(Insert(0x200), c.result);
        if (c.result == GrError::HardwareBreakpointLimit) {
            // The message argument is the number of hardware breakpoints available, not an
            // address.
            EXPECT_EQ(frame->MessageArgument(), "1");
        }
        EXPECT_EQ(Addresses(), c.left);
        EXPECT_EQ(static_cast<int>(ui.questions.size()), c.questions);
        EXPECT_EQ(Table().HardwareCount(), 1);
        DBreakpointDialogModel dialog(*frame);
        ASSERT_EQ(dialog.Rows().size(), 1u);
        EXPECT_EQ(dialog.Rows()[0].cells[DBreakpointDialogModel::kHardware], "H");
        EXPECT_TRUE(dialog.ReuseHardwareVisible());
        // The check box has two states for three settings: asking and refusing both show as
        // unchecked.
        EXPECT_EQ(dialog.ReuseHardwareChecked(), Table().ReuseHardwareSetting() == DBreakTable::kMove);
    }
}

TEST_F(BreakTable, RecordWritesTheBreakpointsInNumberOrder)
{
    ASSERT_EQ(Run("B 2000"), 0);
    ASSERT_EQ(Run("B 1000"), 0);
    ASSERT_EQ(Run("B 3000"), 0);
    // Freeing number 1 and setting 2000 again gives it the lowest free number, 1. The file is then
    // expected in the order 2000, 1000, 3000, which is neither address order nor the order of
    // setting, so it can only follow the numbers.
    ASSERT_EQ(Run("B -#1"), 0);
    ASSERT_EQ(Run("B 2000"), 0);  // number 1 again
    const std::string path = ::testing::TempDir() + "runctl_record.dbr";
    ASSERT_EQ(Run(("RECORD \"" + path + "\" B").c_str()), 0);
    ASSERT_EQ(Run("RECORD"), 0);
    EXPECT_EQ(ReadTextFile(path), "BREAKPOINT 2000\nBREAKPOINT 1000\nBREAKPOINT 3000\n");
    std::remove(path.c_str());
}

TEST_F(BreakTable, TemporaryBreakpointHidesTheTableUntilTheStop)
{
    Load(0x100, {NOP, NOP, NOP});
    ASSERT_EQ(Insert(0x101), 0);
    ASSERT_EQ(Table().SetTemporary(MappedAddress(0, 0x102), *frame), 0);
    // While a temporary breakpoint is set, Find acts as if the table were empty, but the entry at
    // 101 is still there: setting it again adds no second one.
    EXPECT_EQ(Table().Find(MappedAddress(0, 0x101)), GrError::NoSuchBreakpoint);
    EXPECT_EQ(Insert(0x101), 0);  // still one entry there
    EXPECT_EQ(Table().Count(), 1);
    // Only the temporary breakpoint is written, at 102; 101 keeps its NOP.
    ASSERT_EQ(Table().InsertAll(*frame), 0);
    EXPECT_EQ(comm->memory[0x101], NOP);
    EXPECT_EQ(comm->memory[0x102], BRK);
    // Once the break bytes are in memory the target counts as running, and the temporary
    // breakpoint can't be changed.
    EXPECT_EQ(Table().SetTemporary(MappedAddress(0, 0x100), *frame), GrError::TargetRunning);
    // Taking the bytes out also ends the temporary breakpoint, and the table's own entry can be
    // found again.
    ASSERT_EQ(Table().RemoveAll(*frame), 0);
    EXPECT_FALSE(Table().TemporaryInUse());
    EXPECT_EQ(Table().Find(MappedAddress(0, 0x101)), 0);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(BreakTable, DialogRowsAndButtons)
{
    // One source line, 12 at address 100, is enough for two rows: 100 matches it exactly, and 10A
    // lies 0xA bytes behind it and shows as "12 + 0x000A".
    ASSERT_EQ(DModel::SourceManager().BeginFile("blink.c", true, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(DModel::SourceManager().AddLine(12, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(Run("DEFINE start 300"), 0);
    ASSERT_EQ(Run("B 300"), 0);
    ASSERT_EQ(Run("B 100"), 0);
    ASSERT_EQ(Run("B 10A"), 0);
    ASSERT_EQ(Run("B 200"), 0);
    DBreakpointDialogModel dialog(*frame);
    using M = DBreakpointDialogModel;
    struct Row {
        const char* number;
        const char* address;
        const char* symbol;
        const char* file;
        const char* line;
    };
    // Rows come in number order, the order in which the breakpoints were set, although the table
    // itself is sorted by address.
    const Row expected[] = {
        {"  1", "0300", "START", "", ""},  // names are kept upper case unless case counts
        {"  2", "0100", "", "blink.c", "12"},
        {"  3", "010A", "", "blink.c", "12 + 0x000A"},
        {"  4", "0200", "", "", ""},
    };
    ASSERT_EQ(dialog.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const M::Row& row = dialog.Rows()[i];
        EXPECT_EQ(row.cells[M::kNumber], expected[i].number);
        EXPECT_EQ(row.cells[M::kAddress], expected[i].address);
        EXPECT_EQ(row.cells[M::kSymbol], expected[i].symbol);
        EXPECT_EQ(row.cells[M::kFile], expected[i].file);
        EXPECT_EQ(row.cells[M::kLine], expected[i].line);
        EXPECT_EQ(row.cells[M::kHardware], "");
    }
    EXPECT_TRUE(dialog.CanUse());
    EXPECT_FALSE(dialog.ReuseHardwareVisible());
    // Row 1 is address 0100 and row 0 is 0300, so the comparison has to be negative although the
    // row numbers run the other way.
    EXPECT_LT(M::CompareAddresses(dialog.Rows()[1].tableIndex, dialog.Rows()[0].tableIndex), 0);
    // Rows 0 and 3 are 300 and 200, the last two entries in address order. Both indexes are taken
    // before anything is deleted, so Delete has to allow for entries that move up in between.
    dialog.Delete({dialog.Rows()[0].tableIndex, dialog.Rows()[3].tableIndex});
    EXPECT_EQ(Addresses(), (std::vector<uint32_t>{0x100, 0x10A}));
    EXPECT_EQ(dialog.Rows().size(), 2u);
    EXPECT_FALSE(dialog.Add());  // no windows: the address dialog counts as cancelled
    dialog.DeleteAll();
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(Table().Count(), 0);
}

TEST_F(BreakTable, DialogLayoutIsStoredInTheProfile)
{
    {
        DBreakpointDialogModel dialog(*frame);
        EXPECT_EQ(dialog.ColumnChars(DBreakpointDialogModel::kSymbol), 21);
        dialog.SetColumnChars(DBreakpointDialogModel::kSymbol, 30);
        dialog.Layout().placement.width = 400;
    }
    // The dialog model is already destroyed here, so the layout has to outlive it in the frame's
    // dialog memory, from which it is written to the profile.
    frame->DialogMemory().StoreAtExit();
    std::string columns;
    EXPECT_TRUE(profile.ReadString("Breakpoint List", "columns", columns));
    // The 30 in this line is the width set for the symbol column above.
    EXPECT_EQ(columns, " 3 13 21 11 3 30 0 1");
    int width = 0;
    EXPECT_TRUE(profile.ReadInteger("Breakpoint List", "Width", width));
    EXPECT_EQ(width, 400);
}

TEST_F(BreakTable, CallAddressDialogChecksOrPlacesTheInstruction)
{
    comm->SetBreakLength(3);
    // Three break bytes already stand at 3000, so Accept can take that address without writing.
    Load(0x3000, {BRK, BRK, BRK});
    DCallAddressDialogModel dialog(*frame, MappedAddress(0, 0));
    EXPECT_NE(dialog.Text().find("instruction (A5A5A5) in code memory, or the address of 3 byte(s)"), std::string::npos);
    EXPECT_EQ(dialog.AddressText(), "0000");
    dialog.AddressText() = "3000";
    EXPECT_EQ(dialog.Accept(), 0);
    EXPECT_EQ(dialog.GetAddress().Address(), 0x3000u);
    EXPECT_TRUE(MemoryClean());

    // Nothing suitable stands at 5000, so the instruction has to be placed there, and its second
    // byte does not stick. After the failure GetAddress still gives the last accepted address,
    // 3000.
    comm->ignoreWriteAt = 0x5001;
    dialog.AddressText() = "5000";
    EXPECT_EQ(dialog.Accept(), GrError::WriteFailed);
    EXPECT_FALSE(dialog.ErrorText().empty());
    EXPECT_EQ(dialog.GetAddress().Address(), 0x3000u);
    dialog.AddressText() = "4000";
    EXPECT_EQ(dialog.Accept(), 0);
    // 4002 is the last of the three bytes, which shows that the whole instruction was placed.
    EXPECT_EQ(comm->memory[0x4002], BRK);
}

}  // namespace
