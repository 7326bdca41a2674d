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

class CommandFileWriter {
public:
    // messages receives the converter's messages (standard output in the program).
    explicit CommandFileWriter(std::ostream& messages) : m_messages(messages) {}

    // Creates the file and writes the header lines; false when the file cannot be created.
    bool Open(const char* name);
    // Writes to a stream the caller owns instead of a file (header included).
    void Attach(std::ostream& out);
    void SetFile(const char* name);
    void SetFunction(const char* name);
    // Writes the sections. False when a record could not be written, and when stack-relative symbols
    // have no frame pointer to be relative to (all sections are still written then).
    bool WriteSections();
    // Closes an open function and file, writes "MODE 2" without a line end and closes the file.
    void Close();

    void WriteLine(const std::string& line) { *m_out << line << '\n'; }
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
    void WriteHeader();
    const CdbSymbolRecord* FindFramePointerSymbol() const;

    std::ostream& m_messages;
    std::ofstream m_file;
    std::ostream* m_out = &m_file;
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
