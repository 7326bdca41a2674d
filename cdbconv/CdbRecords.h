#pragma once
// The records of an SDCC debug file that the converter keeps until it writes the command file.
#include "cdbconv/LineCursor.h"
#include "cdbconv/SmallString.h"

#include <iosfwd>
#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CommandFileWriter;

class CdbRecord {
public:
    CdbRecord() = default;
    CdbRecord(const CdbRecord&) = default;
    CdbRecord(CdbRecord&&) = default;
    CdbRecord& operator=(const CdbRecord&) = default;
    CdbRecord& operator=(CdbRecord&&) = default;
    virtual ~CdbRecord() = default;
    // True when all key fields are equal. sdcc 4.x writes levels as "level_sublevel" in some records and
    // as a bare level in others (function link records), so a missing sublevel (-1) matches any.
    virtual bool Matches(std::string_view name, char scope, std::string_view prefix, int block, int level,
                         int sublevel = -1) const;
    // Writes the record's command lines; false after printing a message when it cannot.
    virtual bool Emit(CommandFileWriter& writer);

    SmallString name;
    char scope = 0;
    SmallString prefix;   // the text between the scope character and the first "$": a module or function
    int block = 0;
    int level = 0;
    int sublevel = -1;    // -1: the record gave none

    // Links of the list's indexes (RecordList): the next record of the same name and prefix, and the
    // next of the same name, in file order.
    CdbRecord* nextWithKey = nullptr;
    CdbRecord* nextWithName = nullptr;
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

// Records of one kind in file order; owns them, and a record stays at its address until DeleteAll.
// Records are kept in blocks of many, so reading a large file allocates nothing per record. Two
// indexes chain the records of one name and prefix (the look-ups of link records, which large
// programs would otherwise make quadratic) and of one name (built when first asked for).
template <class Record>
class RecordList {
public:
    RecordList() = default;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    // Moving keeps every record at its address: the blocks move, not the records.
    RecordList(RecordList&&) = default;
    RecordList& operator=(RecordList&&) = default;

    Record& Append(Record&& record)
    {
        if (m_count == m_capacity)
            AddBlock();
        Record& added = Slot(m_count++);
        added = std::move(record);
        added.nextWithKey = nullptr;
        added.nextWithName = nullptr;
        const std::string_view name = added.name.view();
        const std::string_view prefix = added.prefix.view();
        m_byKey.Add(KeyHash(name, prefix), &added, &CdbRecord::nextWithKey,
                    [&](const CdbRecord& first) { return SameKey(first, name, prefix); });
        if (m_byNameBuilt)
            IndexByName(added);
        return added;
    }
    Record* FindFirst(std::string_view name, char scope, std::string_view prefix, int block, int level,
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
    void ForEachKeyed(std::string_view name, std::string_view prefix, Visitor&& visit) const
    {
        CdbRecord* first = m_byKey.Find(KeyHash(name, prefix), [&](const CdbRecord& record) {
            return SameKey(record, name, prefix);
        });
        for (CdbRecord* record = first; record != nullptr; record = record->nextWithKey)
            visit(*static_cast<Record*>(record));
    }
    // Visits the records of that name in file order.
    template <class Visitor>
    void ForEachNamed(std::string_view name, Visitor&& visit) const
    {
        if (!m_byNameBuilt) {
            m_byNameBuilt = true;
            for (size_t i = 0; i < m_count; ++i)
                IndexByName(Slot(i));
        }
        CdbRecord* first = m_byName.Find(NameHash(name), [&](const CdbRecord& record) {
            return record.name.Equals(name);
        });
        for (CdbRecord* record = first; record != nullptr; record = record->nextWithName)
            visit(*static_cast<Record*>(record));
    }
    template <class Visitor>
    void Visit(Visitor&& visit) const
    {
        for (size_t i = 0; i < m_count; ++i)
            visit(Slot(i));
    }
    void DeleteAll()
    {
        m_byKey.Clear();
        m_byName.Clear();
        m_byNameBuilt = false;
        m_blocks.clear();
        m_count = m_capacity = 0;
    }
    size_t Count() const { return m_count; }
    Record& At(size_t index) const { return Slot(index); }

private:
    // The first block holds 16 records, each next one twice as many as the one before, up to 4096.
    static constexpr unsigned kFirstBlockShift = 4;
    static constexpr unsigned kLastBlockShift = 12;
    static constexpr size_t kGrowingBlocks = kLastBlockShift - kFirstBlockShift;

    // Chains of records with equal keys in an open-addressing table of the chains' first and last
    // records; a slot with no first record is free.
    class ChainIndex {
    public:
        // The first record of the chain that `same` accepts; null when there is none.
        template <class Same>
        CdbRecord* Find(size_t hash, Same&& same) const
        {
            if (m_slots.empty())
                return nullptr;
            for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
                const Chain& chain = m_slots[i];
                if (chain.first == nullptr)
                    return nullptr;
                if (chain.hash == hash && same(*chain.first))
                    return chain.first;
            }
        }
        template <class Same>
        void Add(size_t hash, CdbRecord* record, CdbRecord* CdbRecord::*link, Same&& same)
        {
            if ((m_used + 1) * 4 > m_slots.size() * 3)
                Grow();
            for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
                Chain& chain = m_slots[i];
                if (chain.first == nullptr) {
                    chain = {hash, record, record};
                    ++m_used;
                    return;
                }
                if (chain.hash == hash && same(*chain.first)) {
                    chain.last->*link = record;
                    chain.last = record;
                    return;
                }
            }
        }
        void Clear()
        {
            m_slots.clear();
            m_used = 0;
            m_mask = 0;
        }

