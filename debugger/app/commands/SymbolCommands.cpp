// Symbols: DEFINE, DEFBASE, DEFSCOPED, VALUE, SYMBOL, CLEARSYMBOLS, CASE, AUTOGENERATE.
// They work on the current symbol table (without one: -136). Given no argument, the definition
// commands and SYMBOL open the Symbols dialog.
#include "debugger/app/commands/SymbolCommands.h"
#include "debugger/core/FrameUi.h"

#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"

namespace {

// DEFINE and its kin without arguments: the Symbols list.
void RunSymbolsDialog(DCommandContext& frame)
{
    DSymbolListModel symbols(frame, false);
    frame.Ui().RunDialog(symbols);
}

// Also moves the parser past blanks, which the PeekChar tests for '%' in DefineSymbol rely on:
// they must see the next real character.
bool NoMoreArguments(DParser& parser)
{
    parser.EatWhite();
    return parser.IsEmpty();
}

// The rest of the line as typed, without its line end, for the answer texts.
std::string ExpressionText(DParser& parser)
{
    parser.EatWhite();
    // String() leaves the parser where it is, so the caller can still parse the same expression;
    // it must take this text first, while the parser stands at the start.
    std::string text = parser.String();
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

void ShowLine(DCommandContext& frame, const std::string& text)
{
    GrTextLines& data = frame.DataText();
    // The line break comes first, so an answer does not run on from the text before it.
    data.NewLine(-1);
    data.Append(text);
    frame.UpdateViews(ViewNotice::Text(data, true));
}

// Global leaves the default scope of a TypedValue, Base marks a base symbol, and Current is
// resolved to a function or file when the command runs.
enum class DefinitionScope { Global, Base, Current };

// Handles "[-]name [value] [%type]" for the three definition commands. The table is asked to
// define only after value and type have both parsed, so an error in either defines nothing.
int DefineSymbol(DCommandContext& frame, DefinitionScope scope)
{
    DSymbolTable* symbols = CurrentSymbolTable();
    if (symbols == nullptr)
        return GrError::NotSupported;
    DParser& parser = frame.CommandParser();
    if (NoMoreArguments(parser)) {
        RunSymbolsDialog(frame);
        return 0;
    }

    const bool isDelete = parser.GetChar('-');
    // Taken after the '-', so that a rejected name puts the parser back at the name itself and not
    // behind it.
    const char* nameStart = parser.String();
    const std::string name = parser.GetToken();
    if (int rc = symbols->ValidateName(name); rc < 0) {
        parser.Set(nameStart);
        return rc;
    }
    parser.EatWhite();

    TypedValue request;
    if (scope == DefinitionScope::Base) {
        request.scopeKind = TypedValue::kBase;
    } else if (scope == DefinitionScope::Current) {
        // The innermost scope wins: a current function is used even when a file is current too.
        // With neither, the request keeps the default scope, as for DEFINE.
        const DSourceScopes& scopes = symbols->Scopes();
        if (scopes.CurrentFunction() >= 0) {
            request.scopeKind = TypedValue::kFunction;
            request.scopeIndex = scopes.CurrentFunction();
        } else if (scopes.CurrentFile() >= 0) {
            request.scopeKind = TypedValue::kFile;
            request.scopeIndex = scopes.CurrentFile();
        }
    }

    if (isDelete) {
        TypedValue found = request;
        const int index = symbols->Find(name, found);
        // Here a failed lookup is the command's result, unlike deleting an unknown register with
        // DEFREG, which succeeds.
        if (index < 0)
            return index;
        symbols->Delete(index);
        return 0;
    }

    TypedValue value;
    bool hasValue = false;
    // A '%' straight after the name means a type without a value: "x %T" sets only hasType, "x
    // 100" only hasValue, and "x" alone neither.
    if (!NoMoreArguments(parser) && parser.PeekChar() != '%') {
        // Not address-only: SP+2, {SP} and &R3 stay register based.
        if (int rc = parser.GetTypedValue(&value, false); rc < 0)
            return rc;
        hasValue = true;
    }
    // The scope is written after parsing, so it replaces whatever scope GetTypedValue left in
    // value.
    value.scopeKind = request.scopeKind;
    value.scopeIndex = request.scopeIndex;
    // A base symbol is never tied to a register: for an expression such as SP+2 the register marks
    // are dropped and the parsed address stays.
    if (scope == DefinitionScope::Base) {
        value.registerIndex = TypedValue::kNoRegister;
        value.isRegisterVariable = false;
    }
    bool hasType = false;
    if (!NoMoreArguments(parser) && parser.PeekChar() == '%') {
        if (int rc = symbols->Types().ParseType(parser, &value.typeIndex); rc < 0)
            return rc;
        hasType = true;
    }
    // The two flags tell Define which parts of value were given and which are only defaults.
    return symbols->Define(name, hasType, hasValue, value);
}

}  // namespace

int CmdDefine(DCommandContext& frame)
{
    return DefineSymbol(frame, DefinitionScope::Global);
}

int CmdDefBase(DCommandContext& frame)
{
    return DefineSymbol(frame, DefinitionScope::Base);
}

int CmdDefScoped(DCommandContext& frame)
{
    return DefineSymbol(frame, DefinitionScope::Current);
}

int CmdValue(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    // Kept for the answer before GetMappedAddress moves the parser.
    const std::string expression = ExpressionText(parser);
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    const uint32_t number = address.Address();
    // A string that cannot be found gives an empty pattern instead of an access to an empty
    // optional.
    const auto pattern = [](int id) { return GrFindString(id).value_or(std::string_view()); };
    std::string text = GrFormat(pattern(2027), {expression, address.String(false), static_cast<unsigned long>(number)});
    // At most one extra reading is added: 0xFFFFFFFE also shows as -2 in 32 bits, 0xFFFE as -2 in
    // 16 bits, and 0x41 as the character A. 0x1234 and 0x10000 get none.
    if (number & 0x80000000u)
        text += GrFormat(pattern(2028), {static_cast<long>(static_cast<int32_t>(number))});
    else if (number >= 0x8000 && number <= 0xFFFF)
        text += GrFormat(pattern(2029), {static_cast<int>(static_cast<int16_t>(number))});
    else if (number <= 255 && GrIsPrintable(static_cast<unsigned char>(number)))
        text += GrFormat(pattern(2030), {static_cast<char>(number)});
    ShowLine(frame, text);
    return 0;
}

int CmdSymbol(DCommandContext& frame)
{
    DSymbolTable* symbols = CurrentSymbolTable();
    if (symbols == nullptr)
        return GrError::NotSupported;
    DParser& parser = frame.CommandParser();
    if (NoMoreArguments(parser)) {
        RunSymbolsDialog(frame);
        return 0;
    }
    const std::string expression = ExpressionText(parser);
    TypedValue value;
    if (int rc = parser.GetTypedValue(&value, false); rc < 0)
        return rc;
    int index = 0;
    std::string text;
    // An exact match is preferred; only without one is the best symbol for display looked up, and
    // failing both the answer is a fixed text.
    if (symbols->FindPosition(value, DSymbolTable::kExactFileOrGlobal, &index)) {
        text = GrFormat(GrLoadString(2026), {expression, symbols->Symbol(index)->name});
    } else if (symbols->FindPosition(value, DSymbolTable::kBestForDisplay, &index)) {
        const SymbolRecord& symbol = *symbols->Symbol(index);
        text = GrFormat(GrLoadString(2026), {expression, symbol.name});
        // Only a base symbol shows its distance: the address 0x1010 against a base at 0x1000
        // differs by 0x10, which follows the name after " + ".
        if (symbol.value.scopeKind == TypedValue::kBase)
            text += " + " + FormatHexNumber(value.value.MaskedDifference(static_cast<int>(symbol.value.value.Address())));
    } else {
        text = GrLoadString(2025);
    }
    ShowLine(frame, text);
    return 0;
}

int CmdClearSymbols(DCommandContext& frame)
{
    DSymbolTable* symbols = CurrentSymbolTable();
    if (symbols == nullptr)
        return GrError::NotSupported;
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    // An upper-case Y as the next character skips the question, because the || then never calls
    // AskYesNo. Declining is no error: the command still answers 0.
    if (parser.PeekChar() == 'Y' || frame.Ui().AskYesNo(GrLoadString(2023)))
        symbols->Clear(false);
    return 0;
}

int CmdCase(DCommandContext& frame)
{
    DSymbolTable* symbols = CurrentSymbolTable();
    if (symbols == nullptr)
        return GrError::NotSupported;
    unsigned style = 0;
    if (int rc = frame.CommandParser().GetUINT(&style, 10); rc < 0)
        return rc;
    // Styles 0, 1 and 2 are accepted; 3 and above leave the current style unchanged.
    if (style > 2)
        return GrError::ValueTooLarge;
    symbols->SetSymbolStyle(static_cast<int>(style));
    return 0;
}

int CmdAutoGenerate(DCommandContext& frame)
{
    DSymbolTable* symbols = CurrentSymbolTable();
    if (symbols == nullptr)
        return GrError::NotSupported;
    bool on = false;
    // An argument that cannot be read returns here, so the initial false never reaches the table
    // as a setting.
    if (int rc = frame.CommandParser().GetBoolean(&on); rc < 0)
        return rc;
    symbols->SetAutoGenerate(on);
    return 0;
}
