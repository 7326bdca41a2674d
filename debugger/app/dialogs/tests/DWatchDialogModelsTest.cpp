// The watch and symbol dialogs' models: the command lines they build, validation, the Modify
// dialog's title, and the symbol list's rows, deletion order and scope filter.
#include "WatchFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/symbols/DSourceManager.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStringHistory.h"

namespace {

// The symbols cover each scope: arr and g are global, loc belongs to function f, other to function
// g, and stat to the file m.c. The name g is used for a function and a variable. pt is 3 bytes
// long, x at 0 and y at 1, and the addresses of arr's members follow from that.
class WatchDialogsTest : public WatchFixture {
protected:
    void SetUp() override
    {
        WatchFixture::SetUp();
        RunAll({"FILE m.c", "FUNCTION f 100", "ENDFUNCTION 120", "FUNCTION g 200", "ENDFUNCTION 220", "ENDFILE",
                "STRUCT 0 pt", "DEFTYPE 0 x U08", "DEFTYPE 1 y U16", "ENDSTRUCT 3",
                "DEFINE arr 80 %pt[4]", "DEFINE g 30 %U08", "DEFSCOPED m#f#loc 40 %U08",
                "DEFSCOPED m#g#other 50 %U08", "DEFSCOPED m#stat 60 %U16"});
    }
};

TEST_F(WatchDialogsTest, AddWatchLine)
{
    struct Case {
        const char* expression;
        const char* type;
        const char* line;
    };
    // An empty type and "(anonymous)" both leave the type out of the line, so the watch takes the
    // symbol's own type. Other types are added with a % in front.
    const Case cases[] = {
        {"g", "(anonymous)", "WATCH g"},
        {"g", "", "WATCH g"},
        {"g", "U16", "WATCH g %U16"},
        {"arr", "pt[4]", "WATCH arr %pt[4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " " + c.type);
        DDefineWatchDialogModel model(*frame);
        model.expressionText = c.expression;
        model.dataTypeText = c.type;
        ASSERT_EQ(model.Validate(), 0);
        EXPECT_EQ(model.CommandLine(), c.line);
        // The accepted expression now heads the shared history, from which the next model takes
        // its first text. The failing expression below must not get there.
        EXPECT_EQ(frame->DialogMemory().Expressions().Entry(0), c.expression);
    }
    // The datatype field follows the expression.
    EXPECT_EQ(ExpressionTypeName("g", false), "U08");
    // An expression that can't be evaluated gets the name of type 0 instead of an error.
    EXPECT_EQ(ExpressionTypeName("nosuch", false), Types().TypeName(0));

    DDefineWatchDialogModel bad(*frame);
    bad.expressionText = "nosuch";
    EXPECT_EQ(bad.Validate(), GrError::NoSuchSymbol);
    EXPECT_EQ(bad.ErrorText(), GrErrorMessage(GrError::NoSuchSymbol, ""));
    EXPECT_NE(frame->DialogMemory().Expressions().Entry(0), "nosuch");

    DDefineWatchDialogModel good(*frame);
    EXPECT_EQ(good.expressionText, "arr");   // the most recent entry
    good.dataTypeText = "(anonymous)";
    ASSERT_EQ(good.Accept(), 0);
    EXPECT_EQ(Tree().Lines().front(), "arr = pt[4]");
}

TEST_F(WatchDialogsTest, DefineSymbolLinePerKind)
{
    struct Case {
        const char* name;
        int kind;
        bool fileCurrent;
        const char* line;
    };
    // Only the file scope depends on the current file: with m.c current the name becomes m#s, and
    // without a current file it stays s. The other kinds differ just in the command word.
    const Case cases[] = {
        {"global", DDefineSymbolDialogModel::Global, true, "DEFINE s 1234 %U16"},
        {"base", DDefineSymbolDialogModel::Base, true, "DEFBASE s 1234 %U16"},
        {"function scope", DDefineSymbolDialogModel::FunctionScope, true, "DEFSCOPED s 1234 %U16"},
        {"file scope with a current file", DDefineSymbolDialogModel::FileScope, true, "DEFSCOPED m#s 1234 %U16"},
        {"file scope without one", DDefineSymbolDialogModel::FileScope, false, "DEFSCOPED s 1234 %U16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DModel::SourceManager().SetCurrentFile(c.fileCurrent ? 0 : -1);
        DDefineSymbolDialogModel model(*frame);
        model.nameText = "s";
        model.valueText = "1234";
        model.dataTypeText = "U16";
        model.kind = c.kind;
        ASSERT_EQ(model.Validate(), 0);
        EXPECT_EQ(model.CommandLine(), c.line);
    }
    DDefineSymbolDialogModel noName(*frame);
    // The value is good, so the missing name is the only thing that can be refused.
    noName.valueText = "10";
    EXPECT_EQ(noName.Validate(), GrError::SymbolNameMissing);
    EXPECT_EQ(noName.ErrorField(), DDefineSymbolDialogModel::Field::Name);
    EXPECT_EQ(noName.ErrorText(), "Symbol name missing");
    DDefineSymbolDialogModel badValue(*frame);
    badValue.nameText = "s";
    badValue.valueText = "R0+";
    EXPECT_LT(badValue.Validate(), 0);
    EXPECT_EQ(badValue.ErrorField(), DDefineSymbolDialogModel::Field::Value);
}

TEST_F(WatchDialogsTest, ModifyTitleNamesTheMemberAndItsAddress)
{
    RunAll({"WATCH arr"});
    DWatchItem* arr = Tree().EntryItem(Tree().FirstChild(nullptr));
    ASSERT_EQ(arr->ExpandChildren(Tree()), 0);
    // The first child is arr[0], and two steps along the siblings lead to arr[2]. The elements
    // have to be expanded before this walk, and arr[2] itself before its member x can be reached.
    WatchEntry third = Tree().NextSibling(Tree().NextSibling(Tree().FirstChild(arr->Entry())));
    pane->Expand(third);
    WatchEntry x = Tree().FirstChild(third);
    ASSERT_NE(x, nullptr);
    DWatchItem* member = Tree().EntryItem(x);
    DModifyWatchDialogModel model(*pane, *member);
    // The address is 80 + 2 * 3 + 0 = 86, in hex: two elements of 3 bytes, then x at offset 0.
    EXPECT_EQ(model.Title(), "arr[2].x  (" + MappedAddress(0, 0x86).String(false) + ")");
    EXPECT_EQ(model.TypeText(), "U08");
    // Opening the model for a member also selects that member in the tree.
    EXPECT_EQ(Tree().SelectedEntry(), x);
    ASSERT_TRUE(model.CanModify());
    model.valueText = "7";
    ASSERT_EQ(model.Write(), 0);
    EXPECT_EQ(Peek(0, 0x86), 7);
    model.valueText = "not a number";
    EXPECT_LT(model.Write(), 0);
    EXPECT_FALSE(model.ErrorText().empty());
    // A text that can't be evaluated is refused before anything is written, so the 7 is still
    // there.
    EXPECT_EQ(Peek(0, 0x86), 7);

    // Enter on an aggregate opens nothing; on the member the dialog is asked for.
    Tree().SelectEntry(third);
    EXPECT_FALSE(pane->Modify());
    Tree().SelectEntry(x);
    EXPECT_TRUE(pane->Modify());
    EXPECT_EQ(ui.DialogCount(DialogId::ModifyWatch), 1);
    EXPECT_TRUE(pane->TimedRefreshAllowed());
}

TEST_F(WatchDialogsTest, SymbolListRowsDeletionAndScope)
{
    DSymbolListModel list(*frame, false);
    list.SortBy(DSymbolListModel::Name);
    // The direction at the start depends on the stored layout, and sorting by the same column
    // again turns it round. This second call makes the order ascending in either case, which the
    // row numbers below rely on.
    if (list.SortDirection() < 0)
        list.SortBy(DSymbolListModel::Name);
    list.Fill(0);
    std::vector<std::string> names;
    for (const auto& row : list.Rows())
        names.push_back(row.texts[DSymbolListModel::Name]);
    EXPECT_EQ(names, (std::vector<std::string>{"arr", "g", "loc", "other", "stat"}));
    EXPECT_EQ(list.CountText(), "5 symbols");
    EXPECT_EQ(list.QualifiedName(0), "arr");
    EXPECT_EQ(list.QualifiedName(2), "m#f#loc");
    EXPECT_EQ(list.QualifiedName(4), "m#stat");
    EXPECT_FALSE(list.CanViewSource({2}));
    EXPECT_TRUE(list.CanViewSource({4}));
    // For several selected rows the source line uses the symbol with the highest number in the
    // table, not the last row. The test works out which of rows 0 and 4 that is.
    EXPECT_EQ(list.ViewSourceLine({0, 4}), "SOURCE " + list.QualifiedName(list.Rows()[0].symbol >
                                                                                list.Rows()[4].symbol ? 0 : 4));

    // Only the current function's locals when show-all is off.
    DModel::SourceManager().SetCurrentFile(0);
    // With f current, other drops out because it is a local of g. The globals, f's own loc and the
    // file's stat stay.
    DModel::SourceManager().SetCurrentFunction(DModel::SourceManager().FindFunction("f", 0));
    list.SetShowAll(false);
    list.Fill(0);
    names.clear();
    for (const auto& row : list.Rows())
        names.push_back(row.texts[DSymbolListModel::Name]);
    EXPECT_EQ(names, (std::vector<std::string>{"arr", "g", "loc", "stat"}));
    EXPECT_EQ(list.CountText(), "4 symbols");

    // Three rows deleted at once: the right three go, whatever their table order.
    list.SetShowAll(true);
    list.Fill(0);
    // Rows 0, 2 and 4 are arr, loc and stat. DeleteRows() has to bring the rows up to date itself,
    // as they are read again without a call to Fill().
    EXPECT_EQ(list.DeleteRows({0, 2, 4}), 0);
    names.clear();
    for (const auto& row : list.Rows())
        names.push_back(row.texts[DSymbolListModel::Name]);
    EXPECT_EQ(names, (std::vector<std::string>{"g", "other"}));

    // Watch adds the selected symbols by their plain names.
    EXPECT_EQ(list.WatchRows({1, 0}), 0);
    EXPECT_EQ(Tree().Lines().size(), 2u);
    EXPECT_EQ(Tree().EntryText(Tree().FirstChild(nullptr)).substr(0, 4), "g = ");
}

}  // namespace

namespace {

TEST_F(WatchDialogsTest, SymbolListLayoutComesFromTheProfileAndGoesBackAtExit)
{
    // The numbers are five column widths, the sort column, the direction and the show-all flag.
    profile.WriteString("Symbol List", "columns", " 10 11 12 13 14 3 -1 0");
    DSymbolListModel list(*frame, false);
    EXPECT_EQ(list.ColumnChars(4), 14);
    EXPECT_EQ(list.SortColumn(), 3);
    EXPECT_EQ(list.SortDirection(), -1);
    EXPECT_FALSE(list.ShowAll());
    list.SetShowAll(true);
    // Moving from column 3 to column 1 starts with an ascending sort instead of keeping the -1.
    // The stored text therefore ends in 1 1 1: column, direction and show-all.
    list.SortBy(1);
    // The list still exists here, so its changes must reach the dialog memory at once and not only
    // when the list is destroyed.
    frame->DialogMemory().StoreAtExit();
    std::string stored;
    ASSERT_TRUE(profile.ReadString("Symbol List", "columns", stored));
    EXPECT_EQ(stored, " 10 11 12 13 14 1 1 1");
}

}  // namespace
