// The prompts of the menu, toolbar and key commands: every row has one, the status-bar part and the
// tool tip are told apart, groups of rows share theirs, and a tip names the command's key.
#include <gtest/gtest.h>

#include "debugger/app/frame/DMenuPrompts.h"
#include "debugger/app/frame/DMenuTable.h"

namespace {

TEST(MenuPrompts, EveryRowHasAPromptAndATip)
{
    for (const debrix_menu::Row& row : debrix_menu::Rows()) {
        SCOPED_TRACE(row.id);
        const std::string prompt = debrix_menu::StatusPrompt(row.id);
        const std::string tip = debrix_menu::ToolTip(row.id);
        EXPECT_FALSE(prompt.empty());
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(prompt.find('\n'), std::string::npos);
        EXPECT_EQ(tip.find('\n'), std::string::npos);
        EXPECT_NE(prompt, tip);
    }
    EXPECT_EQ(debrix_menu::StatusPrompt(1), "");
    EXPECT_EQ(debrix_menu::ToolTip(1), "");
}

TEST(MenuPrompts, TipsNameTheFirstKeyAndGroupsShareTheirPrompt)
{
    const struct {
        int id;
        const char* tip;
    } cases[] = {
        {32922, "Step into: one source line, into calls (F7)"},
        {33032, "Halt (Ctrl+F5)"},
        {32800, "Load a program or debug file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(debrix_menu::ToolTip(c.id), c.tip) << c.id;
    EXPECT_EQ(debrix_menu::StatusPrompt(debrix_menu::kLastRecentFile),
              debrix_menu::StatusPrompt(debrix_menu::kFirstRecentFile));
    EXPECT_EQ(debrix_menu::StatusPrompt(debrix_menu::kFirstAltF + 11), debrix_menu::StatusPrompt(debrix_menu::kFirstAltF));
    EXPECT_NE(debrix_menu::StatusPrompt(debrix_menu::kLastRecentFile + 1),
              debrix_menu::StatusPrompt(debrix_menu::kFirstRecentFile));
}

}  // namespace
