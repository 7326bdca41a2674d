// Commands given without arguments open their dialog through FrameUi::RunDialog, by id and over its
// engine model: a window (here the recording frame's scripted answers) fills the model, and the
// command goes on with what OK left there; a frame without windows cancels every dialog.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DBreakpointDialogModel.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DBreakTable.h"
#include "grlib/GrStrings.h"

namespace {

class DialogModelTest : public ModelFixture {};

TEST_F(DialogModelTest, EachCommandAsksForItsDialogById)
{
    struct Case {
        const char* name;
        const char* line;
        DialogId dialog;
    };
    const Case cases[] = {
        {"breakpoint list", "BREAKPOINT", DialogId::Breakpoints},
        {"assemble", "ASSEMBLE", DialogId::MemoryAssemble},
        {"record", "RECORD", DialogId::RecordCommands},
        {"input from port", "IN", DialogId::Address},
        {"output to port", "OUT", DialogId::OutputToPort},
        {"symbols", "SYMBOL", DialogId::Symbols},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.dialogs.clear();
        EXPECT_EQ(Run(c.line), 0);
        EXPECT_EQ(ui.dialogs, std::vector<DialogId>{c.dialog});
    }
}

TEST_F(DialogModelTest, WhatTheWindowEntersOnOkReachesTheCommand)
{
    // Add... in the Breakpoints dialog opens the address dialog inside it; its OK issues BREAKPOINT.
    int addressTitle = 0;
    ui.dialogAnswers[DialogId::Address] = [&](DialogModel& model) {
        auto& address = static_cast<DAddressDialogModel&>(model);
        addressTitle = address.TitleId();
        address.AddressText() = "1234";
        return address.Accept() == 0;
    };
    size_t rowsAfterAdd = 0;
    ui.dialogAnswers[DialogId::Breakpoints] = [&](DialogModel& model) {
        auto& list = static_cast<DBreakpointDialogModel&>(model);
        EXPECT_TRUE(list.Add());
        rowsAfterAdd = list.Rows().size();
        return true;
    };
    EXPECT_EQ(Run("BREAKPOINT"), 0);
    EXPECT_EQ(ui.dialogs, (std::vector<DialogId>{DialogId::Breakpoints, DialogId::Address}));
    EXPECT_EQ(addressTitle, StrId::InsertBreakpointCaption);
    EXPECT_EQ(rowsAfterAdd, 1u);
    EXPECT_EQ(DModel::BreakTable().Find(MappedAddress(0, 0x1234)), 0);
}

TEST_F(DialogModelTest, ACancelledDialogChangesNothing)
{
    const MappedAddress before = frame->AssembleAddress();
    ui.dialogAnswers[DialogId::MemoryAssemble] = [](DialogModel&) { return false; };
    EXPECT_EQ(Run("ASSEMBLE"), 0);
    EXPECT_EQ(frame->AssembleAddress(), before);
    EXPECT_EQ(ui.DialogCount(DialogId::MemoryAssemble), 1);
}

TEST(HeadlessDialogs, AFrameWithoutWindowsCancelsEveryDialog)
{
    HeadlessFrameUi headless([](const std::string&) {}, [](const std::string&) {});
    const DialogId ids[] = {DialogId::RecordCommands, DialogId::Scope, DialogId::Symbols, DialogId::OutputToPort,
                            DialogId::MemoryAssemble, DialogId::Address, DialogId::CallAddress,
                            DialogId::Breakpoints, DialogId::TargetCommunications};
    for (DialogId id : ids) {
        DialogModel request(id);
        EXPECT_FALSE(headless.RunDialog(request));
    }
}

}  // namespace
