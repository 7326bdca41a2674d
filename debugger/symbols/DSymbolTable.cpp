/*
 * Keeps the symbols in one vector sorted by normalised address and then page, and searches it both
 * ways: from a name through scope rules, and from an address to the symbol that describes it best.
 * A new symbol goes before older ones of the same address, and recording reverses such runs to
 * play back alike. Find writes the scope it settled on into its request, and Define uses that to
 * place a symbol. An index is a position, so defining or deleting can shift it. File and function
 * numbers get their meaning from the source scopes.
 */
#include "debugger/symbols/DSymbolTable.h"

#include <algorithm>

#include "debugger/core/CommandContext.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/DRegisterValues.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

// Stands in while no source scopes are set, so m_scopes is never null and the lookups below use it
// without a check.
const DSourceScopes s_noScopes;
DSymbolTable* s_currentSymbolTable = nullptr;

// Yields one part more than there are hashes, empty parts included: "a#b" gives a and b, "a#"
// gives a and an empty part, and an empty name gives one empty part.
std::vector<std::string> SplitAtHash(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t hash = name.find('#', start);
        parts.push_back(name.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos)
            return parts;
        start = hash + 1;
    }
}

// The order of the table: address first, then page, both as the search normalises them.
struct AddressKey {
    uint32_t address;
    uint32_t page;
};

// Works on a copy, so a record keeps its address as it was given while addresses that normalise
// alike share one key.
AddressKey KeyOf(const MappedAddress& at)
{
    MappedAddress normal = at;
    normal.Normalize();
    return {normal.Address(), normal.Page()};
}

int CompareKeys(const AddressKey& a, const AddressKey& b)
{
    if (a.address != b.address)
        return a.address < b.address ? -1 : 1;
    if (a.page != b.page)
        return a.page < b.page ? -1 : 1;
    return 0;
}

bool IsGlobalKind(int8_t kind)
{
    return kind == TypedValue::kGlobal || kind == TypedValue::kBase;
}

}  // namespace

DSymbolTable* CurrentSymbolTable()
{
    return s_currentSymbolTable;
}

void SetCurrentSymbolTable(DSymbolTable* table)
{
    s_currentSymbolTable = table;
}

DSymbolTable::DSymbolTable(DDataInfo& dataInfo, DTypeTable& types)
    : m_dataInfo(dataInfo), m_types(types), m_scopes(&s_noScopes)
{
    int style = 0;
    GrRegistryManager("Settings", false).Integer("Symbol Style", style);
    // Keeps the stored number within 0 to 2: 5 becomes 2 and -1 becomes 0.
    m_style = style < 0 ? 0 : style > 2 ? 2 : style;
    m_types.SetSymbolStyle(m_style);
}

DSymbolTable::~DSymbolTable()
{
    int style = m_style;
    GrRegistryManager("Settings", true).Integer("Symbol Style", style);
}

void DSymbolTable::SetSourceScopes(const DSourceScopes* scopes)
{
    m_scopes = scopes ? scopes : &s_noScopes;
}

void DSymbolTable::SetSymbolStyle(int style)
{
    m_style = style;
    m_types.SetSymbolStyle(style);
    if (style == 2)
        m_dataInfo.SetLeadingDigitRequired(true);
}

int DSymbolTable::ValidateName(const std::string& name, int style)
{
    if (name.empty())
        return GrError::SymbolNameMissing;
    bool hasDot = false;
    bool hasPath = false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '#') {
            // A new part: only the name part must be a plain name, a file part may hold a path.
            hasDot = false;
            hasPath = false;
        } else if (c == '.') {
            hasDot = true;
        } else if (c == ':' || c == '\\') {
            hasPath = true;
        } else if (c != '$' && c != '?' && c != '_') {
            const bool isDigit = c >= '0' && c <= '9';
            const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!isLetter && !(isDigit && i != 0))
                return GrError::IllegalSymbolName;
        }
    }
    // Both flags now speak of the last part alone: c:\src\main.c#count passes because the hash
    // reset them, while c:\src fails in every style and a.b only in style 2.
    if (hasPath || (hasDot && style == 2))
        return GrError::IllegalSymbolName;
    return 0;
}

