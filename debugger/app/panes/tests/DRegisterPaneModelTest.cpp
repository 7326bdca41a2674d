// The register pane's cells and layout with fixed metrics (7 pixels a character, text 10 high), the
// Change Register dialog's model, and the register commands it issues.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/panes/DRegisterPaneModel.h"
#include "grlib/GrErrors.h"

namespace {

DRegisterPaneModel::Metrics FixedMetrics()
{
    return {[](const std::string& text) { return 7 * static_cast<int>(text.size()); }, 10};
}

class RegisterPaneTest : public ModelFixture {
protected:
    DRegisterPaneModel pane;
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_EQ(Run("VERSION"), 0);   // the dummy target learns its register block
        pane.SetRegisters(&DModel::Registers());
    }
};

TEST_F(RegisterPaneTest, ShownRegistersGetCellsWithQuestionMarksUntilTheFirstUpdate)
{
    ASSERT_EQ(pane.Cells().size(), 3u);   // F0 is not shown
    EXPECT_EQ(pane.Cells()[2].name, "PSW");
    // One question mark for each character the value will show.
    const char* const unknown[] = {"??", "????", "??"};
    for (size_t i = 0; i < pane.Cells().size(); ++i)
        EXPECT_EQ(pane.Cells()[i].value, unknown[i]) << pane.Cells()[i].name;
    pane.Update();
    EXPECT_EQ(pane.Cells()[1].value, "0000");
    EXPECT_TRUE(pane.Cells()[1].changed);
    pane.Update();
    for (const auto& cell : pane.Cells())
        EXPECT_FALSE(cell.changed);
    ASSERT_EQ(Run("R A 5"), 0);
    pane.Update();
    EXPECT_TRUE(pane.Cells()[0].changed);
    EXPECT_FALSE(pane.Cells()[1].changed);
    EXPECT_EQ(pane.Cells()[0].value, "05");
}

TEST_F(RegisterPaneTest, LayoutWrapsCellsThatWouldPassTheRightEdge)
{
    pane.Update();
    // Widths: A max(7, 14) + 7 = 21; PC max(14, 28) + 7 = 35; PSW max(21, 14) + 7 = 28. Height 20.
    struct Case { int width; std::vector<std::pair<int, int>> positions; int height; };
    const Case cases[] = {
        {200, {{0, 0}, {21, 0}, {56, 0}}, 20},
        {60, {{0, 0}, {21, 0}, {0, 20}}, 40},
        {30, {{0, 0}, {0, 20}, {0, 40}}, 60},
        {10, {{0, 20}, {0, 40}, {0, 60}}, 80},   // wider than the window: a new row even as the first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pane.Layout(c.width, FixedMetrics()), c.height) << c.width;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(pane.Cells()[i].x, c.positions[i].first) << c.width << " cell " << i;
            EXPECT_EQ(pane.Cells()[i].y, c.positions[i].second) << c.width << " cell " << i;
        }
    }
    EXPECT_EQ(pane.Cells()[1].width, 35);
}

// A silent target turns the values into question marks of the same length: the cells keep their
// widths, so a row that fitted one row still does, at every width.
TEST_F(RegisterPaneTest, ASilentTargetKeepsTheLayoutOfTheReadRow)
{
    // Read: A 21, PC 35, PSW 28 pixels wide; 84 is the read row's width exactly.
    for (const int width : {84, 60, 100}) {
        SCOPED_TRACE(width);
        if (!comm->IsOpen())
            ASSERT_EQ(comm->Open(ui), 0);
        pane.Update();
        const int readHeight = pane.Layout(width, FixedMetrics());
        const std::vector<DRegisterPaneModel::Cell> read = pane.Cells();
        comm->Close();
        pane.Update();
        EXPECT_EQ(pane.Layout(width, FixedMetrics()), readHeight);
        for (size_t i = 0; i < read.size(); ++i) {
            const DRegisterPaneModel::Cell& silent = pane.Cells()[i];
            EXPECT_EQ(silent.value, std::string(read[i].value.size(), '?')) << silent.name;
            EXPECT_FALSE(silent.changed) << silent.name;
            EXPECT_EQ(silent.width, read[i].width) << silent.name;
            EXPECT_EQ(silent.x, read[i].x) << silent.name;
            EXPECT_EQ(silent.y, read[i].y) << silent.name;
        }
    }
    EXPECT_EQ(pane.Layout(84, FixedMetrics()), 20);   // one row
}

