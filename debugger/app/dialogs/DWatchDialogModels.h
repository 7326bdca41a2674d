#pragma once
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/core/TypedValue.h"

class DDialogContext;
class DWatchItem;
class DWatchView;
class DListLayout;
class GrStringHistory;

// The models of the watch and symbol dialogs: Add Watch, Define Symbol, Modify Watched Value, and
// the symbol list behind Symbols and Select Symbol. Their expression fields share one history and
// one parse rule (the expression combo).

// The expression reader on a field's text; with `absolute` register-relative values become plain
// addresses and register variables are refused. 0 or the reader's code.
int ParseExpressionText(const std::string& text, bool absolute, TypedValue& value);
// The type name the datatype field shows for an expression: its type's, or type 0's when the
// text does not parse.
std::string ExpressionTypeName(const std::string& text, bool absolute);
// The names the datatype field offers: every top-level type, structures included.
std::vector<std::string> DataTypeNames();

// The dialogs as the menus and the expression fields open them. Add Watch and Define Symbol run
// their command once the dialog closed with OK: its result, or 0 when cancelled.
int OpenAddWatchDialog(DDialogContext& context);
int OpenDefineSymbolDialog(DDialogContext& context);
// Select Symbol: true with the chosen symbol's qualified name when the user picked one.
bool PickSymbol(DDialogContext& context, std::string& qualifiedName);

// "Add Watch": an expression and the type to watch it as.
class DDefineWatchDialogModel : public DialogModel {
public:
    explicit DDefineWatchDialogModel(DDialogContext& context);

    std::string expressionText;
    std::string dataTypeText;

    // OK is enabled only while the interface works.
    bool IsOkEnabled() const;
    // Saving: the expression must parse (not absolute: locals stay frame-relative); it then goes
    // to the front of the history. 0 or the code whose text the window shows.
    int Validate();
    // "WATCH expression", with " %type" when a type other than "(anonymous)" is given.
    std::string CommandLine() const;
    // OK in the window: Validate, then the command through the frame. 0 or the first code.
    int Accept();
    const std::string& ErrorText() const { return m_errorText; }

private:
    DDialogContext& m_context;
    std::string m_errorText;
};

// "Define Symbol": a name, a value expression, its type and which table it goes into.
class DDefineSymbolDialogModel : public DialogModel {
public:
    enum Kind { Global = 0, Base = 1, FunctionScope = 2, FileScope = 3 };
    // The field an error belongs to, for the focus.
    enum class Field { None, Value, Name };

    explicit DDefineSymbolDialogModel(DDialogContext& context);

    std::string nameText;
    std::string valueText;
    std::string dataTypeText;
    int kind = Global;
    // The scope the symbol is defined in, as the dialog shows it.
    const std::string& ScopeText() const { return m_scopeText; }

    // The value must parse (absolute), the name must not be empty. 0 or the code.
    int Validate();
    Field ErrorField() const { return m_errorField; }
    const std::string& ErrorText() const { return m_errorText; }
    // DEFINE, DEFBASE or DEFSCOPED (with "file#" for file scope when a file is current), then
    // "name value" and " %type" when a type is given.
    std::string CommandLine() const;
    int Accept();

private:
    DDialogContext& m_context;
    std::string m_scopeText;
    Field m_errorField = Field::None;
    std::string m_errorText;
};

// "Modify Watched Value": the selected watch's full expression and location, its type, and the
// new value written by Write.
class DModifyWatchDialogModel : public DialogModel {
public:
    DModifyWatchDialogModel(DWatchView& pane, DWatchItem& item);

    // "s.x  (0:0030)" or "r  (&R7)".
    const std::string& Title() const { return m_title; }
    const std::string& TypeText() const { return m_typeText; }
    bool CanModify() const { return m_canModify; }
    std::string valueText;

    // Writes the value; on success the item is refreshed in the tree. 0 or the code whose text
    // ErrorText() holds (the window keeps the dialog open with the value selected).
    int Write();
    const std::string& ErrorText() const { return m_errorText; }

private:
    DWatchView& m_pane;
    DWatchItem& m_item;
    std::string m_title;
    std::string m_typeText;
    bool m_canModify;
    std::string m_errorText;
};

// The symbol table as a sortable list: Symbols (with Watch, View Source, Delete, Add) and, in its
// picking form, Select Symbol.
class DSymbolListModel : public DialogModel {
public:
    enum Column { Value = 0, Name, Function, File, DataType, kColumnCount };
    struct Row {
        int symbol = 0;
        MappedAddress address;
        std::string texts[kColumnCount];
    };

    // Symbols (picking false) or Select Symbol (picking true).
    DSymbolListModel(DDialogContext& context, bool picking);

    bool IsPicking() const { return Id() == DialogId::SelectSymbol; }
    // Shared by both list dialogs for the run (the dialogs' memory: profile section "Symbol List",
    // packed value "columns": five widths, sort column, direction and show-all).
    bool ShowAll() const;
    void SetShowAll(bool on);
    int SortColumn() const;
    int SortDirection() const;
    // Column widths in characters of the five columns.
    int ColumnChars(int column) const;
    void SetColumnChars(int column, int chars);
    // A header click: the same column reverses, another sorts ascending.
    void SortBy(int column);
    // The rows again from the symbol table (all of them with show-all, else those in scope),
    // sorted; the row to select is returned, limited to the last row (0 for none).
    int Fill(int rowToSelect);
    const std::vector<Row>& Rows() const { return m_rows; }
    std::string ScopeText() const;
    // "%i symbols".
    std::string CountText() const;
    static std::string ColumnTitle(int column);

    // Whether Watch and View Source act: the interface works (and for Watch a pane exists).
    bool CanWatch() const;
    bool CanViewSource(const std::vector<int>& selectedRows) const;
    // Watch: each selected row, top to bottom, as a watch of its plain name. 0 or the first code.
    int WatchRows(const std::vector<int>& selectedRows);
    // View Source: "SOURCE qualified-name" of the selected symbol with the highest index; "" when
    // it cannot act.
    std::string ViewSourceLine(const std::vector<int>& selectedRows) const;
    // Delete: the symbols, highest index first; the list is filled again with the first selected
    // row selected, which is returned.
    int DeleteRows(const std::vector<int>& selectedRows);
    // The qualified name of a row ("#name", "file#name", "file#function#name"); "" for none.
    std::string QualifiedName(int row) const;

    // Select Symbol's result.
    std::string result;

private:
    DListLayout& Layout() const;

    DDialogContext& m_context;
    std::vector<Row> m_rows;
};
