#pragma once
// The records of an SDCC debug file that the converter keeps until it writes the command file.
#include "cdbconv/LineCursor.h"
#include "cdbconv/SmallString.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CommandFileWriter;

class CdbRecord {
public:
    virtual ~CdbRecord() = default;
    // True when all key fields are equal. sdcc 4.x writes levels as "level_sublevel" in some records and
    // as a bare level in others (function link records), so a missing sublevel (-1) matches any.
    virtual bool Matches(const char* name, char scope, const char* prefix, int block, int level,
                         int sublevel = -1) const;
    // Writes the record's command lines; false after printing a message when it cannot.
    virtual bool Emit(CommandFileWriter& writer);

    SmallString name;
    char scope = 0;
    SmallString prefix;   // the text between the scope character and the first "$": a module or function
    int block = 0;
    int level = 0;
    int sublevel = -1;    // -1: the record gave none
};

class CdbSymbolRecord : public CdbRecord {
public:
    // Reads the fields after "S:" or "F:" (or a structure member's "S:"); currentFile is the writer's
    // current file, which makes anonymous structure names unique. False after its message.
    bool Parse(LineCursor& cursor, const SmallString& currentFile, std::ostream& messages);
    bool Emit(CommandFileWriter& writer) override;
    // Emits the symbol line; scope and file switching as for Emit.
    bool EmitSymbolLine(CommandFileWriter& writer);
    // True when the symbol or member holds a structure by value (not through a pointer).
    bool EmbedsStructure() const;

    int size = 0;                 // bytes
    SmallString typeName;         // the debugger's type expression
    SmallString structTypeName;   // structure members whose type names a structure
    char space = 0;               // SDCC address space letter
    bool onStack = false;
    int address = 0;              // address, stack offset, or a member's byte offset
    bool isLinked = false;        // a link record gave the address
    SmallString registers;        // space R: sdcc's register list, such as "[r6,r7]"
};

class CdbFunctionRecord : public CdbSymbolRecord {
public:
    bool Emit(CommandFileWriter& writer) override;
    // The file the function belongs to: the module for a static function, else the file current when
    // the record was read.
    const SmallString& FileName() const { return scope == 'F' ? prefix : moduleName; }

    SmallString moduleName;
    int endAddress = 0;
};

class CdbModuleRecord : public CdbRecord {
public:
    bool Emit(CommandFileWriter& writer) override;

    SmallString fileName;   // module name + ".c"
};

template <class Record>
class RecordList;

class CdbTypeRecord : public CdbRecord {
public:
    CdbTypeRecord();
    ~CdbTypeRecord() override;
    // Reads the fields after "T:". False after its message.
    bool Parse(LineCursor& cursor, std::ostream& messages);
    bool Emit(CommandFileWriter& writer) override;

    enum class EmitState { NotEmitted, Entered, Written };

    std::unique_ptr<RecordList<CdbSymbolRecord>> members;   // address field = byte offset
    int size = 0;
    // Entered is set on entry so that structures referring to each other cannot recurse without end;
    // Written once the STRUCT line is out, from when on the debugger knows the name.
    EmitState emitState = EmitState::NotEmitted;
};

// Records in file order; owns them. An index by name keeps the look-ups of link records from
// scanning the whole list, which large programs would make quadratic.
template <class Record>
class RecordList {
public:
    Record& Append(std::unique_ptr<Record> record)
    {
        m_records.push_back(std::move(record));
        Record& added = *m_records.back();
        m_byName[added.name.str()].push_back(&added);
        m_byKey[Key(added.name.str(), added.prefix.str())].push_back(&added);
        return added;
    }
    Record* FindFirst(const char* name, char scope, const char* prefix, int block, int level,
                      int sublevel = -1) const
    {
        Record* found = nullptr;
        ForEachKeyed(name, prefix, [&](Record& record) {
            if (!found && record.Matches(name, scope, prefix, block, level, sublevel))
                found = &record;
        });
        return found;
    }
    // Visits the records of that name and prefix in file order. Common local names ("i") occur in
    // many functions, so link records look up by both.
    template <class Visitor>
    void ForEachKeyed(const std::string& name, const std::string& prefix, Visitor&& visit) const
    {
        auto it = m_byKey.find(Key(name, prefix));
        if (it == m_byKey.end())
            return;
        for (Record* record : it->second)
            visit(*record);
    }
    // Visits the records of that name in file order.
    template <class Visitor>
    void ForEachNamed(const std::string& name, Visitor&& visit) const
    {
        auto it = m_byName.find(name);
        if (it == m_byName.end())
            return;
        for (Record* record : it->second)
            visit(*record);
    }
    template <class Visitor>
    void Visit(Visitor&& visit) const
    {
        for (const auto& record : m_records)
            visit(*record);
    }
    void DeleteAll()
    {
        m_byName.clear();
        m_byKey.clear();
        m_records.clear();
    }
    size_t Count() const { return m_records.size(); }
    Record& At(size_t index) const { return *m_records[index]; }

private:
    static std::string Key(const std::string& name, const std::string& prefix) { return name + '$' + prefix; }

    std::vector<std::unique_ptr<Record>> m_records;
    std::unordered_map<std::string, std::vector<Record*>> m_byName;
    std::unordered_map<std::string, std::vector<Record*>> m_byKey;   // name "$" prefix: "$" ends both
};

// Reads a level written as "level" or "level_sublevel" and returns the character after it.
char ReadLevel(LineCursor& cursor, int& level, int& sublevel);
