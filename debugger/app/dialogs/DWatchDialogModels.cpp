/*
 * Turns the fields of the watch and symbol dialogs into command lines, and the symbol table into
 * sorted rows. The two expression dialogs start from the shared history, check their text with
 * ParseExpressionText and put it back only when it parses; their commands then run through the
 * context's UserCommand. The modify dialog writes straight to its watch item. The symbol list
 * keeps table indexes in its rows, so Fill has to run again after the table changes.
 */
#include "debugger/app/dialogs/DWatchDialogModels.h"

#include <algorithm>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStringHistory.h"
#include "grlib/GrStrings.h"

namespace {

// The order matters: TargetComm() is asked for only once an interface is known to exist.
bool CommOK()
{
    return DModel::HasCommInterface() && DModel::TargetComm().CommOK();
}

std::string MessageOf(int code)
{
    return GrErrorMessage(code, "");
}

}  // namespace

int ParseExpressionText(const std::string& text, bool absolute, TypedValue& value)
{
    DParser parser(text.c_str());
    parser.EatWhite();
    // Reset first, so that nothing from an earlier expression is left in the caller's value.
    value = TypedValue();
    return parser.GetTypedValue(&value, absolute);
}

std::string ExpressionTypeName(const std::string& text, bool absolute)
{
    if (!DModel::GoodModel())
        return {};
    TypedValue value;
    // A failed parse selects type 0 whatever the reader left in the value.
    const int type = ParseExpressionText(text, absolute, value) == 0 ? value.typeIndex : 0;
    return DModel::TypeTable().TypeName(type);
}

std::vector<std::string> DataTypeNames()
{
    if (!DModel::GoodModel())
        return {};
    return DModel::TypeTable().TopLevelNames(false);
}

int OpenAddWatchDialog(DDialogContext& context)
{
    DDefineWatchDialogModel model(context);
    // The interface is tested again after the dialog closes, so one that stopped working meanwhile
    // gives 0 and no command.
    if (!context.Ui().RunDialog(model) || !model.IsOkEnabled())
        return 0;
    return context.UserCommand(model.CommandLine().c_str(), true);
}

int OpenDefineSymbolDialog(DDialogContext& context)
{
    DDefineSymbolDialogModel model(context);
    if (!context.Ui().RunDialog(model))
        return 0;
    return context.UserCommand(model.CommandLine().c_str(), true);
}

bool PickSymbol(DDialogContext& context, std::string& qualifiedName)
{
    DSymbolListModel model(context, true);
    // On cancel or an empty result the caller's qualifiedName keeps its old text.
    if (!context.Ui().RunDialog(model) || model.result.empty())
        return false;
    qualifiedName = model.result;
    return true;
}

// --- Add Watch ---

DDefineWatchDialogModel::DDefineWatchDialogModel(DDialogContext& context) : DialogModel(DialogId::AddWatch), m_context(context)
{
    // Fetches the text from the history; the type on the next line is derived from it, so the
    // order is fixed.
    m_context.DialogMemory().Expressions().Exchange(false, expressionText);
    dataTypeText = ExpressionTypeName(expressionText, false);
}

bool DDefineWatchDialogModel::IsOkEnabled() const
{
    return CommOK();
}

int DDefineWatchDialogModel::Validate()
{
    m_errorText.clear();
    TypedValue value;
    if (int rc = ParseExpressionText(expressionText, false, value); rc != 0) {
        m_errorText = MessageOf(rc);
        return rc;
    }
    // Reached only by an expression that parsed, which keeps rejected text out of the shared
    // history.
    m_context.DialogMemory().Expressions().Exchange(true, expressionText);
    return 0;
}

std::string DDefineWatchDialogModel::CommandLine() const
{
    std::string line = GrLoadString(StrId::Watch) + " " + expressionText;
    // The placeholder name for a type without one is left out, as is an empty field. With "s.x"
    // and "int" the line is WATCH s.x %int; with an empty type it is WATCH s.x.
    if (!dataTypeText.empty() && dataTypeText != GrLoadString(StrId::Anonymous))
        line += " %" + dataTypeText;
    return line;
}

