/*
 * Drives the assemble dialog's model without a window: a test sets the address and instruction
 * texts, calls Assemble() and then checks the outcome, the history, the target's bytes and the
 * collected error text. The fixture registers its assembler as the current one around each test
 * and hands the frame a headless UI, so messages end up in a string.
 */
#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"

#include <gtest/gtest.h>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/tests/AssemblerTestSupport.h"

namespace {

class MemoryAssembleDialogTest : public DAssemblerTest {
protected:
    std::string errors;
    // The first callback drops its text. The second appends to errors, so messages pile up until a
    // test clears the string.
    HeadlessFrameUi ui{[](const std::string&) {}, [this](const std::string& t) { errors += t; }};
    platform::SystemClock clock;
    CLibraryApp services;

    void SetUp() override
    {
        DAssemblerTest::SetUp();
        // This hands out a pointer to the fixture's assembler, so TearDown() sets it back to null
        // before the fixture goes.
        SetCurrentAssembler(&assembler);
    }
    void TearDown() override
    {
        SetCurrentAssembler(nullptr);
        DAssemblerTest::TearDown();
    }
};

TEST_F(MemoryAssembleDialogTest, AssemblesLinesIntoTheHistoryAndAdvances)
{
    CMainFrame frame(ui, services, clock);
    DMemoryAssembleDialogModel dialog(frame, MappedAddress(0, 0x2000));
    EXPECT_EQ(dialog.AddressText(), "2000");
    EXPECT_FALSE(dialog.CanAssemble());

    dialog.InstructionText() = "JP 1234";
    EXPECT_TRUE(dialog.CanAssemble());
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Assembled);
    dialog.InstructionText() = "PUTB 7";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Assembled);
    // JP 1234 takes three bytes, 08 12 34, so the next line stands at 2000 + 3 = 2003. PUTB 7
    // takes two, which leaves the address at 2005.
    EXPECT_EQ(dialog.History(), "2000  081234\tJP 1234\r\n2003  0B07\tPUTB 7\r\n");
    EXPECT_EQ(dialog.AddressText(), "2005");
    EXPECT_EQ(dialog.InstructionText(), "");
    EXPECT_EQ(dialog.GetAddress().Address(), 0x2005u);
    EXPECT_EQ(At(0x2000, 5), (std::vector<uint8_t>{0x08, 0x12, 0x34, 0x0B, 0x07}));

    // An empty instruction closes the dialog.
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Closed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MemoryAssembleDialogTest, ErrorsKeepTheDialogOpenWithTheFocusOnTheFaultyField)
{
    CMainFrame frame(ui, services, clock);
    DMemoryAssembleDialogModel dialog(frame, MappedAddress(0, 0x2000));
    dialog.InstructionText() = "PUTB 100";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Failed);
    EXPECT_EQ(dialog.FocusField(), DMemoryAssembleDialogModel::Focus::Instruction);
    EXPECT_NE(errors.find("too large"), std::string::npos);

    errors.clear();
    // The comma spoils the address while the instruction is one that would assemble, so the focus
    // must go to the address.
    dialog.AddressText() = "20,00";
    dialog.InstructionText() = "PUTB 1";
    EXPECT_EQ(dialog.Assemble(), DMemoryAssembleDialogModel::Outcome::Failed);
    EXPECT_EQ(dialog.FocusField(), DMemoryAssembleDialogModel::Focus::Address);
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(dialog.History(), "");
    EXPECT_EQ(comm.writes, 0);

    comm.SetOpen(false);
    EXPECT_FALSE(dialog.CanAssemble());
}

}  // namespace
