#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/target/MappedAddress.h"

class CLongOperation;
class CMainFrame;
class DProgramFile;

// Reads a text hex file into target memory: Motorola S1/S2/S8/S9, Intel hex, extended Tektronix hex,
// and symbol-listing lines before the first record. Created for one file.
class DHexLoader {
public:
    // `offset` is added to every record address; its page may be the invalid page, which stands
    // for the page of the program counter.
    DHexLoader(DProgramFile& file, const MappedAddress& offset);

    // 0 or an error; a failing line is named in the frame's error context.
    int Load(CMainFrame& frame);

    // The target address of a record address: the offset plus the value, wrapped by the address mask.
    MappedAddress AddressFor(uint32_t value) const;
    char Format() const { return m_format; }
    int LineCount() const { return m_lineCount; }

private:
    // Each returns 0 (read, or not its kind while the format is open), 1 for an end record, or a
    // negative code.
    int ReadMotorola();
    int ReadIntel();
    int ReadTektronix();
    // 0 for a symbol-listing line or an ignored "$" line, 1 for any other line.
    int ReadSymbolLine();

    uint32_t S2Address(uint32_t value);
    // Decodes a record's data and queues it for the target behind the records it continues.
    int WriteBytes(const MappedAddress& at, const char* hexText, int count);
    // Writes the queued records; on failure m_failedLine names the record whose bytes failed.
    int FlushWrites();
    int TekNumber(uint32_t& value);
    int TekString(std::string& text);
    int DefineSymbol(const std::string& name, uint32_t value, int scopeKind, int scopeFile);
    int SetStart(uint32_t value);

    DProgramFile& m_file;
    MappedAddress m_offset;
    char m_format = '?';
    std::string m_line;
    size_t m_cursor = 0;
    size_t m_recordEnd = 0;
    int m_scopeKind = 0;
    int m_scopeFile = -1;
    bool m_startSeen = false;
    int m_lineCount = 0;

    // Contiguous records go to the target in one write, so that an interface which splits writes into
    // requests sends as few as its buffer allows. Each record's line is kept: a write that fails is
    // still reported at the record whose bytes fail.
    struct QueuedRecord {
        int lineNumber;
        int byteCount;
    };
    MappedAddress m_queuedAt;
    std::vector<uint8_t> m_queuedBytes;
    std::vector<QueuedRecord> m_queuedRecords;
    int m_failedLine = 0;  // 0: no queued write failed
};
