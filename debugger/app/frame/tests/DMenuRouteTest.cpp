// Every menu item takes exactly one route: its line to the interpreter, its dialog through the frame's
// dialog request, or an act of the window; and the dialog routes issue what their dialogs complete.
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/frame/DMenuRoute.h"
#include "grlib/GrStrings.h"

namespace {

using debrix_menu::Action;
using debrix_menu::Row;

class MenuRoute : public ModelFixture {};

std::string FirstWord(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

TEST_F(MenuRoute, EveryMenuItemReachesExactlyOneRoute)
{
    const debrix_menu::State state;
    int menuItems = 0;
    for (const Row& row : debrix_menu::Rows()) {
        SCOPED_TRACE(row.id);
        if (*row.menu)
            ++menuItems;
        const bool issuesLine = row.action == Action::Command;
        const bool opensDialog = row.dialog.has_value();
        const bool windowAct = row.act != debrix_menu::WindowAct::None;
        EXPECT_EQ(issuesLine + opensDialog + windowAct, 1);
        EXPECT_EQ(opensDialog, row.action == Action::Dialog);
        EXPECT_EQ(windowAct, row.action == Action::Window);
        switch (row.action) {
        case Action::Command:
            // A line the interpreter knows by its first word.
            EXPECT_NE(debrix_menu::CommandNameId(FirstWord(debrix_menu::CommandLine(row, state))), 0);
            break;
        case Action::Dialog: {
            // The dialog is asked for once, through the frame; cancelled, nothing is issued.
            ui.dialogs.clear();
            frame->DataText().Clear();
            EXPECT_EQ(debrix_menu::RunDialogRoute(*frame, row), 0);
            ASSERT_EQ(ui.dialogs.size(), 1u);
            EXPECT_EQ(ui.dialogs[0], *row.dialog);
            EXPECT_EQ(frame->DataText().GetLineCount(), 0);
            EXPECT_TRUE(ui.errorBoxes.empty());
            // A frame without windows has no dialog to open: the item stays disabled there.
            EXPECT_FALSE(debrix_menu::HasRoute(*frame, row));
            break;
        }
        case Action::Window:
            EXPECT_STREQ(row.command, "");
            EXPECT_TRUE(debrix_menu::HasRoute(*frame, row));
            break;
        }
    }
    EXPECT_GT(menuItems, 80);
}

TEST_F(MenuRoute, DumpThroughTheMenuIssuesTheLineTheDumpCommandTakes)
{
    Poke(0x20, {0x11, 0x22, 0x33, 0x44});
    const Row* dump = debrix_menu::Find(32860);
    ASSERT_NE(dump, nullptr);
    std::string caption;
    ui.dialogAnswers[DialogId::MemoryRegion] = [&](DialogModel& model) {
        auto& region = static_cast<DMemoryRegionDialogModel&>(model);
        caption = region.Caption();
        EXPECT_EQ(region.GetKind(), DMemoryRegionDialogModel::Kind::Dump);
        EXPECT_FALSE(region.HasThirdField());
        region.AddressText() = "20";
        region.SizeText() = "10";
        return true;
    };
    ASSERT_EQ(debrix_menu::RunDialogRoute(*frame, *dump), 0);
    EXPECT_EQ(caption, GrLoadString(dump->titleId));
    const std::vector<std::string> fromMenu = DataLines();
    ASSERT_FALSE(fromMenu.empty());
    // The entries went to the shared histories, as the dialog's OK always did.
    EXPECT_EQ(frame->DialogMemory().Expressions().Entry(0), "20");
    EXPECT_EQ(frame->DialogMemory().SecondValues().Entry(0), "10");

    frame->DataText().Clear();
    ASSERT_EQ(Run("DUMP 20 10"), 0);
    EXPECT_EQ(fromMenu, DataLines());
    EXPECT_TRUE(ui.errorBoxes.empty());
}

}  // namespace
