#pragma once
// Writes the debugger command file: the header, the FILE/FUNC scope lines, the sections of modules,
// structures, functions and symbols, and the closing lines.
#include "cdbconv/CdbRecords.h"
#include "cdbconv/SmallString.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Numbers in a line being written: "0x" and lowercase hexadecimal digits, or decimal digits.
struct Hex {
    unsigned long value;
};
struct Decimal {
    long value;
};
// Ends the line being written.
struct LineEnd {};
inline constexpr LineEnd kLineEnd{};

class CommandFileWriter {
public:
    // messages receives the converter's messages (standard output in the program).
    explicit CommandFileWriter(std::ostream& messages) : m_messages(messages) {}

    // Creates the file and writes the header lines; false when the file cannot be created.
    bool Open(const char* name);
    // Writes to a stream the caller owns instead of a file (header included). Lines reach it in
    // blocks; Close writes the rest.
    void Attach(std::ostream& out);
    void SetFile(std::string_view name);
    void SetFunction(std::string_view name);
    // Writes the sections. False when a record could not be written, and when stack-relative symbols
    // have no frame pointer to be relative to (all sections are still written then).
    bool WriteSections();
    // Closes an open function and file, writes "MODE 2" without a line end and closes the file.
    void Close();

    void WriteLine(std::string_view line)
    {
        m_buffer.append(line);
        EndLine();
    }
    // The line being written, built piece by piece with << and ended with kLineEnd.
    CommandFileWriter& Line() { return *this; }
    CommandFileWriter& operator<<(std::string_view text)
    {
        m_buffer.append(text);
        return *this;
    }
    CommandFileWriter& operator<<(char c)
    {
        m_buffer += c;
        return *this;
    }
    CommandFileWriter& operator<<(Hex number);
    CommandFileWriter& operator<<(Decimal number);
    CommandFileWriter& operator<<(LineEnd)
    {
        EndLine();
        return *this;
    }
    std::ostream& Messages() { return m_messages; }
    const SmallString& CurrentFile() const { return m_currentFile; }
    void SetStackRelative() { m_stackRelative = true; }
    bool IsStackRelative() const { return m_stackRelative; }
    // True when the debug records define the frame pointer "bp".
    bool HasFramePointerSymbol() const;
    // The frame pointer's address found elsewhere (the linker map), used when no record defines it.
    void SetFramePointerAddress(uint32_t address) { m_framePointerAddress = address; }

    RecordList<CdbModuleRecord>& Modules() { return m_modules; }
    RecordList<CdbSymbolRecord>& Symbols() { return m_symbols; }
    RecordList<CdbFunctionRecord>& Functions() { return m_functions; }
    RecordList<CdbTypeRecord>& Types() { return m_types; }

private:
    // Lines are collected and written in blocks of about this size.
    static constexpr size_t kBlockBytes = 64 * 1024;

    void WriteHeader();
    void EndLine()
    {
        m_buffer += '\n';
        if (m_buffer.size() >= kBlockBytes)
            WriteOut();
    }
    void WriteOut();
    const CdbSymbolRecord* FindFramePointerSymbol() const;

    std::ostream& m_messages;
    std::ofstream m_file;
    std::ostream* m_out = &m_file;
    std::string m_buffer;
    SmallString m_currentFile;
    SmallString m_currentFunction;
    bool m_stackRelative = false;
    std::optional<uint32_t> m_framePointerAddress;
    RecordList<CdbModuleRecord> m_modules;
    RecordList<CdbSymbolRecord> m_symbols;
    RecordList<CdbFunctionRecord> m_functions;
    RecordList<CdbTypeRecord> m_types;
};

// "0x" followed by lowercase hexadecimal digits.
std::string HexNumber(unsigned long value);
// The debugger's page (lowercase hexadecimal, no prefix) for an SDCC address space letter.
const char* PageOfSpace(char space);
// page + ":0x" + address.
std::string SpaceAddress(char space, int address);