bool DSymbolTable::NamesEqual(const std::string& a, const std::string& b) const
{
    if (m_style != 0)
        return a == b;
    return GrEqualNoCase(a, b);
}

// Turns a name with optional scope parts into a table index or a negative error. On success the
// request receives the scope of the symbol found; when only the symbol is missing, it holds the
// scope that the name's parts chose, so that Define can create it there. After a leading hash is
// removed, a name has at most three parts: symbol, file or function with symbol, or file, function
// and symbol.
int DSymbolTable::Find(const std::string& fullName, TypedValue& request) const
{
    int kind = request.scopeKind;
    int function = -1;
    int file = -1;
    if (kind == TypedValue::kAnyScope || kind > TypedValue::kFunction) {
        kind = TypedValue::kAnyScope;
        function = m_scopes->CurrentFunction();
        file = m_scopes->CurrentFile();
    } else if (kind == TypedValue::kFile) {
        file = request.scopeIndex;
    } else if (kind == TypedValue::kFunction) {
        function = request.scopeIndex;
        // The file does not widen a function search to file symbols; it only limits where a
        // two-part name looks for its function.
        file = m_scopes->FunctionFile(function);
    }

    std::string name = fullName;
    if (!name.empty() && name[0] == '#') {
        // A leading hash overrides the scope the caller asked for: "#count" finds a global or base
        // symbol even if the current function has a local count.
        name.erase(0, 1);
        kind = TypedValue::kGlobal;
        request.scopeKind = TypedValue::kGlobal;
        request.scopeIndex = -1;
        function = -1;
        file = -1;
    }

    const std::vector<std::string> parts = SplitAtHash(name);
    if (parts.size() > 3)
        return GrError::NoSuchSymbol;
    if (parts.size() == 3) {
        file = m_scopes->FindFile(parts[0]);
        if (file < 0)
            return GrError::NoSuchFile;
        function = m_scopes->FindFunction(parts[1], file);
        if (function < 0)
            return GrError::UnknownFunction;
        kind = TypedValue::kFunction;
        request.scopeKind = TypedValue::kFunction;
        request.scopeIndex = function;
        name = parts[2];
    } else if (parts.size() == 2) {
        const bool inFile = kind == TypedValue::kFile || kind == TypedValue::kFunction;
        // A two-part name is tried as function#symbol before file#symbol. In a file or function
        // scope only that file's functions qualify; otherwise FindFunction gets -1 and chooses by
        // its own rule.
        const int named = m_scopes->FindFunction(parts[0], inFile ? file : -1);
        if (named >= 0) {
            TypedValue local = request;
            local.scopeKind = TypedValue::kFunction;
            local.scopeIndex = named;
            // parts[1] holds no hash, so this goes one level deep at most, and the function kind
            // keeps it from falling back to a file or global symbol. Working on a copy leaves the
            // request untouched for the file attempt.
            const int found = Find(parts[1], local);
            if (found >= 0) {
                request = local;
                return found;
            }
        }
        file = m_scopes->FindFile(parts[0]);
        if (file < 0) {
            if (named >= 0) {
                // Not there yet: a definition goes into that function.
                request.scopeKind = TypedValue::kFunction;
                request.scopeIndex = named;
                return GrError::NoSuchSymbol;
            }
            return GrError::NoSuchFile;
        }
        function = -1;
        kind = TypedValue::kFile;
        request.scopeKind = TypedValue::kFile;
        request.scopeIndex = file;
        name = parts[1];
    }

    const bool anyScope = kind == TypedValue::kAnyScope;
    // The scan covers the table from its start, as it is sorted by address and not by name. A
    // local of the function wins at once, while file and global matches are only noted, since a
    // local may still follow.
    int globalCandidate = -1;
    int fileCandidate = -1;
    for (int i = 0; i < Count(); ++i) {
        const SymbolRecord& symbol = m_symbols[static_cast<size_t>(i)];
        if (!NamesEqual(symbol.name, name))
            continue;
        const TypedValue& v = symbol.value;
        if (IsGlobalKind(v.scopeKind)) {
            globalCandidate = i;
        } else if (v.scopeKind == TypedValue::kFile) {
            if (file >= 0 && v.scopeIndex == file)
                fileCandidate = i;
        } else if (v.scopeKind == TypedValue::kFunction && function >= 0 && v.scopeIndex == function &&
                   (anyScope || kind == TypedValue::kFunction)) {
            request.scopeKind = v.scopeKind;
            request.scopeIndex = v.scopeIndex;
            return i;
        }
    }
    int found = -1;
    // With any scope a file symbol hides a global one. A strict file or function search gets no
    // global symbol, and global and base searches accept either of those two kinds.
    if (fileCandidate >= 0 && (anyScope || kind == TypedValue::kFile))
        found = fileCandidate;
    else if (globalCandidate >= 0 && (anyScope || kind == TypedValue::kGlobal || kind == TypedValue::kBase))
        found = globalCandidate;
    if (found < 0)
        return GrError::NoSuchSymbol;
    request.scopeKind = m_symbols[static_cast<size_t>(found)].value.scopeKind;
    request.scopeIndex = m_symbols[static_cast<size_t>(found)].value.scopeIndex;
    return found;
}

