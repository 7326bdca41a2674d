#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/core/TypedValue.h"

class CommandContext;
class DDataInfo;
class DRegisterValues;
class DTypeTable;

// What the symbol table needs of the source manager: the current scope, and files and functions by
// index and by name. With no line information loaded there are none (the defaults).
class DSourceScopes {
public:
    virtual ~DSourceScopes() = default;
    // -1 when there is none.
    virtual int CurrentFunction() const { return -1; }
    virtual int CurrentFile() const { return -1; }
    virtual int FunctionFile(int /*function*/) const { return -1; }
    // The file's name without folder and extension, and with its extension.
    virtual std::string FileBaseName(int /*file*/) const { return {}; }
    virtual std::string FileName(int /*file*/) const { return {}; }
    virtual std::string FunctionName(int /*function*/) const { return {}; }
    // By base name; -1 when none.
    virtual int FindFile(const std::string& /*baseName*/) const { return -1; }
    // By name within `file`; with file -1 the current file's function, else the last global one; -1.
    virtual int FindFunction(const std::string& /*name*/, int /*file*/) const { return -1; }
    // The command lines that define the files, functions and scopes, written before the symbols.
    virtual void AppendRecordLines(std::vector<std::string>& /*lines*/) const {}
};

// A symbol: its value and its name without scope prefix.
struct SymbolRecord {
    TypedValue value;
    std::string name;

    SymbolRecord() = default;
    SymbolRecord(const std::string& symbolName, const TypedValue& symbolValue) : value(symbolValue), name(symbolName) {}
};

// The program's symbols, ordered by address and page (newer first among equals), so that the name
// for an address is found by one scan.
class DSymbolTable {
public:
    // Address search modes of FindPosition.
    static constexpr int kInsertPosition = 100;
    static constexpr int kBestForDisplay = 101;
    static constexpr int kExactFileOrGlobal = 102;

    // The style comes from the profile ("Settings", "Symbol Style") and goes back there at the end.
    DSymbolTable(DDataInfo& dataInfo, DTypeTable& types);
    ~DSymbolTable();
    DSymbolTable(const DSymbolTable&) = delete;
    DSymbolTable& operator=(const DSymbolTable&) = delete;

    // Null: no line information (no files, no functions).
    void SetSourceScopes(const DSourceScopes* scopes);
    // Register names and contents; null: no registers.
    void SetRegisters(const DRegisterValues* registers) { m_registers = registers; }
    const DRegisterValues* Registers() const { return m_registers; }
    DTypeTable& Types() { return m_types; }
    const DSourceScopes& Scopes() const { return *m_scopes; }

    // 0 ignore case (names stored upper case), 1 case sensitive, 2 C style ('.' selects members; turns
    // the leading-digit rule on). Existing names stay as they are.
    int GetSymbolStyle() const { return m_style; }
    void SetSymbolStyle(int style);
    bool GetAutoGenerate() const { return m_autoGenerate; }
    void SetAutoGenerate(bool on) { m_autoGenerate = on; }

    static int ValidateName(const std::string& name, int style);
    int ValidateName(const std::string& name) const { return ValidateName(name, m_style); }

    int Count() const { return static_cast<int>(m_symbols.size()); }
    // Symbols defined so far, never less when symbols go: whether some were defined between two
    // readings. Labels made up by AutoGenerate do not count.
    uint64_t DefinitionCount() const { return m_definitions; }
    // The symbol's index, with the request's scope set to the symbol's; -14, -119 or -106. For a name
    // with scope parts the request's scope becomes the one they name, found or not.
    int Find(const std::string& name, TypedValue& request) const;
    bool GetSymbol(int index, SymbolRecord& out) const;
    const SymbolRecord* Symbol(int index) const;
    void Delete(int index);
    int Define(const std::string& name, bool hasType, bool hasValue, TypedValue value);
    // Modes above. True when found; index: the symbol, or where the scan stopped.
    bool FindPosition(const TypedValue& value, int mode, int* index) const;
    // The text for an address in disassembly and source lines; true only for an exact hit.
    bool SymbolicAddress(std::string& out, const MappedAddress& address, int style) const;
    void AutoGenerate(const MappedAddress& address);
    // Advances index (start with -1) to the next local of that function.
    bool NextLocal(int function, int& index, SymbolRecord& out) const;
    // Everything, or only file and function symbols; the number of symbols left.
    int Clear(bool localsOnly);

    // "#name", "file#name" or "file#function#name".
    std::string QualifiedName(const SymbolRecord& symbol) const;
    std::string ScopeFileText(const SymbolRecord& symbol) const;
    std::string ScopeFunctionText(const SymbolRecord& symbol) const;

    // The command lines that define the line information and the symbols again.
    std::vector<std::string> RecordLines() const;
    // RecordLines through the frame's record file; 0.
    int RecordCommands(CommandContext& frame) const;

    // The value's address with its register's contents added; -147 for a register variable.
    int ResolveAddress(const TypedValue& value, MappedAddress& out) const;

private:
    bool NamesEqual(const std::string& a, const std::string& b) const;

    DDataInfo& m_dataInfo;
    DTypeTable& m_types;
    const DSourceScopes* m_scopes;
    const DRegisterValues* m_registers = nullptr;
    std::vector<SymbolRecord> m_symbols;
    int m_style = 0;
    bool m_autoGenerate = false;
    uint64_t m_definitions = 0;
    // Where the last address search ended: it may shorten the next scan, never change its answer.
    mutable int m_searchHint = 0;
};

// The symbol table of the running debugger (the model's); null until one is installed.
DSymbolTable* CurrentSymbolTable();
void SetCurrentSymbolTable(DSymbolTable* table);
