#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "debugger/core/TypedValue.h"
#include "debugger/core/MappedAddress.h"

class CLongOperation;
class CommandContext;
class DProgramFile;

// True when a file's first line starts an IEEE-695 file: a first byte 0xE0 (binary form), or "MB"
// and a '.' on the line (ASCII form).
bool IsIeee695Start(const std::string& firstLine);

// Loads an IEEE-695 object file with the caller's progress display: 0 or an error. On an error the
// frame's message argument is the file offset reached.
int LoadIeee695(DProgramFile& file, CLongOperation& progress, CommandContext& frame);

// One type of the file as read, before it becomes a type-table entry.
struct Ieee695TypeRecord {
    enum Kind { Pointer = 0, SmallPointer = 1, Alias = 2, Enumeration = 3, Structure = 4, Array = 5, BitField = 6 };
    int kind = Alias;
    // The file's type number (256 and up); a structure's members carry the key of their structure.
    int key = 0;
    std::string name;
    // Count of an array, bits of a bit field, size of a structure, bit offset of a member.
    int number = 0;
    // The type number the record refers to.
    int base = 0;
    int resolved = -1;
    bool resolving = false;
};

// The file's types, collected first and entered into the type table only when a symbol or another
// type needs them. Types of a module (after the mark) go when the next module's types begin.
class DIeee695Types {
public:
    // Resolution deeper than this gives void: a file cannot exhaust the stack with a long chain.
    static constexpr int kMaxResolveDepth = 200;

    Ieee695TypeRecord* Find(int key);
    void Add(int kind, int key, const std::string& name, int number, int base);
    // Adds a record whose type-table index is already known.
    void AddResolved(int kind, int key, const std::string& name, int resolved);
    // With `all` empties the tracker; otherwise cuts it back to the mark.
    void Reset(bool all);
    void SetMark() { m_mark = m_records.size(); }
    // The type-table index for a type number of the file.
    int TypeIndex(int number);
    void Resolve(int key);
    void SetByteOrder(char order) { m_byteOrder = order; }
    char ByteOrder() const { return m_byteOrder; }
    size_t Count() const { return m_records.size(); }

    // The type-table index of built-in type number 0..31, by the target's int size.
    static int BuiltInType(int number, int intSize);

private:
    int FindIndex(int key) const;
    void ResolveAt(size_t index);

    std::vector<Ieee695TypeRecord> m_records;
    // Key to the first record with that key.
    std::unordered_map<int, size_t> m_firstByKey;
    size_t m_mark = 0;
    char m_byteOrder = 'M';
    int m_depth = 0;
};

// Each character, taken modulo 128, stays when it is a letter, a digit, '_', '?' or '$'; a blank
// becomes '_' and every other character '$'.
void SanitizeName(std::string& name);

// Register numbers of a processor's IEEE-695 files and the debugger's names for them.
struct RegisterMapEntry {
    int number;
    const char* name;
};

// The reader of one IEEE-695 file: data goes to the target, the debug part to the type and symbol
// tables and the source manager.
class DIeee695Loader {
public:
    // Open blocks and nested source files.
    static constexpr int kMaxBlocks = 30;
    // Values an expression's stack holds; also the deepest group nesting.
    static constexpr int kMaxExpressionStack = 20;
    // Bytes one data record may collect, and bytes its repeats may write in all.
    static constexpr uint32_t kMaxDataBytes = 1u << 20;
    static constexpr uint64_t kMaxRepeatedBytes = 1u << 24;
    // The file ends: the load ends successfully.
    static constexpr int kEndOfFile = -8;

    DIeee695Loader(DProgramFile& file, CommandContext& frame);
    int Run(CLongOperation& progress);

    // Whether the "unknown token" question was answered with OK in this run of the program.
    static void ResetUnsupportedQuestion();

    // Reading primitives: 0 (read), 1 (not there), or a negative code.
    int ReadByte();
    void PushBack(int byte) { m_pushedBack = byte; }
    int ReadNumber(uint32_t& value);
    int ReadName(std::string& name);
    int ReadIdentifier(std::string& name);
    int ReadLetter(char& letter);
    int ReadLetterNumber(char& letter, int& number, bool& hasNumber);
    int ReadHexDigit(int& digit);
    int ReadHexByte(int& byte);
    // `empty` tells that no item stood before the next record.
    int ReadExpression(uint32_t& value, bool& empty);
    int SkipRecord();
    MappedAddress SetAddress(uint32_t value) const;
    int RegisterIndex(int number) const;

    bool IsAscii() const { return m_form == 1; }
    unsigned long Offset() const { return m_offset; }
    DIeee695Types& Types() { return m_types; }

private:
    int Dispatch();
    int ReadExpressionGroup(uint32_t& value, bool& empty, int depth, bool& closed);
    int WriteData(const std::vector<uint8_t>& data, CLongOperation& progress);
    void ShowData(const std::string& text);
    int DefineSymbol(const std::string& name, bool hasType, const TypedValue& value);

    // Record handlers; the reader skips the rest of the record after 0 or 1.
    int OnModuleBegin();
    int OnAssign();
    int OnUnsupported();
    int OnLoadData();
    int OnSectionBegin();
    int OnSectionType();
    int OnIgnored() { return 0; }
    int OnAddressDescriptor();
    int OnThreeNumbers();
    int OnRepeat();
    int OnName();
    int OnAttribute();
    int OnType();
    int OnStructure(int key, const std::string& name);
    int OnEnumeration(int key, const std::string& name);
    int OnBlockBegin();
    int OnBlockEnd();
    int OnAssignName(char letter, uint32_t value);

    struct RecordRow {
        uint8_t code;
        const char* letters;
        int (DIeee695Loader::*handler)();
    };
    static const RecordRow kRecordTable[];

    DProgramFile& m_file;
    CommandContext& m_frame;
    CLongOperation* m_progress = nullptr;
    unsigned long m_offset = 0;
    int m_recordIndex = 0;
    int m_pushedBack = -1;
    // 0 unknown, 1 ASCII, -1 binary.
    int m_form = 0;
    uint32_t m_defaultPage = 0;
    bool m_wideAddresses = false;
    MappedAddress m_loadAddress;
    uint32_t m_repeatCount = 0;
    bool m_startSet = false;
    bool m_resetVectorUsed = false;
    const RegisterMapEntry* m_registerMap = nullptr;

    // Debug part.
    int m_lastNameIndex = -1;
    std::string m_lastName;
    int m_attributeType = 0;
    int m_attributeNumber = 0;
    uint32_t m_attributeNumbers[20] = {};
    TypedValue m_framePointer;
    int m_functionFrameSize = 0;
    std::vector<int> m_blocks;
    std::vector<std::string> m_sourceFiles;
    std::string m_moduleName;
    uint32_t m_sectionType = 0;
    uint32_t m_sectionIndex = 0;
    uint32_t m_sectionStart = 0;
    DIeee695Types m_types;
};