bool DSymbolTable::GetSymbol(int index, SymbolRecord& out) const
{
    const SymbolRecord* symbol = Symbol(index);
    if (symbol == nullptr)
        return false;
    out = *symbol;
    return true;
}

const SymbolRecord* DSymbolTable::Symbol(int index) const
{
    // The pointer leads into the vector, so a later Define, Delete or Clear can leave it dangling;
    // GetSymbol hands out a copy instead.
    return index >= 0 && index < Count() ? &m_symbols[static_cast<size_t>(index)] : nullptr;
}

void DSymbolTable::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_symbols.erase(m_symbols.begin() + index);
    m_searchHint = 0;
}

// Creates a symbol or replaces the one that Find reaches. A type alone changes the existing record
// in place; a value removes and reinserts the symbol, since its position depends on its address. A
// value without a type keeps the old type.
int DSymbolTable::Define(const std::string& fullName, bool hasType, bool hasValue, TypedValue value)
{
    if (!hasType && !hasValue)
        return GrError::OperandMissing;
    TypedValue request = value;
    const int found = Find(fullName, request);
    // A missing symbol is fine here, as it will be created, but an unknown file or function ends
    // the definition before the counter moves.
    if (found < 0 && found != GrError::NoSuchSymbol)
        return found;
    ++m_definitions;
    // Scope parts name the scope of the symbol; a leading '#' only asks for the global lookup.
    const size_t lastHash = fullName.rfind('#');
    // "#count" has its only hash at 0 and keeps the caller's scope, while "main#count" has it at 4
    // and takes the scope that Find resolved.
    const bool hasScopeParts = lastHash != std::string::npos && lastHash != 0;
    if (hasScopeParts) {
        value.scopeKind = request.scopeKind;
        value.scopeIndex = request.scopeIndex;
    }
    if (found >= 0) {
        SymbolRecord& existing = m_symbols[static_cast<size_t>(found)];
        if (!hasType)
            value.typeIndex = existing.value.typeIndex;
        if (!hasValue) {
            existing.value.typeIndex = value.typeIndex;
            return 0;
        }
        // The reference to the old record must not be used after this, which is why its type was
        // copied first.
        Delete(found);
    }
    std::string name = lastHash == std::string::npos ? fullName : fullName.substr(lastHash + 1);
    if (m_style == 0)
        name = GrAsciiUpperCopy(name);
    int position = 0;
    FindPosition(value, kInsertPosition, &position);
    m_symbols.insert(m_symbols.begin() + position, SymbolRecord(name, value));
    return 0;
}