int DDefineWatchDialogModel::Accept()
{
    if (int rc = Validate(); rc != 0)
        return rc;
    // By now the text has parsed and entered the history; without a working interface no command
    // is sent and the result is 0.
    if (!CommOK())
        return 0;
    return m_context.UserCommand(CommandLine().c_str(), true);
}

// --- Define Symbol ---

DDefineSymbolDialogModel::DDefineSymbolDialogModel(DDialogContext& context)
    : DialogModel(DialogId::DefineSymbol), m_context(context)
{
    if (DModel::GoodModel())
        m_scopeText = DModel::SourceManager().ScopeText();
    m_context.DialogMemory().Expressions().Exchange(false, valueText);
    // Absolute, unlike in Add Watch, and the same mode as Validate uses, so the type shown belongs
    // to the value that will be checked.
    dataTypeText = ExpressionTypeName(valueText, true);
}

int DDefineSymbolDialogModel::Validate()
{
    m_errorField = Field::None;
    m_errorText.clear();
    TypedValue value;
    // The value is checked before the name, so when both are wrong the error and the focus go to
    // the value. A good value enters the history even if the name then turns out to be missing.
    if (int rc = ParseExpressionText(valueText, true, value); rc != 0) {
        m_errorField = Field::Value;
        m_errorText = MessageOf(rc);
        return rc;
    }
    m_context.DialogMemory().Expressions().Exchange(true, valueText);
    if (nameText.empty()) {
        m_errorField = Field::Name;
        m_errorText = MessageOf(GrError::SymbolNameMissing);
        return GrError::SymbolNameMissing;
    }
    return 0;
}

std::string DDefineSymbolDialogModel::CommandLine() const
{
    std::string name = nameText;
    // Serves Global, and any kind the switch does not list.
    int command = StrId::Define;
    switch (kind) {
    case Base: command = StrId::DefBase; break;
    case FunctionScope: command = StrId::DefScoped; break;
    case FileScope: {
        command = StrId::DefScoped;
        // Without a good model the source manager is not asked, and -1 stands for no current file.
        // With current file "main" the name "count" becomes "main#count"; with none it stays
        // "count".
        const int file = DModel::GoodModel() ? DModel::SourceManager().CurrentFile() : -1;
        if (file >= 0)
            name = DModel::SourceManager().FileBaseName(file) + "#" + nameText;
        break;
    }
    default: break;
    }
    std::string line = GrLoadString(command) + " " + name + " " + valueText;
    if (!dataTypeText.empty())
        line += " %" + dataTypeText;
    return line;
}

int DDefineSymbolDialogModel::Accept()
{
    if (int rc = Validate(); rc != 0)
        return rc;
    return m_context.UserCommand(CommandLine().c_str(), true);
}

// --- Modify Watched Value ---

DModifyWatchDialogModel::DModifyWatchDialogModel(DWatchView& pane, DWatchItem& item)
    : DialogModel(DialogId::ModifyWatch), m_pane(pane), m_item(item), m_canModify(item.CanModify())
{
    // Makes the item the selected one in the pane's tree while its value is being edited.
    item.Select(pane.Tree());
    const TypedValue& value = item.Value();
    std::string location;
    // A register variable has no memory address to show, so its location is the register name
    // behind "&".
    if (value.isRegisterVariable)
        location = std::string("&") + DModel::Registers().GetRegName(value.registerIndex);
    else
        location = item.EffectiveAddress().String(false);
    m_title = pane.FullExpression(item.Entry()) + "  (" + location + ")";
    m_typeText = DModel::TypeTable().TypeName(item.TypeIndex());
    // Left empty for an item that cannot be modified.
    if (m_canModify)
        valueText = item.ValueText();
}

int DModifyWatchDialogModel::Write()
{
    m_errorText.clear();
    if (int rc = m_item.ModifyValue(valueText.c_str()); rc != 0) {
        m_errorText = MessageOf(rc);
        return rc;
    }
    // Only after a successful write; a failed one leaves the tree as it was.
    m_pane.RefreshItem(m_item);
    return 0;
}

// --- Symbols and Select Symbol ---

DSymbolListModel::DSymbolListModel(DDialogContext& context, bool picking)
    : DialogModel(picking ? DialogId::SelectSymbol : DialogId::Symbols), m_context(context)
{
}