TEST_F(RegisterPaneTest, CellAtFindsTheCellOnlyWhileTheTargetCanRun)
{
    pane.Update();
    pane.Layout(200, FixedMetrics());
    ASSERT_NE(pane.CellAt(30, 15), nullptr);
    EXPECT_EQ(pane.CellAt(30, 15)->name, "PC");
    EXPECT_EQ(pane.CellAt(100, 5), nullptr);
    comm->Close();
    EXPECT_EQ(pane.CellAt(30, 15), nullptr);
}

TEST_F(RegisterPaneTest, DefregAddsAndRemovesCells)
{
    ASSERT_EQ(Run("DEFREG COUNT 100 2"), 0);
    pane.SyncWithRegisters();
    ASSERT_EQ(pane.Cells().size(), 4u);
    EXPECT_EQ(pane.Cells()[3].name, "COUNT");
    pane.RemoveCell(pane.Cells()[3].registerIndex);
    EXPECT_EQ(pane.Cells().size(), 3u);
}

TEST_F(RegisterPaneTest, ChangeRegisterDialogListsChangeableRegistersAndIssuesRegister)
{
    GrStringHistory history;
    DChangeRegisterDialogModel dialog(*frame, DModel::Registers(), history, 1);
    EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"A", "PC", "PSW", "F0"}));
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(dialog.ValueText(), "0000");
    dialog.SelectRow(0);
    dialog.ValueText() = "3C";
    EXPECT_EQ(dialog.CommandArguments(), "A 3C");
    EXPECT_EQ(dialog.Accept(), 0);
    EXPECT_EQ(DModel::Registers().GetRegVal(0), 0x3Cu);
    EXPECT_EQ(history.Entry(0), "3C");
}

TEST_F(RegisterPaneTest, LeadingDigitRulePresetsTheValueWith0x)
{
    ASSERT_EQ(Run("R PC 0ABC"), 0);
    DModel::DataInfo().SetLeadingDigitRequired(true);
    GrStringHistory history;
    DChangeRegisterDialogModel dialog(*frame, DModel::Registers(), history, 1);
    EXPECT_EQ(dialog.ValueText(), "0x0ABC");
    EXPECT_EQ(dialog.Accept(), 0);
    EXPECT_EQ(DModel::Registers().GetRegVal(1), 0xABCu);
    DModel::DataInfo().SetLeadingDigitRequired(false);
}

TEST_F(RegisterPaneTest, RegisterAndStateTextCommands)
{
    struct Case { const char* line; int result; };
    const Case cases[] = {
        {"REGISTER", 0},
        {"R pc 1234", 0},
        {"REG Q 1", GrError::NoSuchRegister},
        {"STATETEXT 255 Sleeping", 0},
        {"STATETEXT 256 x", GrError::ValueTooLarge},
        {"STATETEXT", GrError::OperandMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.result) << c.line;
    EXPECT_EQ(DModel::Registers().GetRegVal(1), 0x1234u);
    EXPECT_EQ(DModel::Registers().TargetStateString(255), "Sleeping");
}

}  // namespace

namespace {

// A frame without any window: the register commands reach the document's register row, which
// marks what they changed and follows DEFREG's new registers.
TEST_F(RegisterPaneTest, TheDocumentsRegisterRowFollowsTheCommandsWithoutAWindow)
{
    // As the program and the headless runner do: the register set tells the frame of changes.
    services->AttachFrame(*frame);
    const DRegisterPaneModel& row = frame->Document().RegisterRow();
    ASSERT_EQ(row.Registers(), &DModel::Registers());
    ASSERT_EQ(Run("R A 5"), 0);
    ASSERT_FALSE(row.Cells().empty());
    EXPECT_EQ(row.Cells()[0].name, "A");
    EXPECT_EQ(row.Cells()[0].value, "05");
    EXPECT_TRUE(row.Cells()[0].changed);
    ASSERT_EQ(Run("R PC 1234"), 0);
    EXPECT_FALSE(row.Cells()[0].changed);
    EXPECT_EQ(row.Cells()[1].value, "1234");
    EXPECT_TRUE(row.Cells()[1].changed);
    const size_t count = row.Cells().size();
    ASSERT_EQ(Run("DEFREG XR 40 1"), 0);
    ASSERT_EQ(row.Cells().size(), count + 1);
    EXPECT_EQ(row.Cells().back().name, "XR");
    EXPECT_EQ(row.Cells()[0].value, "05");
}

}  // namespace