// Finds where an address belongs or which symbol describes it best, depending on the mode. Outside
// insertion, a symbol of exactly the same scope and register wins, then one of the value's file,
// then a global or base one. kBestForDisplay also accepts other scopes at that address and, last,
// the nearest base symbol at or below it on the same page. When nothing fits, the index is the
// first position above the address.
bool DSymbolTable::FindPosition(const TypedValue& value, int mode, int* index) const
{
    const AddressKey key = KeyOf(value.value);
    if (mode == kInsertPosition) {
        // Before the first symbol of that address: the table is sorted, so a binary search finds it.
        const auto at = std::lower_bound(m_symbols.begin(), m_symbols.end(), key,
                                         [](const SymbolRecord& s, const AddressKey& k) {
                                             return CompareKeys(KeyOf(s.value.value), k) < 0;
                                         });
        const int position = static_cast<int>(at - m_symbols.begin());
        *index = position;
        m_searchHint = position < Count() ? position : (Count() > 0 ? Count() - 1 : 0);
        return position < Count() && CompareKeys(KeyOf(at->value.value), key) == 0;
    }
    const int valueFile =
        value.scopeKind == TypedValue::kFunction ? m_scopes->FunctionFile(value.scopeIndex) : value.scopeIndex;
    const bool wantsBase = !value.HasRegister();

    // The table is sorted, so any start below the key sees every symbol of that key.
    int start = 0;
    // The hinted symbol must lie strictly below the key. If it shared the key, earlier symbols of
    // the same address would be skipped and a better scope missed.
    if (m_searchHint > 0 && m_searchHint < Count() &&
        CompareKeys(KeyOf(m_symbols[static_cast<size_t>(m_searchHint)].value.value), key) < 0)
        start = m_searchHint;

    int fileCandidate = -1;
    int globalCandidate = -1;
    int otherCandidate = -1;
    int baseCandidate = -1;
    int stop = start;
    for (; stop < Count(); ++stop) {
        const TypedValue& v = m_symbols[static_cast<size_t>(stop)].value;
        const AddressKey k = KeyOf(v.value);
        const int order = CompareKeys(k, key);
        if (order > 0)
            break;
        if (order == 0) {
            if (v.scopeKind == value.scopeKind && v.scopeIndex == value.scopeIndex &&
                v.registerIndex == value.registerIndex) {
                *index = stop;
                m_searchHint = stop;
                return true;
            }
            if (v.registerIndex == value.registerIndex) {
                if (v.scopeKind == TypedValue::kFile && v.scopeIndex == valueFile)
                    fileCandidate = stop;
                else if (IsGlobalKind(v.scopeKind))
                    globalCandidate = stop;
                else
                    otherCandidate = stop;
            }
        }
        // This also runs for symbols below the key, so the last assignment is the nearest base
        // symbol. The page is compared because symbols of different pages are mixed in a table
        // sorted by address first.
        if (wantsBase && v.scopeKind == TypedValue::kBase && !v.HasRegister() && k.page == key.page)
            baseCandidate = stop;
    }
    // The hint skipped the symbols before it: the base symbol that covers the address may be there.
    if (wantsBase && baseCandidate < 0) {
        for (int i = start - 1; i >= 0; --i) {
            const TypedValue& v = m_symbols[static_cast<size_t>(i)].value;
            if (v.scopeKind == TypedValue::kBase && !v.HasRegister() && KeyOf(v.value).page == key.page) {
                baseCandidate = i;
                break;
            }
        }
    }
    int found = fileCandidate >= 0 ? fileCandidate : globalCandidate;
    if (found < 0 && mode == kBestForDisplay)
        found = otherCandidate >= 0 ? otherCandidate : baseCandidate;
    if (found < 0) {
        *index = stop;
        return false;
    }
    *index = found;
    m_searchHint = found;
    return true;
}