// The reference leads into the dialogs' shared memory, so a change made through it is seen by both
// list dialogs, even though this method is const.
DListLayout& DSymbolListModel::Layout() const
{
    // Read from the profile when a list first shows, not when a command without a window asks
    // for one.
    DListLayout& layout = m_context.DialogMemory().SymbolList();
    layout.Load();
    // Stored settings may hold anything, and the column later indexes Row::texts. A stored column
    // 7 becomes 0, and any direction other than -1 becomes 1.
    if (layout.sortColumn < 0 || layout.sortColumn >= kColumnCount)
        layout.sortColumn = 0;
    if (layout.sortDirection != -1)
        layout.sortDirection = 1;
    return layout;
}

int DSymbolListModel::ColumnChars(int column) const
{
    // A column out of range gets a width of 16 instead of reading past the array.
    return column >= 0 && column < kColumnCount ? Layout().columnChars[static_cast<size_t>(column)] : 16;
}

void DSymbolListModel::SetColumnChars(int column, int chars)
{
    if (column >= 0 && column < kColumnCount && chars > 0)
        Layout().columnChars[static_cast<size_t>(column)] = chars;
}

bool DSymbolListModel::ShowAll() const { return Layout().showAll; }
void DSymbolListModel::SetShowAll(bool on) { Layout().showAll = on; }
int DSymbolListModel::SortColumn() const { return Layout().sortColumn; }
int DSymbolListModel::SortDirection() const { return Layout().sortDirection; }

// Changes only the stored order; the rows keep their places until Fill runs. From column 0
// ascending, SortBy(0) gives direction -1, and SortBy(2) then gives column 2 with direction 1.
void DSymbolListModel::SortBy(int column)
{
    if (column < 0 || column >= kColumnCount)
        return;
    DListLayout& settings = Layout();
    if (column == settings.sortColumn) {
        settings.sortDirection = -settings.sortDirection;
    } else {
        settings.sortColumn = column;
        settings.sortDirection = 1;
    }
}

std::string DSymbolListModel::ColumnTitle(int column)
{
    // Relies on the title strings having consecutive ids in the order of the Column values.
    return GrLoadString(StrId::ColumnValue + column);
}

int DSymbolListModel::Fill(int rowToSelect)
{
    m_rows.clear();
    if (!DModel::GoodModel())
        return 0;
    const DSymbolTable& symbols = DModel::SymbolTable();
    const DSourceManager& sources = DModel::SourceManager();
    const DTypeTable& types = DModel::TypeTable();
    const DTargetRegs& registers = DModel::Registers();
    for (int i = 0; i < symbols.Count(); ++i) {
        const SymbolRecord* symbol = symbols.Symbol(i);
        // The table may give null for an index; such an entry has no row even with show-all.
        if (!symbol || (!ShowAll() && !sources.IsInScope(symbol->value)))
            continue;
        Row row;
        // The table index, not the row number: sorting moves rows, and the later actions find
        // their symbol through this.
        row.symbol = i;
        row.address = symbol->value.value;
        const TypedValue& value = symbol->value;
        // Three forms of text: "&R7" for a variable held in a register, register name, "+" and
        // offset for a register-relative value, and the plain address otherwise.
        if (value.isRegisterVariable)
            row.texts[Value] = std::string("&") + registers.GetRegName(value.registerIndex);
        else if (value.HasRegister())
            row.texts[Value] = std::string(registers.GetRegName(value.registerIndex)) + "+" + value.value.String(false);
        else
            row.texts[Value] = value.value.String(false);
        row.texts[Name] = symbol->name;
        row.texts[Function] = symbols.ScopeFunctionText(*symbol);
        row.texts[File] = symbols.ScopeFileText(*symbol);
        row.texts[DataType] = types.TypeName(value.typeIndex);
        m_rows.push_back(std::move(row));
    }
    const int column = SortColumn();
    const int direction = SortDirection();
    // Stable, so that symbols with equal keys stay in table order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, direction](const Row& a, const Row& b) {
        // The Value column is ordered by address, since its text also carries register names; the
        // other columns compare their text.
        const int order = column == Value ? a.address.Compare(b.address) : a.texts[column].compare(b.texts[column]);
        // Cut down to -1, 0 or 1 before the multiplication, as compare may return a number of any
        // size. An order of 5 with direction -1 gives -1, so a comes first; equal keys give 0,
        // hence false, as the sort requires.
        return (order < 0 ? -1 : order > 0 ? 1 : 0) * direction < 0;
    });
    // The clamp below needs an upper bound of at least 0, which an empty list would not give. With
    // five rows, a request for row 7 returns 4 and one for -3 returns 0.
    if (m_rows.empty())
        return 0;
    return std::clamp(rowToSelect, 0, static_cast<int>(m_rows.size()) - 1);
}

