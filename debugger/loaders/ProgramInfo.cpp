/*
 * Decides where readers of program files deliver symbols, types and source lines. Two pointers
 * hold the sinks installed by a caller; while one is null, the matching getter looks at the
 * debugger's state on each call and returns either an adapter that forwards to the live tables or
 * source manager, or a stand-by that refuses definitions. Because the choice is made per call, a
 * reference obtained earlier does not follow a later change.
 */
#include "debugger/loaders/ProgramInfo.h"

#include "debugger/core/DParser.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

namespace {

// Used when no sink is installed and a table is missing. The refusal codes are negative, so a
// caller expecting a type index of 0 and up cannot take one for a type.
class NoSymbolInfo : public DSymbolInfoSink {
public:
    int ParseType(const std::string&) override { return GrError::NotSupported; }
    int TypeSize(int) override { return GrError::NotSupported; }
    int MakePointer(int, int) override { return GrError::NotSupported; }
    int MakeArray(int, int) override { return GrError::NotSupported; }
    int MakeBitField(int, int, int) override { return GrError::NotSupported; }
    int AddNamed(const std::string&, int, int) override { return GrError::NotSupported; }
    int BeginStruct(const std::string&, int, int) override { return GrError::NotSupported; }
    int EndStruct(const std::string&, int) override { return GrError::NotSupported; }
    int BeginEnum(const std::string&, int, int) override { return GrError::NotSupported; }
    int AddEnumValue(const std::string&, int) override { return GrError::NotSupported; }
    int EndEnum(const std::string&) override { return GrError::NotSupported; }
    void SetSymbolStyle(int) override {}
    int DefineSymbol(const std::string&, bool, const TypedValue&) override { return GrError::NotSupported; }
};

// Queries answer -1, the value for "none", while definitions are refused with an error. A caller
// can thus ask for the current file without that counting as a failure.
class NoSourceInfo : public DSourceInfoSink {
public:
    int BeginFile(const std::string&, bool, const MappedAddress&) override { return GrError::NotSupported; }
    int EndFile(bool, const MappedAddress&) override { return GrError::NotSupported; }
    int FindFile(const std::string&) override { return -1; }
    int CurrentFile() override { return -1; }
    int SetCurrentFile(int) override { return -1; }
    int BeginFunction(const std::string&, bool, bool, const MappedAddress&) override { return GrError::NotSupported; }
    int EndFunction(bool, const MappedAddress&) override { return GrError::NotSupported; }
    int CurrentFunction() override { return -1; }
    int AddLine(int, const MappedAddress&) override { return GrError::NotSupported; }
    void ShowExecutionAddress() override {}
};

// The symbol and type tables of the running debugger, as installed by their owner.
class TablesSymbolInfo : public DSymbolInfoSink {
public:
    int ParseType(const std::string& expression) override
    {
        DParser parser(expression.c_str());
        int type = 0;
        // The table returns its status and the type index separately; the sink's interface has one
        // result for both. A negative status is passed on as it is, otherwise the index is
        // returned and the status dropped.
        const int rc = Types().ParseType(parser, &type);
        return rc < 0 ? rc : type;
    }
    int TypeSize(int typeIndex) override
    {
        const TypeRecord* record = Types().GetType(typeIndex);
        // An index the table does not know gives a null record, turned here into an error code
        // rather than a size.
        return record ? record->size : GrError::NoSuchDataType;
    }
    int MakePointer(int size, int target) override { return Types().MakePointer(size, target); }
    int MakeArray(int count, int element) override { return Types().MakeArray(count, element); }
    int MakeBitField(int bitCount, int firstBit, int base) override { return Types().MakeBitField(bitCount, firstBit, base); }
    int AddNamed(const std::string& name, int offset, int base) override { return Types().AddNamed(name, offset, base); }
    int BeginStruct(const std::string& name, int offset, int size) override { return Types().BeginStruct(name, offset, size); }
    int EndStruct(const std::string& name, int size) override { return Types().EndStruct(name, size); }
    int BeginEnum(const std::string& name, int offset, int base) override { return Types().BeginEnum(name, offset, base); }
    int AddEnumValue(const std::string& name, int value) override { return Types().AddEnumValue(name, value); }
    int EndEnum(const std::string& name) override { return Types().EndEnum(name); }
    void SetSymbolStyle(int style) override { CurrentSymbolTable()->SetSymbolStyle(style); }
    int DefineSymbol(const std::string& name, bool hasType, const TypedValue& value) override
    {
        return CurrentSymbolTable()->Define(name, hasType, true, value);
    }

private:
    // Looked up anew on each call, so the adapter follows a table exchanged during the run. It
    // dereferences without a test: CurrentSymbolInfo checks that the table exists before it hands
    // the adapter out, and the table must stay installed while the adapter is in use.
    static DTypeTable& Types() { return *CurrentTypeTable(); }
};

// The source manager of the running debugger's model.
class ModelSourceInfo : public DSourceInfoSink {
public:
    int BeginFile(const std::string& path, bool hasAddress, const MappedAddress& address) override
    {
        return Manager().BeginFile(path.c_str(), hasAddress, address);
    }
    int EndFile(bool hasAddress, const MappedAddress& address) override { return Manager().EndFile(hasAddress, address); }
    int FindFile(const std::string& path) override { return Manager().FindFile(path.c_str()); }
    int CurrentFile() override { return Manager().CurrentFile(); }
    int SetCurrentFile(int index) override { return Manager().SetCurrentFile(index); }
    int BeginFunction(const std::string& name, bool global, bool hasAddress, const MappedAddress& address) override
    {
        return Manager().BeginFunction(name.c_str(), global, hasAddress, address);
    }
    int EndFunction(bool hasAddress, const MappedAddress& address) override
    {
        return Manager().EndFunction(hasAddress, address);
    }
    int CurrentFunction() override { return Manager().CurrentFunction(); }
    int AddLine(int lineNumber, const MappedAddress& address) override { return Manager().AddLine(lineNumber, address); }
    // The source pane is not part of the engine yet; the windows refresh it from the registers.
    void ShowExecutionAddress() override {}

private:
    // Fetched from the model on each call. CurrentSourceInfo gives out this adapter after
    // GoodModel() has answered true.
    static DSourceManager& Manager() { return DModel::SourceManager(); }
};

// The four sinks hold no data of their own, so one shared instance of each is enough and
// references to them stay valid for the program's run.
NoSymbolInfo s_noSymbolInfo;
ModelSourceInfo s_modelSourceInfo;
TablesSymbolInfo s_tablesSymbolInfo;
NoSourceInfo s_noSourceInfo;
// Null means that nothing is installed and the getter chooses. The pointers do not own their
// sinks: whoever installs one must keep it alive until it is replaced or reset.
DSymbolInfoSink* s_symbolInfo = nullptr;
DSourceInfoSink* s_sourceInfo = nullptr;

}  // namespace

DSymbolInfoSink& CurrentSymbolInfo()
{
    if (s_symbolInfo)
        return *s_symbolInfo;
    // Both tables are required, because the adapter sends type operations to one and symbol
    // definitions to the other. With just one present, a load would fail halfway through on a null
    // pointer.
    if (CurrentSymbolTable() && CurrentTypeTable())
        return s_tablesSymbolInfo;
    return s_noSymbolInfo;
}

DSourceInfoSink& CurrentSourceInfo()
{
    if (s_sourceInfo)
        return *s_sourceInfo;
    // The two classes are siblings without a conversion between them, so the cast to the base
    // gives the conditional expression its common type.
    return DModel::GoodModel() ? static_cast<DSourceInfoSink&>(s_modelSourceInfo) : s_noSourceInfo;
}

void SetCurrentSymbolInfo(DSymbolInfoSink* sink)
{
    // Passing nullptr removes an installed sink and brings back the automatic choice.
    s_symbolInfo = sink;
}

void SetCurrentSourceInfo(DSourceInfoSink* sink)
{
    s_sourceInfo = sink;
}
