#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "debugger/core/MappedAddress.h"

// Processor type codes: the name of code n is string 4100 + n.
inline constexpr int kProcessor8051 = 4;

// A memory space of the target that is smaller than the address range: its page, its size in bytes
// (addresses 0 to size - 1) and its name for messages ("internal RAM").
struct DMemorySpace {
    uint32_t page = 0;
    uint32_t size = 0;
    std::string name;
};

// The connected target as its communications interface reports it.
class DTargetInfo {
public:
    // The longest breakpoint instruction a target may report.
    static constexpr int kMaxBreakLength = 4;

    DTargetInfo();

    int ProcessorType() const { return m_processorType; }
    void SetProcessorType(int type) { m_processorType = type; }

    // Length in bytes (1 to 4) and bytes of the breakpoint instruction.
    int BreakLength() const { return m_breakLength; }
    const uint8_t* BreakBytes() const { return m_breakBytes; }
    // Refuses (-27, nothing changed) a length outside 1..4: the record holds 4 bytes.
    int SetBreakInstruction(const uint8_t* bytes, int length);

    // Largest transfer the target takes in one request.
    int TargetBufferSize() const { return m_targetBufferSize; }
    void SetTargetBufferSize(int byteCount) { m_targetBufferSize = byteCount; }

    // The banked window; high 0 means no mapping.
    uint32_t MappedLow() const { return m_mappedLow; }
    uint32_t MappedHigh() const { return m_mappedHigh; }
    void SetMappedWindow(uint32_t low, uint32_t high)
    {
        m_mappedLow = low;
        m_mappedHigh = high;
    }

    // The pages whose memory ends below the top of the address range, or that have a name; each
    // page of the list is apart from the others inside the mapped window. Other pages reach the top
    // of the address range.
    const std::vector<DMemorySpace>& MemorySpaces() const { return m_memorySpaces; }
    void SetMemorySpaces(std::vector<DMemorySpace> spaces) { m_memorySpaces = std::move(spaces); }
    // The space of `page`; null when the list has none.
    const DMemorySpace* FindMemorySpace(uint32_t page) const;

    const std::string& TargetName() const { return m_targetName; }
    void SetTargetName(const std::string& name) { m_targetName = name; }

    // Where CALL returns into the debugger.
    const MappedAddress& CallAddress() const { return m_callAddress; }
    void SetCallAddress(const MappedAddress& address) { m_callAddress = address; }

    // String 4100 + type, or "Unknown Target: type %i" for a code without a name.
    static std::string Debrix_TypeName(int type);

    // The text of VERSION and the status dialog: name, type and buffer, window, breakpoint bytes.
    void StatusAsString(std::string& out) const;

    // Copies every field of `from` and installs its window as the program-wide mapped range.
    void SetInfo(const DTargetInfo& from);

private:
    int m_processorType = 0;
    int m_breakLength = 1;
    uint8_t m_breakBytes[kMaxBreakLength] = {};
    int m_targetBufferSize = 128;
    uint32_t m_mappedLow = 0;
    uint32_t m_mappedHigh = 0;
    std::string m_targetName;
    MappedAddress m_callAddress;
    std::vector<DMemorySpace> m_memorySpaces;
};