std::string DSymbolListModel::ScopeText() const
{
    return DModel::GoodModel() ? DModel::SourceManager().ScopeText() : std::string();
}

std::string DSymbolListModel::CountText() const
{
    return std::to_string(m_rows.size()) + " symbols";
}

bool DSymbolListModel::CanWatch() const
{
    return CommOK();
}

// Needs exactly one valid row, whose symbol still exists and is not scoped to a function.
bool DSymbolListModel::CanViewSource(const std::vector<int>& selectedRows) const
{
    if (selectedRows.size() != 1)
        return false;
    const int row = selectedRows.front();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    const SymbolRecord* symbol = DModel::SymbolTable().Symbol(m_rows[static_cast<size_t>(row)].symbol);
    return symbol && symbol->value.scopeKind != TypedValue::kFunction;
}

int DSymbolListModel::WatchRows(const std::vector<int>& selectedRows)
{
    if (!CanWatch())
        return 0;
    std::vector<int> rows = selectedRows;
    // The selection may come in any order; sorting a copy adds the watches in list order.
    std::sort(rows.begin(), rows.end());
    DWatchView& pane = m_context.Watches();
    for (const int row : rows) {
        if (row < 0 || row >= static_cast<int>(m_rows.size()))
            continue;
        const SymbolRecord* symbol = DModel::SymbolTable().Symbol(m_rows[static_cast<size_t>(row)].symbol);
        if (!symbol)
            continue;
        // The first failure ends the loop, and the watches added before it stay.
        if (int rc = pane.AddWatch(symbol->name, symbol->value); rc != 0)
            return rc;
    }
    return 0;
}

std::string DSymbolListModel::ViewSourceLine(const std::vector<int>& selectedRows) const
{
    if (!CommOK())
        return {};
    int best = -1;
    for (const int row : selectedRows) {
        // Compares table indexes, not row numbers: if row 0 holds symbol 40 and row 1 holds symbol
        // 12, row 0 wins. Rows out of range are passed over.
        if (row >= 0 && row < static_cast<int>(m_rows.size()) && (best < 0 || m_rows[static_cast<size_t>(row)].symbol >
                                                                                  m_rows[static_cast<size_t>(best)].symbol))
            best = row;
    }
    if (best < 0)
        return {};
    return GrLoadString(StrId::Source) + " " + QualifiedName(best);
}

int DSymbolListModel::DeleteRows(const std::vector<int>& selectedRows)
{
    // All table indexes are collected before the first deletion, while the rows still match the
    // table.
    std::vector<int> symbols;
    for (const int row : selectedRows) {
        if (row >= 0 && row < static_cast<int>(m_rows.size()))
            symbols.push_back(m_rows[static_cast<size_t>(row)].symbol);
    }
    // Highest index first, so that the indexes still to delete stay valid.
    std::sort(symbols.rbegin(), symbols.rend());
    for (const int symbol : symbols)
        DModel::SymbolTable().Delete(symbol);
    // May lie beyond the shortened list; Fill limits it. Deleting rows 2 and 3 of four asks for
    // row 2 and gets row 1.
    const int first = selectedRows.empty() ? 0 : *std::min_element(selectedRows.begin(), selectedRows.end());
    return Fill(first);
}

std::string DSymbolListModel::QualifiedName(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return {};
    const SymbolRecord* symbol = DModel::SymbolTable().Symbol(m_rows[static_cast<size_t>(row)].symbol);
    if (!symbol)
        return {};
    std::string name = DModel::SymbolTable().QualifiedName(*symbol);
    // Global and base symbols are named without their "#".
    if (!name.empty() && name.front() == '#')
        name.erase(0, 1);
    return name;
}
