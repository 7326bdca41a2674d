#pragma once
#include <string>

#include "debugger/core/TypedValue.h"
#include "debugger/core/MappedAddress.h"

// Where program and debug files put what they carry besides memory contents. The operations are
// those the definition and line commands use, so a file defines exactly what its command-file
// equivalent would.

// Types and symbols: the type table's building operations and the symbol table's Define. Results
// are type indexes (0 and up) or negative codes.
class DSymbolInfoSink {
public:
    virtual ~DSymbolInfoSink() = default;

    // A type expression as DEFTYPE reads it ("*U16[4]", "U16:3@4").
    virtual int ParseType(const std::string& expression) = 0;
    // Size in bytes of a value of the type; negative for an unknown index.
    virtual int TypeSize(int typeIndex) = 0;
    virtual int MakePointer(int size, int target) = 0;
    virtual int MakeArray(int count, int element) = 0;
    virtual int MakeBitField(int bitCount, int firstBit, int base) = 0;
    virtual int AddNamed(const std::string& name, int offset, int base) = 0;
    virtual int BeginStruct(const std::string& name, int offset, int size) = 0;
    virtual int EndStruct(const std::string& name, int size) = 0;
    virtual int BeginEnum(const std::string& name, int offset, int base) = 0;
    virtual int AddEnumValue(const std::string& name, int value) = 0;
    virtual int EndEnum(const std::string& name) = 0;

    // 0 ignore case, 1 case sensitive, 2 C-style (which also makes a leading digit required).
    virtual void SetSymbolStyle(int style) = 0;
    // Adds or changes a symbol as DEFINE does; without a type the symbol's type stays untouched.
    virtual int DefineSymbol(const std::string& name, bool hasType, const TypedValue& value) = 0;
};

// Source files, functions and line numbers, as FILE, ENDFILE, FUNCTION, ENDFUNCTION and LINE make
// them; implemented by the source manager.
class DSourceInfoSink {
public:
    virtual ~DSourceInfoSink() = default;

    virtual int BeginFile(const std::string& path, bool hasAddress, const MappedAddress& address) = 0;
    // -16 when no file is current.
    virtual int EndFile(bool hasAddress, const MappedAddress& address) = 0;
    // The file's index, -1 when there is none of that name.
    virtual int FindFile(const std::string& path) = 0;
    // -1 for none.
    virtual int CurrentFile() = 0;
    virtual int SetCurrentFile(int index) = 0;
    virtual int BeginFunction(const std::string& name, bool global, bool hasAddress, const MappedAddress& address) = 0;
    virtual int EndFunction(bool hasAddress, const MappedAddress& address) = 0;
    // -1 for none.
    virtual int CurrentFunction() = 0;
    virtual int AddLine(int lineNumber, const MappedAddress& address) = 0;
    // A load set the execution address: the source pane's lines are cleared and it shows that address.
    virtual void ShowExecutionAddress() = 0;
};

// The sinks the readers write to: the one installed, else the symbol and type tables of the running
// debugger when they are installed and the source manager of its model. With neither every
// definition is refused with -136, so a file's debug information is never dropped without a word.
DSymbolInfoSink& CurrentSymbolInfo();
DSourceInfoSink& CurrentSourceInfo();
void SetCurrentSymbolInfo(DSymbolInfoSink* sink);
void SetCurrentSourceInfo(DSourceInfoSink* sink);