// Names an address as seen from the current scope. True means that the text is exactly a symbol's
// name; a symbol plus a hex distance and a bare number both return false, though out is filled
// either way.
bool DSymbolTable::SymbolicAddress(std::string& out, const MappedAddress& address, int style) const
{
    TypedValue request;
    request.value = address;
    const int function = m_scopes->CurrentFunction();
    const int file = m_scopes->CurrentFile();
    if (function >= 0) {
        request.scopeKind = TypedValue::kFunction;
        request.scopeIndex = function;
    } else if (file >= 0) {
        request.scopeKind = TypedValue::kFile;
        request.scopeIndex = file;
    }
    int index = 0;
    if (FindPosition(request, kBestForDisplay, &index)) {
        const SymbolRecord& symbol = m_symbols[static_cast<size_t>(index)];
        const uint32_t difference = address.MaskedDifference(static_cast<int>(symbol.value.value.Address()));
        if (difference == 0) {
            out = symbol.name;
            return true;
        }
        out = symbol.name + "+" + FormatHexNumber(difference);
        return false;
    }
    if (style == 2)
        out = GrFormat("%02X", {address.Address()});
    else if (style == 1)
        out = "  " + address.String(false);
    else
        out = address.String(false);
    return false;
}

void DSymbolTable::AutoGenerate(const MappedAddress& address)
{
    if (!m_autoGenerate)
        return;
    TypedValue value;
    value.value = address;
    int index = 0;
    // A base symbol below on the same page counts as a description as well, so the addresses it
    // covers get no label.
    if (FindPosition(value, kBestForDisplay, &index))
        return;
    std::string name = "L" + FormatHexNumber(address.Address());
    // Page 3 puts P3 in front of the L, so equal addresses on different pages get different names.
    if (address.Page() != 0)
        name = GrFormat("P%X", {address.Page()}) + name;
    // Made up here, given by no one.
    const uint64_t given = m_definitions;
    Define(name, false, true, value);
    m_definitions = given;
}

// Steps through a function's symbols in address order: the caller starts with index -1 and passes
// the same variable again. At the end the index becomes Count(), so a further call also returns
// false.
bool DSymbolTable::NextLocal(int function, int& index, SymbolRecord& out) const
{
    for (int i = index + 1; i < Count(); ++i) {
        const SymbolRecord& symbol = m_symbols[static_cast<size_t>(i)];
        if (symbol.value.scopeKind == TypedValue::kFunction && symbol.value.scopeIndex == function) {
            index = i;
            out = symbol;
            return true;
        }
    }
    index = Count();
    return false;
}

int DSymbolTable::Clear(bool localsOnly)
{
    // Symbols with scope index -1 belong to no file or function and stay; erase_if keeps their
    // order, so the table remains sorted.
    if (localsOnly)
        std::erase_if(m_symbols, [](const SymbolRecord& s) { return s.value.scopeIndex != -1; });
    else
        m_symbols.clear();
    m_searchHint = 0;
    return Count();
}

// Writes the forms that Find takes apart again: "#x" for global and base symbols, "file#x" for a
// file's and "file#function#x" for a function's.
std::string DSymbolTable::QualifiedName(const SymbolRecord& symbol) const
{
    const TypedValue& v = symbol.value;
    if (v.scopeKind == TypedValue::kFile)
        return m_scopes->FileBaseName(v.scopeIndex) + "#" + symbol.name;
    if (v.scopeKind == TypedValue::kFunction)
        return m_scopes->FileBaseName(m_scopes->FunctionFile(v.scopeIndex)) + "#" +
               m_scopes->FunctionName(v.scopeIndex) + "#" + symbol.name;
    return "#" + symbol.name;
}

