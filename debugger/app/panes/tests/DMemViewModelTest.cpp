// The memory window's model on the dummy target: layout and its clamps, row texts, change marking,
// clicks, keys at the edges, typing that writes each change at once, and a failed write.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "debugger/app/panes/DMemViewModel.h"
#include "grlib/GrErrors.h"

namespace {

// The dummy target, refusing writes on request.
class MemViewTest : public ModelFixture {
protected:
    std::unique_ptr<DMemViewModel> view;
    void SetUp() override
    {
        ModelFixture::SetUp();
        view = std::make_unique<DMemViewModel>(ui);
    }
    // A data area with `bytes` bytes per row and `rows` rows.
    void Area(int bytes, int rows)
    {
        view->SetAreaCells(DMemViewModel::AddressWidth() + 4 + 4 * bytes, rows);
        view->Refresh();
    }
    void Show(uint32_t address, int bytes = 16, int rows = 4)
    {
        view->SetAddress(MappedAddress(0, address));
        Area(bytes, rows);
    }
};

TEST_F(MemViewTest, LayoutFollowsTheAreaWithinItsClamps)
{
    const int w = DMemViewModel::AddressWidth();
    struct Case { int columns, lines, bytes, rows; };
    const Case cases[] = {
        {w + 4 + 4 * 8, 10, 8, 10},
        {w + 4 + 4 * 8 + 3, 10, 8, 10},   // three more cells give no further byte
        {w + 4 + 4 * 40, 100, 16, 64},
        {1, 0, 1, 1},                     // too narrow: still one byte per row
    };
    for (const Case& c : cases) {
        view->SetAreaCells(c.columns, c.lines);
        view->Refresh();
        EXPECT_EQ(view->BytesPerRow(), c.bytes) << c.columns;
        EXPECT_EQ(view->Rows(), c.rows) << c.lines;
    }
}

TEST_F(MemViewTest, RowsShowQuestionMarksUntilAnAddressIsSet)
{
    Area(4, 2);
    EXPECT_TRUE(comm->readSizes.empty());
    const std::string w(static_cast<size_t>(DMemViewModel::AddressWidth()), '?');
    EXPECT_EQ(view->RowText(0), w + "  ?? ?? ?? ??    ....");   // a group blank, then two
}

TEST_F(MemViewTest, RowsShowAddressHexAndCharacters)
{
    Poke(0x1000, {0x41, 0x7F, 0xA0, 0x00, 0x30});
    Show(0x1000, 5, 2);
    EXPECT_EQ(comm->readSizes, std::vector<int>{10});
    const std::string address = MappedAddress(0, 0x1000).String(true);
    EXPECT_EQ(view->RowText(0), address + "  41 7F A0 00  30   A.\xA0.0");
    EXPECT_EQ(view->HeaderText(), "+0 +1 +2 +3  +4 ");
}

TEST_F(MemViewTest, SixteenBytesPerRowHeadsColumnsWithTheLowDigitOfTheirAddress)
{
    Show(0x1003, 16, 1);
    EXPECT_TRUE(view->HeaderShiftedHalfCell());
    EXPECT_EQ(view->HeaderText().substr(0, 14), "3  4  5  6   7");
}

TEST_F(MemViewTest, RereadMarksExactlyTheChangedBytes)
{
    Show(0x2000, 8, 2);
    for (int b = 0; b < 8; ++b)
        EXPECT_FALSE(view->ByteChanged(0, b));
    Poke(0x2003, {0x55});
    Poke(0x2009, {0x66});
    view->RequestReread();
    ASSERT_TRUE(view->Refresh());
    for (int row = 0; row < 2; ++row) {
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(view->ByteChanged(row, b), (row == 0 && b == 3) || (row == 1 && b == 1)) << row << " " << b;
    }
    view->RequestReread();
    view->Refresh();
    EXPECT_FALSE(view->ByteChanged(0, 3));
}

TEST_F(MemViewTest, WiderLayoutAndNewAddressMarkNothing)
{
    Poke(0x3000, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    Show(0x3000, 4, 1);
    Area(8, 2);
    for (int b = 0; b < 8; ++b)
        EXPECT_FALSE(view->ByteChanged(0, b));
    view->SetAddress(MappedAddress(0, 0x3001));
    view->Refresh();
    EXPECT_FALSE(view->ByteChanged(0, 0));
}

TEST_F(MemViewTest, ClickOnEveryHexAndCharacterCellSelectsThatCell)
{
    Show(0x100, 16, 3);
    for (int bytes = 1; bytes <= 16; ++bytes) {
        Area(bytes, 3);
        ASSERT_EQ(view->BytesPerRow(), bytes);
        for (int b = 0; b < bytes; ++b) {
            for (int digit = 0; digit < 2; ++digit) {
                EXPECT_EQ(view->Click(view->HexColumn(b, digit), 2), DMemViewModel::Focus::Pane);
                EXPECT_FALSE(view->CursorInCharacters());
                EXPECT_EQ(view->CursorByte(), b) << bytes << " bytes, byte " << b << " digit " << digit;
                EXPECT_EQ(view->CursorDigit(), digit) << bytes << " bytes, byte " << b;
                EXPECT_EQ(view->CursorColumn(), view->HexColumn(b, digit));
                EXPECT_EQ(view->CursorRow(), 2);
            }
            view->Click(view->CharColumn(b), 0);
            EXPECT_TRUE(view->CursorInCharacters());
            EXPECT_EQ(view->CursorByte(), b);
        }
    }
}

TEST_F(MemViewTest, ClickLeftOfTheHexPartGoesToTheAddressBoxAndBelowTheLastRowStaysOnIt)
{
    Show(0x100, 4, 3);
    EXPECT_EQ(view->Click(0, 0), DMemViewModel::Focus::AddressBox);
    view->Click(view->HexColumn(1, 0), 10);
    EXPECT_EQ(view->CursorRow(), 2);
    view->Click(view->CharColumn(3) + 5, 0);
    EXPECT_TRUE(view->CursorInCharacters());
    EXPECT_EQ(view->CursorByte(), 3);
}

TEST_F(MemViewTest, KeysWrapAtTheEdgesAndScrollTheAddress)
{
    using K = DMemViewModel::Key;
    Show(0x100, 4, 2);
    view->PressKey(K::Right, false, false);
    EXPECT_EQ(view->CursorDigit(), 1);
    view->PressKey(K::Right, false, false);
    EXPECT_EQ(view->CursorByte(), 1);
    EXPECT_EQ(view->CursorDigit(), 0);
    view->PressKey(K::End, false, true);
    EXPECT_EQ(view->CursorByte(), 3);
    EXPECT_EQ(view->CursorRow(), 1);
    view->PressKey(K::Right, false, true);   // past the last byte of the last row: one row on
    EXPECT_EQ(view->StartAddress().Address(), 0x104u);
    EXPECT_EQ(view->CursorRow(), 1);
    EXPECT_EQ(view->CursorByte(), 0);
    view->PressKey(K::Down, false, false);   // down on the last row scrolls and keeps the row
    EXPECT_EQ(view->StartAddress().Address(), 0x108u);
    EXPECT_EQ(view->CursorRow(), 1);
    view->PressKey(K::Home, false, true);
    view->PressKey(K::Left, false, false);   // before byte 0 of row 0: one row back, last byte
    EXPECT_EQ(view->StartAddress().Address(), 0x104u);
    EXPECT_EQ(view->CursorByte(), 3);
    EXPECT_EQ(view->CursorDigit(), 1);
    view->PressKey(K::PageDown, false, false);
    EXPECT_EQ(view->StartAddress().Address(), 0x10Cu);
    view->PressKey(K::Up, false, false, 3);
    EXPECT_EQ(view->StartAddress().Address(), 0x100u);
}

// The scroll bar never moves: each of its line and page actions scrolls as the key would.
TEST_F(MemViewTest, ScrollBarActionsScrollAsTheirKeys)
{
    using A = DMemViewModel::ScrollAction;
    struct Case {
        const char* name;
        A action;
        uint32_t start;   // the start address after the action, from 0x100 with 4 rows of 4 bytes
    };
    const Case cases[] = {
        {"line down", A::LineDown, 0x104}, {"line up", A::LineUp, 0xFC},  {"page down", A::PageDown, 0x110},
        {"page up", A::PageUp, 0xF0},      {"thumb drag", A::Other, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(0x100, 4, 4);
        // The cursor sits on the row the key would leave from, so each line action scrolls.
        view->PressKey(c.action == A::LineUp ? DMemViewModel::Key::Home : DMemViewModel::Key::End, false, true);
        view->Scroll(c.action);
        EXPECT_EQ(view->StartAddress().Address(), c.start);
    }
}

// Rows read while no interface worked show "??"; once one works they are read again, and a
// window that never had an address keeps waiting for one.
TEST_F(MemViewTest, RowsReadWithoutAnInterfaceAreReadAgainWhenOneWorks)
{
    Poke(0x400, {0x5A});
    view->FollowInterfaceState(DMemViewModel::InterfaceWorks());
    EXPECT_TRUE(DMemViewModel::InterfaceWorks());
    EXPECT_FALSE(view->FollowInterfaceState(false));   // no address yet: nothing to read
    EXPECT_FALSE(view->FollowInterfaceState(true));
    DModel::SetCommInterface(nullptr);
    EXPECT_FALSE(DMemViewModel::InterfaceWorks());
    view->FollowInterfaceState(false);
    Show(0x400, 4, 1);
    EXPECT_TRUE(view->ReadFailed());
    EXPECT_EQ(view->RowText(0).substr(static_cast<size_t>(view->HexStart()), 2), "??");
    DModel::SetCommInterface(comm.get());
    EXPECT_TRUE(view->FollowInterfaceState(DMemViewModel::InterfaceWorks()));
    view->Refresh();
    EXPECT_FALSE(view->ReadFailed());
    EXPECT_EQ(view->RowText(0).substr(static_cast<size_t>(view->HexStart()), 2), "5A");
    EXPECT_FALSE(view->FollowInterfaceState(true));    // still working: no further reread
    // Rows read well are not read again when the interface comes back (after a run, say): the
    // option "Update after run" decides that.
    EXPECT_FALSE(view->FollowInterfaceState(false));
    EXPECT_FALSE(view->FollowInterfaceState(true));
    EXPECT_FALSE(view->RereadNeeded());
}

TEST_F(MemViewTest, TabStaysInThePaneFromHexAndLeavesFromCharacters)
{
    using K = DMemViewModel::Key;
    using F = DMemViewModel::Focus;
    Show(0x100, 4, 2);
    EXPECT_EQ(view->PressKey(K::Tab, false, false), F::Pane);
    EXPECT_TRUE(view->CursorInCharacters());
    EXPECT_EQ(view->PressKey(K::Tab, false, false), F::NextPane);
    EXPECT_EQ(view->PressKey(K::Tab, true, false), F::Pane);
    EXPECT_FALSE(view->CursorInCharacters());
    EXPECT_EQ(view->PressKey(K::Tab, true, false), F::AddressBox);
}

TEST_F(MemViewTest, TypingFourThenOneWritesTwiceAndMovesOn)
{
    Poke(0x200, {0xCD});
    Show(0x200, 4, 1);
    EXPECT_EQ(view->TypeCharacter('4'), DMemViewModel::Typed::Written);
    EXPECT_EQ(Peek(0x200, 1)[0], 0x4D);
    EXPECT_EQ(view->TypeCharacter('1'), DMemViewModel::Typed::Written);
    EXPECT_EQ(Peek(0x200, 1)[0], 0x41);
    EXPECT_EQ(comm->writeSizes, (std::vector<int>{1, 1}));
    EXPECT_EQ(view->CursorByte(), 1);
    EXPECT_EQ(view->CursorDigit(), 0);
    EXPECT_EQ(view->TypeCharacter('x'), DMemViewModel::Typed::Beep);
    EXPECT_EQ(view->TypeCharacter(' '), DMemViewModel::Typed::Moved);
    EXPECT_EQ(view->CursorByte(), 2);
    view->PressKey(DMemViewModel::Key::Tab, false, false);
    EXPECT_EQ(view->TypeCharacter('Z'), DMemViewModel::Typed::Written);
    EXPECT_EQ(Peek(0x202, 1)[0], 0x5A);
    EXPECT_EQ(view->CursorByte(), 3);
    EXPECT_EQ(comm->writeSizes.size(), 3u);
}

// The dummy target refusing writes.
class RefusingComm : public CountingComm {
public:
    using CountingComm::CountingComm;
    int WriteMemory(const MappedAddress&, const uint8_t*, int) override { return GrError::TargetRunning; }
};

TEST_F(MemViewTest, FailedWriteShowsItsMessageAndRereadsTheTrueValue)
{
    Poke(0x300, {0x12});
    Show(0x300, 4, 1);
    auto refusing = std::make_unique<RefusingComm>(4);
    ASSERT_EQ(refusing->Open(ui), 0);
    ASSERT_EQ(refusing->DFakeComm::WriteMemory(MappedAddress(0, 0x300), std::vector<uint8_t>{0x12}.data(), 1), 0);
    DModel::SetCommInterface(refusing.get());
    EXPECT_EQ(view->TypeCharacter('9'), DMemViewModel::Typed::Failed);
    EXPECT_EQ(ui.errorBoxes, std::vector<std::string>{GrErrorMessage(GrError::TargetRunning, "")});
    EXPECT_EQ(view->Byte(0, 0), 0x92);   // shown until the reread
    EXPECT_TRUE(view->RereadNeeded());
    view->Refresh();
    EXPECT_EQ(view->Byte(0, 0), 0x12);
    DModel::SetCommInterface(comm.get());
}

TEST_F(MemViewTest, TypedAddressGoesToTheHistoryFrontOnceIgnoringCase)
{
    view->SetAddressText("1a0");
    EXPECT_EQ(view->GoToTypedAddress(), 0);
    view->SetAddressText("200");
    EXPECT_EQ(view->GoToTypedAddress(), 0);
    view->SetAddressText("1A0");
    EXPECT_EQ(view->GoToTypedAddress(), 0);
    EXPECT_EQ(view->History(), (std::vector<std::string>{"1A0", "200"}));
    EXPECT_EQ(view->StartAddress().Address(), 0x1A0u);
    view->SetAddressText("1000,");
    EXPECT_LT(view->GoToTypedAddress(), 0);
    EXPECT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_EQ(view->StartAddress().Address(), 0x1A0u);
}

TEST_F(MemViewTest, RefreshAfterRunOnlyWhenAskedAndTimedRefreshOnlyWhenVisible)
{
    Show(0x100, 4, 1);
    EXPECT_FALSE(view->RefreshAfterRun(false));
    view->SetUpdateAfterRun(true);
    EXPECT_TRUE(view->RefreshAfterRun(false));
    view->Refresh();
    EXPECT_FALSE(view->TimedRefresh(false));
    EXPECT_TRUE(view->TimedRefresh(true));
    DMemViewModel second(ui);
    second.RegistryData(false);
    EXPECT_TRUE(second.UpdateAfterRun());   // stored in the profile by the box
    EXPECT_FALSE(second.TimedRefresh(true));   // no address yet
}

TEST_F(MemViewTest, MemCommandSetsTheAddressOfThePane)
{
    // The document's model, which MEM reaches with or without a window.
    const DMemViewModel& pane = frame->Document().MemoryView();
    EXPECT_EQ(Run("MEM 4321"), 0);
    EXPECT_EQ(pane.StartAddress().Address(), 0x4321u);
    EXPECT_EQ(pane.AddressText(), MappedAddress(0, 0x4321).String(false));
    EXPECT_LT(Run("MEM 12,"), 0);
    EXPECT_EQ(Run("MEM"), 0);
    EXPECT_EQ(ui.DialogCount(DialogId::Address), 1);
}

}  // namespace