    private:
        struct Chain {
            size_t hash = 0;
            CdbRecord* first = nullptr;
            CdbRecord* last = nullptr;
        };
        void Grow()
        {
            std::vector<Chain> old = std::move(m_slots);
            m_slots.assign(old.empty() ? 64 : old.size() * 2, Chain{});
            m_mask = m_slots.size() - 1;
            for (const Chain& chain : old) {
                if (chain.first == nullptr)
                    continue;
                size_t i = chain.hash & m_mask;
                while (m_slots[i].first != nullptr)
                    i = (i + 1) & m_mask;
                m_slots[i] = chain;
            }
        }
        std::vector<Chain> m_slots;
        size_t m_used = 0;
        size_t m_mask = 0;
    };

    static size_t NameHash(std::string_view name) { return std::hash<std::string_view>()(name); }
    static size_t KeyHash(std::string_view name, std::string_view prefix)
    {
        const size_t h = NameHash(name);
        return h ^ (std::hash<std::string_view>()(prefix) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
    static bool SameKey(const CdbRecord& record, std::string_view name, std::string_view prefix)
    {
        return record.name.Equals(name) && record.prefix.Equals(prefix);
    }

    void AddBlock()
    {
        const unsigned shift = std::min<unsigned>(kFirstBlockShift + static_cast<unsigned>(m_blocks.size()),
                                                  kLastBlockShift);
        m_blocks.push_back(std::make_unique<Record[]>(size_t{1} << shift));
        m_capacity += size_t{1} << shift;
    }
    Record& Slot(size_t index) const
    {
        constexpr size_t growingEnd = BlockStart(kGrowingBlocks);
        const size_t block = index < growingEnd
                                 ? static_cast<size_t>(std::bit_width((index >> kFirstBlockShift) + 1)) - 1
                                 : kGrowingBlocks + ((index - growingEnd) >> kLastBlockShift);
        return m_blocks[block][index - BlockStart(block)];
    }
    // The index of the first record of a block.
    static constexpr size_t BlockStart(size_t block)
    {
        if (block <= kGrowingBlocks)
            return ((size_t{1} << block) - 1) << kFirstBlockShift;
        return BlockStart(kGrowingBlocks) + ((block - kGrowingBlocks) << kLastBlockShift);
    }
    void IndexByName(Record& record) const
    {
        m_byName.Add(NameHash(record.name.view()), &record, &CdbRecord::nextWithName,
                     [&record](const CdbRecord& first) { return first.name == record.name; });
    }

    std::vector<std::unique_ptr<Record[]>> m_blocks;
    size_t m_count = 0;
    size_t m_capacity = 0;
    ChainIndex m_byKey;
    mutable ChainIndex m_byName;
    mutable bool m_byNameBuilt = false;
};

class CdbTypeRecord : public CdbRecord {
public:
    // Reads the fields after "T:". False after its message.
    bool Parse(LineCursor& cursor, std::ostream& messages);
    bool Emit(CommandFileWriter& writer) override;

    enum class EmitState { NotEmitted, Entered, Written };

    RecordList<CdbSymbolRecord> members;   // address field = byte offset
    int size = 0;
    // Entered is set on entry so that structures referring to each other cannot recurse without end;
    // Written once the STRUCT line is out, from when on the debugger knows the name.
    EmitState emitState = EmitState::NotEmitted;
};

// Reads a level written as "level" or "level_sublevel" and returns the character after it.
char ReadLevel(LineCursor& cursor, int& level, int& sublevel);
