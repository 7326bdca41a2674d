/*
 * Checks the scope list and the source tree against symbols that were defined by commands. The
 * scope list's rows are read, sorted through GrSortListState and accepted, which moves the current
 * file and function kept by the source manager. The fixture's files and functions have fixed
 * indexes that the expected values rely on. The layout tests fill the profile first, call Load(),
 * change a value and expect StoreAtExit() to write it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SourceViewFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DScopeListModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DSourceTreeModel.h"

namespace {

// main.c (code 100 to 12F, function main) and a second file util.c with a static helper at 200
// and a file without code.
class ScopeList : public SourceView {
protected:
    void SetUp() override
    {
        SourceView::SetUp();
        // The order of the commands fixes the indexes: files main.c 0, util.c 1, empty.h 2, and
        // functions main 0, Helper 1, alpha 2. Helper comes before alpha but lies at a higher
        // address, so definition order and address order differ.
        for (const std::string line : {std::string("FILE util.c"), std::string("SFUNC Helper 200"),
                                       std::string("ENDF 20F"), std::string("FUNC alpha 180"), std::string("ENDF 18F"),
                                       std::string("ENDFILE"), std::string("FILE empty.h"), std::string("ENDFILE")})
            ASSERT_EQ(Run(line), 0) << line;
    }
    std::vector<std::vector<std::string>> Texts(const std::vector<GrSortListRow>& rows)
    {
        std::vector<std::vector<std::string>> texts;
        for (const GrSortListRow& row : rows)
            texts.push_back(row.texts);
        return texts;
    }
};

TEST_F(ScopeList, RowsOfGlobalFilesAndFunctions)
{
    const DScopeListModel scope;
    const std::string mainPath = Sources().FullPath(0);
    // Rows come unsorted: the global scope, then files, then functions in definition order. The
    // range of util.c runs from the start of alpha, 0180, to the end of Helper, 020F. A file
    // without code shows "?".
    EXPECT_EQ(Texts(scope.Rows()), (std::vector<std::vector<std::string>>{
                                       {"", " (global)", "*", ""},
                                       {" ", "main.c", "0100 - 012F", mainPath},
                                       {" ", "util.c", "0180 - 020F", "util.c"},
                                       {" ", "empty.h", "?", "empty.h"},
                                       {"main", "main.c", "0100 - 012F", ""},
                                       {"Helper", "util.c", "0200 - 020F", ""},
                                       {"alpha", "util.c", "0180 - 018F", ""},
                                   }));
    std::vector<std::int64_t> data;
    for (const GrSortListRow& row : scope.Rows())
        data.push_back(row.data);
    // The data tells the kinds apart: 0 is the global scope, 1 to 3 are a file's index plus one,
    // and functions count up from 0x10000. Accept() takes these same numbers.
    EXPECT_EQ(data, (std::vector<std::int64_t>{0, 1, 2, 3, 0x10000, 0x10001, 0x10002}));
}

TEST_F(ScopeList, AddressRangeSortsByLowThenHighWithTheDirection)
{
    const DScopeListModel scope;
    std::vector<GrSortListRow> rows = scope.Rows();
    GrSortListState state(clock);
    // Ranges need their own comparison: as plain text, "*" would stand before the digits, but the
    // rows without a range belong at the end.
    state.SetColumnCompare(DScopeListModel::kAddressRange, &DScopeListModel::CompareRanges);
    ASSERT_TRUE(state.SortByColumn(DScopeListModel::kAddressRange, 1));
    state.Sort(rows);
    std::vector<std::string> order;
    for (const GrSortListRow& row : rows)
        order.push_back(row.texts[0] + "/" + row.texts[1]);
    // main.c and main share the low address; main.c reaches no further, so they stay in order.
    // The rows without a range sort as the invalid address, after every real one.
    EXPECT_EQ(order, (std::vector<std::string>{" /main.c", "main/main.c", "alpha/util.c", " /util.c",
                                               "Helper/util.c", "/ (global)", " /empty.h"}));
    ASSERT_TRUE(state.SortByColumn(DScopeListModel::kAddressRange, 0));  // reversed
    state.Sort(rows);
    EXPECT_EQ(rows.front().texts[1], " (global)");
    // main.c and its function main have equal ranges and both show main.c in this column, so the
    // check holds whichever of them is last.
    EXPECT_EQ(rows.back().texts[1], "main.c");
}

TEST_F(ScopeList, AcceptSetsTheFileThenTheFunction)
{
    ASSERT_EQ(Sources().SetCurrentFile(0), 0);
    ASSERT_EQ(Sources().SetCurrentFunction(0), 0);
    struct Row {
        std::int64_t data;
        int file;
        int function;
        const char* text;
    };
    // The order of these rows matters, as each starts from the scope the one before left. Choosing
    // main.c after Helper has to change the file and also drop the function to -1.
    const Row rows[] = {
        {DScopeListModel::kFunctionBase + 1, 1, 1, "Scope: Helper in util.c"},  // another file's function
        {1, 0, -1, "Scope: main.c"},
        {DScopeListModel::kFunctionBase + 0, 0, 0, "Scope: main in main.c"},
        {0, -1, -1, "Scope: (global)"},
    };
    for (const Row& row : rows) {
        DScopeListModel::Accept(row.data);
        EXPECT_EQ(Sources().CurrentFile(), row.file) << row.data;
        EXPECT_EQ(Sources().CurrentFunction(), row.function) << row.data;
        EXPECT_EQ(DScopeListModel().ScopeText(), row.text);
    }
}

TEST_F(ScopeList, LayoutComesFromTheProfileWithZeroWidthsReplaced)
{
    // The numbers are four column widths, the sort column and the direction. The two zero widths
    // are replaced by defaults on loading, and these defaults are what is stored at exit.
    profile.WriteString("Scope List", "columns", " 0 30 0 40 2 -1");
    DListLayout& layout = frame->DialogMemory().ScopeList();
    layout.Load();
    EXPECT_EQ(layout.columnChars[0], 16);
    EXPECT_EQ(layout.columnChars[1], 30);
    EXPECT_EQ(layout.columnChars[2], 2 * MappedAddress::FormatWidth() + 2);
    EXPECT_EQ(layout.columnChars[3], 40);
    EXPECT_EQ(layout.sortColumn, 2);
    EXPECT_EQ(layout.sortDirection, -1);
    layout.columnChars[1] = 22;
    frame->DialogMemory().StoreAtExit();
    std::string stored;
    ASSERT_TRUE(profile.ReadString("Scope List", "columns", stored));
    EXPECT_EQ(stored, " 16 22 " + std::to_string(2 * MappedAddress::FormatWidth() + 2) + " 40 2 -1");
}

TEST_F(ScopeList, TreePlacementUsesTheProfilesValueNames)
{
    // The names have to be spelled exactly like this, since Load() looks the values up under them.
    profile.WriteInteger("Source List", "X Postion", 40);
    profile.WriteInteger("Source List", "Y Postion", 50);
    profile.WriteInteger("Source List", "Width", 300);
    profile.WriteInteger("Source List", "Height", 0);
    DListLayout& tree = frame->DialogMemory().SourceTree();
    tree.Load();
    EXPECT_EQ(tree.placement.x, 40);
    EXPECT_EQ(tree.placement.y, 50);
    // A height of 0 is enough for the placement to have no size, even with a width of 300.
    EXPECT_FALSE(tree.placement.HasSize());
    tree.placement.height = 200;
    frame->DialogMemory().StoreAtExit();
    int height = 0;
    ASSERT_TRUE(profile.ReadInteger("Source List", "Height", height));
    EXPECT_EQ(height, 200);
}

TEST_F(ScopeList, TreeSortsWithoutRegardToCase)
{
    DSourceTreeModel tree;
    tree.Fill();
    std::vector<std::string> names;
    for (const DSourceTreeModel::File& file : tree.Files()) {
        names.push_back(file.name);
        for (const DSourceTreeModel::Function& function : file.functions)
            names.push_back("  " + function.name + " " + DSourceTreeModel::FunctionCommand(function.index));
    }
    // By character codes Helper would come before alpha, since capitals are lower. The command for
    // the static Helper carries its file's name without the extension, and the other functions are
    // named alone.
    EXPECT_EQ(names, (std::vector<std::string>{"empty.h", "main.c", "  main SOURCE main", "util.c",
                                               "  alpha SOURCE alpha", "  Helper SOURCE util#Helper"}));
}

}  // namespace
