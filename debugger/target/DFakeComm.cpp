/*
 * Plays a target out of a block of host memory. Open loads the bounds from the profile and
 * allocates the block; until then status, memory access and runs are refused. GetTargetStatus
 * adopts the expected processor type, which the register and run calls then compare against, so it
 * belongs before them. The bounds travel from the profile into the page's texts and back, and are
 * stored only once both texts have parsed.
 */
#include "debugger/target/DFakeComm.h"

#include <cstdio>
#include <new>

#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

// Has static storage, so the pointer handed out in GetTargetStatus stays valid after that call
// returns.
constexpr uint8_t kBreakInstruction = 0xFF;

// Pads to four digits, 0x80 giving "0080"; a larger number is not cut.
std::string Hex4(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

// A bound as the page's edit holds it: hexadecimal, no leading digit needed. -23 without a number.
int ReadBound(const std::string& text, int& value)
{
    GrParser parser;
    parser.Set(text.c_str());
    parser.EatWhite();
    unsigned number = 0;
    // A negative result is passed on as it is, and 0 means that no number was found. In both cases
    // `value` keeps what the caller put there.
    const int rc = parser.GetUINT(&number, 16, false);
    if (rc < 0)
        return rc;
    if (rc == 0)
        return GrError::OperandMissing;
    value = static_cast<int>(number);
    return 0;
}

}  // namespace

DFakeComm::DFakeComm(int processorType) : DComm(processorType)
{
    m_targetSetsBreakBytes = true;
}

DFakeComm::~DFakeComm()
{
    // Virtual dispatch no longer reaches a derived class from a destructor; the qualified name
    // makes that plain.
    DFakeComm::Close();
}

int DFakeComm::Open(FrameUi& ui)
{
    // Opening again drops the old block, so the memory starts from zeros each time.
    if (m_open)
        Close();
    DComm::Open(ui);
    Settings(false);
    // The trailing () zero-fills the block, and nothrow turns a failed allocation into a null
    // pointer, reported below as OutOfMemory with the interface left closed.
    m_memory.reset(new (std::nothrow) uint8_t[kMemorySize]());
    m_open = m_memory != nullptr;
    return m_open ? 0 : GrError::OutOfMemory;
}

// Can be called repeatedly: a second call finds m_open false and does nothing. The memory contents
// are lost.
int DFakeComm::Close()
{
    if (m_open) {
        m_memory.reset();
        m_open = false;
    }
    return 0;
}

void DFakeComm::Settings(bool store)
{
    // `store` picks the direction, so loading and saving share the same key names.
    GrRegistryManager profile(kProfileSection, store);
    profile.Integer("Low Mapped", m_lowMapped);
    profile.Integer("High Mapped", m_highMapped);
}

std::unique_ptr<DCommSettingsPage> DFakeComm::CreateSettingsPage()
{
    // Loads the bounds again, so the page starts from the profile and not from values left in
    // memory.
    Settings(false);
    auto page = std::make_unique<DCommSettingsPage>();
    page->description =
        "Simulates target memory and registers.  Does not simulate target execution.\n\n"
        "You can use this to play with Debrix and see how some of the commands operate.\n\n"
        "Complete operation requires a target.  Select &Options, Target &Communications from the menu.";
    // The paged region's group, its labels and its edits are hidden; their values still go round.
    for (const auto& [label, value] : {std::pair{"&Low Bound", m_lowMapped}, std::pair{"&High Bound", m_highMapped}}) {
        DCommSettingsField field = DCommSettingsField::MakeText(label, Hex4(value));
        field.SetGroup("Paged Region");
        field.SetHidden(true);
        // The order of adding matters: the low bound must land at index kLowBoundField and the
        // high bound at kHighBoundField, where EndSettingsPage looks for them.
        page->Add(std::move(field));
    }
    return page;
}

int DFakeComm::EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status)
{
    // Any status but 1 discards the texts and just closes the page.
    if (status == 1 && page) {
        page->ClearRefusal();
        // Both bounds are parsed into locals first, so a bad high bound leaves the low one
        // unchanged too. A refusal returns before the reset below, so the caller still has the
        // page with its failing field and message.
        int low = m_lowMapped;
        int high = m_highMapped;
        if (int rc = ReadBound(page->Field(kLowBoundField).Text(), low); rc < 0)
            return page->Refuse(kLowBoundField, rc);
        if (int rc = ReadBound(page->Field(kHighBoundField).Text(), high); rc < 0)
            return page->Refuse(kHighBoundField, rc);
        m_lowMapped = low;
        m_highMapped = high;
        Settings(true);
    }
    page.reset();
    return status;
}

int DFakeComm::GetTargetStatus(DTargetInfo& info)
{
    if (!m_open)
        return GrError::CannotInitComms;
    m_targetType = m_expectedType;
    info.SetProcessorType(m_targetType);
    info.SetTargetBufferSize(m_targetBufferSize);
    info.SetMappedWindow(static_cast<uint32_t>(m_lowMapped), static_cast<uint32_t>(m_highMapped));
    m_breakLength = 1;
    info.SetBreakInstruction(&kBreakInstruction, 1);
    info.SetTargetName(GrLoadString(StrId::DummyTargetName));
    return 0;
}

size_t DFakeComm::MemoryIndex(const MappedAddress& address, int offset)
{
    // The remainder keeps the index inside the block and wraps at the top: address 0xFFFF with
    // offset 1 gives index 0.
    return MappedAddress::Mask(address.Address() + static_cast<uint32_t>(offset)) % kMemorySize;
}

int DFakeComm::ReadMemory(const MappedAddress& address, uint8_t* destination, int count)
{
    if (!m_open)
        return GrError::CannotInitComms;
    // Goes byte by byte because a range may wrap past the end of the block, where a single copy
    // would overrun it. A count of 0 or less copies nothing.
    for (int i = 0; i < count; ++i)
        destination[i] = m_memory[MemoryIndex(address, i)];
    return 0;
}

int DFakeComm::WriteMemory(const MappedAddress& address, const uint8_t* source, int count)
{
    if (!m_open)
        return GrError::CannotInitComms;
    for (int i = 0; i < count; ++i)
        m_memory[MemoryIndex(address, i)] = source[i];
    return 0;
}

int DFakeComm::ReadRegisters(uint8_t*, int)
{
    // The register set's own block keeps what was written, so registers behave as memory cells.
    return m_targetType == m_expectedType ? 0 : GrError::WrongTargetType;
}

int DFakeComm::WriteRegisters(const uint8_t*, int)
{
    return m_targetType == m_expectedType ? 0 : GrError::WrongTargetType;
}

int DFakeComm::ReadPort(unsigned, uint8_t* value)
{
    *value = 0;
    // Each port reads as 0, whether or not the interface is open, and WritePort drops what it is
    // given.
    return 0;
}

int DFakeComm::WritePort(unsigned, uint8_t)
{
    return 0;
}

int DFakeComm::RunTarget(DCommCallback&)
{
    if (!m_open)
        return GrError::CannotInitComms;
    if (m_targetType != m_expectedType)
        return GrError::WrongTargetType;
    // Reached only when open and with the right type, so those two errors take precedence over the
    // general refusal to run. The callback is not used.
    return GrError::NotASimulator;
}

int DFakeComm::SetTargetBytes(BreakPointTableEntry*, int count, bool)
{
    // Reports all entries as handled without looking at them, so memory reads show the program's
    // own bytes even where breakpoints are set.
    return count;
}
