/*
 * Keeps the description of the connected target and renders it as status text. Setters change this
 * record alone; SetInfo also publishes the mapped window to MappedAddress, which address handling
 * shares.
 */
#include "debugger/core/DTargetInfo.h"

#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

DTargetInfo::DTargetInfo()
{
    const auto name = GrFindString(StrId::DummyTargetName);
    m_targetName = name ? std::string(*name) : std::string("Dummy Target");
}

int DTargetInfo::SetBreakInstruction(const uint8_t* bytes, int length)
{
    if (length < 1 || length > kMaxBreakLength || bytes == nullptr)
        return GrError::IllegalValue;
    // Zeroing the tail leaves nothing of a longer earlier instruction: length 1 after length 3
    // clears bytes 1 to 3.
    for (int i = 0; i < kMaxBreakLength; ++i)
        m_breakBytes[i] = i < length ? bytes[i] : 0;
    m_breakLength = length;
    return 0;
}

std::string DTargetInfo::Debrix_TypeName(int type)
{
    // A negative code would pick a string below the name base.
    if (type >= 0) {
        if (const auto name = GrFindString(StrId::ProcessorNameBase + type))
            return std::string(*name);
    }
    return GrFormat(GrLoadString(StrId::UnknownTarget), {type});
}

void DTargetInfo::StatusAsString(std::string& out) const
{
    out = "\r\n" + m_targetName;
    out += GrFormat(GrLoadString(StrId::TargetTypeAndBuffer), {Debrix_TypeName(m_processorType), m_targetBufferSize});
    if (m_mappedHigh != 0)
        out += GrFormat(GrLoadString(StrId::MappedFrom), {m_mappedLow, m_mappedHigh});
    out += GrLoadString(StrId::BreakpointInstruction);
    for (int i = 0; i < m_breakLength; ++i)
        out += GrFormat(" %02X", {static_cast<unsigned>(m_breakBytes[i])});
}

const DMemorySpace* DTargetInfo::FindMemorySpace(uint32_t page) const
{
    for (const DMemorySpace& space : m_memorySpaces) {
        // The pointer aims into the vector, so SetMemorySpaces or SetInfo can leave it dangling.
        if (space.page == page)
            return &space;
    }
    return nullptr;
}

void DTargetInfo::SetInfo(const DTargetInfo& from)
{
    *this = from;
    // An empty window is passed on too, replacing the previous target's range.
    MappedAddress::SetMappedRange(m_mappedLow, m_mappedHigh);
}