std::string DSymbolTable::ScopeFileText(const SymbolRecord& symbol) const
{
    const TypedValue& v = symbol.value;
    if (v.scopeKind == TypedValue::kBase)
        return GrLoadString(2024);
    if (v.scopeKind == TypedValue::kFile)
        return m_scopes->FileName(v.scopeIndex);
    if (v.scopeKind == TypedValue::kFunction)
        return m_scopes->FileName(m_scopes->FunctionFile(v.scopeIndex));
    return {};
}

std::string DSymbolTable::ScopeFunctionText(const SymbolRecord& symbol) const
{
    return symbol.value.scopeKind == TypedValue::kFunction ? m_scopes->FunctionName(symbol.value.scopeIndex)
                                                           : std::string();
}

std::vector<std::string> DSymbolTable::RecordLines() const
{
    std::vector<std::string> lines;
    // Files and functions come first because the names of scoped symbols refer to them.
    m_scopes->AppendRecordLines(lines);
    const std::string radix = GrLoadString(StrId::Radix);
    lines.push_back(radix + " 16");
    // A definition goes before the symbols of its address, so each run of one address is written
    // oldest first to play back in the same order.
    std::vector<int> order;
    for (int first = 0; first < Count();) {
        int end = first + 1;
        while (end < Count() && CompareKeys(KeyOf(m_symbols[static_cast<size_t>(end)].value.value),
                                            KeyOf(m_symbols[static_cast<size_t>(first)].value.value)) == 0)
            ++end;
        // With B defined after A at one address the table holds B, A. Written as A, B, playback
        // inserts B before A and gives B, A again.
        for (int i = end - 1; i >= first; --i)
            order.push_back(i);
        first = end;
    }
    for (const int index : order) {
        const SymbolRecord& symbol = m_symbols[static_cast<size_t>(index)];
        const TypedValue& v = symbol.value;
        const int command = v.scopeKind == TypedValue::kGlobal ? StrId::Define
                            : v.scopeKind == TypedValue::kBase ? StrId::DefBase
                                                               : StrId::DefScoped;
        std::string line = GrLoadString(command) + " " + QualifiedName(symbol) + " ";
        const std::string registerName =
            v.HasRegister() && m_registers ? m_registers->GetRegName(v.registerIndex) : std::string();
        // A register variable plays back only as &R3; an offset from a register as {SP}+0002, the
        // braces because a register such as A or B would otherwise read back as a number.
        if (v.isRegisterVariable)
            line += "&" + registerName;
        else if (v.HasRegister())
            line += "{" + registerName + "}+" + v.value.String(false);
        else
            line += v.value.String(false);
        if (v.typeIndex != 0) {
            // A type no expression names again is left out: the line must play back.
            const std::string typeName = m_types.RecordableTypeName(v.typeIndex);
            if (!typeName.empty())
                line += " %" + typeName;
        }
        lines.push_back(std::move(line));
    }
    // The radix line at the top changes the setting during playback, so a session that was not in
    // 16 ends with 10.
    if (m_dataInfo.Radix() != 16)
        lines.push_back(radix + " 10");
    return lines;
}

int DSymbolTable::RecordCommands(CommandContext& frame) const
{
    for (const std::string& line : RecordLines())
        frame.Record(line);
    return 0;
}

// Turns a symbol's value into an address at the moment of the call. A register variable has no
// memory address, so it is refused and out stays unchanged. For a register offset the current
// register value is added: offset 2 with the register at 1000 gives 1002. With no register source
// set, the bare offset is returned.
int DSymbolTable::ResolveAddress(const TypedValue& value, MappedAddress& out) const
{
    if (value.isRegisterVariable)
        return GrError::IllegalRegisterVariable;
    out = value.value;
    if (value.HasRegister() && m_registers)
        out.SetAddress(value.value.Address() + m_registers->GetRegVal(value.registerIndex));
    return 0;
}
