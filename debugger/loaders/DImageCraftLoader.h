#pragma once
#include <cstdint>
#include <string>

#include "debugger/core/MappedAddress.h"

class CommandContext;
class DParser;
class DProgramFile;

// Reads an ImageCraft text debug file: structure types (first pass), then source files, functions,
// line numbers and symbols (second pass); then loads the program image from the companion hex file
// named after it and sets the program counter to the start address. Created for one load.
class DImageCraftLoader {
public:
    // The highest VERSION read (major x 10 + minor).
    static constexpr int kNewestVersion = 11;

    // `offset` is used only for the companion file.
    DImageCraftLoader(DProgramFile& file, const MappedAddress& offset);

    // 0 or an error; a failing line is named in the frame's error context.
    int Load(CommandContext& frame);

    // The type index for the type code at the parser's position, or a negative code.
    int ParseType(DParser& parser);
    // Line records with a one-record delay: of several lines at one address only the last is kept.
    // A line of 0 flushes.
    int PendingLine(uint32_t address, int line);
    // Whether line records of this source file are ignored: headers, and assembler files whose C
    // file was read.
    bool IsSkippedFile(const std::string& name) const;
    // Bits 16..23 become the page once any address needed them.
    MappedAddress AddressFor(uint32_t value);

    int Version() const { return m_version; }
    bool WideAddresses() const { return m_wideAddresses; }

private:
    int ReadLine(const std::string& line, int pass, CommandContext& frame);
    int DefineSymbol(const std::string& name, const MappedAddress& address, DParser& typeCodes, int scopeKind,
                     int scopeIndex, int registerIndex, bool isRegisterVariable);

    DProgramFile& m_file;
    MappedAddress m_offset;
    uint32_t m_defaultPage = 0;
    int m_version = 0;
    bool m_wideAddresses = false;
    int m_pendingLine = 0;
    uint32_t m_pendingAddress = 0;

    std::string m_sourceDirectory;
    std::string m_functionName;
    bool m_functionSymbolPending = false;
    bool m_functionOpen = false;
    bool m_skippingLines = false;
    bool m_sourceOpened = false;
    uint32_t m_start = 0;
    bool m_startSeen = false;
    bool m_motorolaFamily = false;
    int m_frameRegister = 255;
};
