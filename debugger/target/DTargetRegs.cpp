#include "debugger/target/DTargetRegs.h"

#include <bit>
#include <cstdio>
#include <new>

#include "debugger/target/DComm.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/target/DModel.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

uint32_t MaskFor(int byteCount)
{
    return byteCount >= 4 ? 0xFFFFFFFFu : (1u << (8 * byteCount)) - 1;
}

}  // namespace

DTargetRegister::DTargetRegister(const char* name, int byteOffset, uint32_t mask, bool shown, bool changeable)
    : m_name(name ? name : ""), m_shown(shown), m_changeable(changeable), m_byteOffset(byteOffset), m_mask(mask)
{
}

void DTargetRegister::ValueString(std::string& text) const
{
    const int digits = (RegisterSize() + 3) / 4;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, m_value);
    text = buffer;
}

void DTargetRegister::SetValue(uint32_t value)
{
    m_value = value;
    m_dirty = true;
}

int DTargetRegister::SpanBytes() const
{
    return m_mask == 0 ? 0 : (31 - std::countl_zero(m_mask)) / 8 + 1;
}

int DTargetRegister::RegisterSize() const
{
    return std::popcount(m_mask);
}

int DTargetRegister::Read(const uint8_t* block)
{
    uint32_t word = 0;
    for (int k = 0; k < SpanBytes(); ++k)
        word |= static_cast<uint32_t>(block[m_byteOffset + k]) << (8 * k);
    m_value = (word & m_mask) >> std::countr_zero(m_mask);
    m_dirty = false;
    return 0;
}

int DTargetRegister::Write(uint8_t* block)
{
    if (!m_dirty)
        return 0;
    m_dirty = false;
    const uint32_t bits = (m_value << std::countr_zero(m_mask)) & m_mask;
    const int span = SpanBytes();
    uint32_t word = 0;
    for (int k = 0; k < span; ++k)
        word |= static_cast<uint32_t>(block[m_byteOffset + k]) << (8 * k);
    word = (word & ~m_mask) | bits;
    for (int k = 0; k < span; ++k)
        block[m_byteOffset + k] = static_cast<uint8_t>(word >> (8 * k));
    return 0;
}

void DTargetRegisterBinary::ValueString(std::string& text) const
{
    text.clear();
    const uint32_t value = m_value;
    for (int bit = RegisterSize() - 1; bit >= 0; --bit)
        text += ((value >> bit) & 1u) ? '1' : '0';
}

DMemoryRegister::DMemoryRegister(const char* name, const MappedAddress& address, int byteCount)
    : DTargetRegister(name, 0, MaskFor(byteCount), true, true), m_address(address), m_byteCount(byteCount)
{
}

int DMemoryRegister::Read(const uint8_t*)
{
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    uint8_t bytes[4] = {};
    if (int rc = DModel::TargetComm().ReadMemory(m_address, bytes, m_byteCount); rc != 0)
        return rc;
    const DDataInfo& data = DModel::DataInfo();
    uint32_t value = bytes[0];
    if (m_byteCount == 2)
        data.GetTargetU16(&value, bytes);
    else if (m_byteCount == 3)
        data.GetTargetU24(&value, bytes);
    else if (m_byteCount == 4)
        data.GetTargetU32(&value, bytes);
    m_value = value;
    m_dirty = false;
    return 0;
}

int DMemoryRegister::Write(uint8_t*)
{
    if (!m_dirty)
        return 0;
    m_dirty = false;
    uint8_t bytes[4] = {};
    const DDataInfo& data = DModel::DataInfo();
    if (m_byteCount == 1)
        bytes[0] = static_cast<uint8_t>(m_value);
    else if (m_byteCount == 2)
        data.PutTargetU16(bytes, m_value);
    else if (m_byteCount == 3)
        data.PutTargetU24(bytes, m_value);
    else
        data.PutTargetU32(bytes, m_value);
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    return DModel::TargetComm().WriteMemory(m_address, bytes, m_byteCount);
}

DTargetRegs::DTargetRegs(int rawBlockSize) : m_rawBlockSize(rawBlockSize)
{
}

DTargetRegs::~DTargetRegs() = default;

int DTargetRegs::Initialize()
{
    if (!m_block) {
        m_block.reset(new (std::nothrow) uint8_t[static_cast<size_t>(m_rawBlockSize > 0 ? m_rawBlockSize : 1)]());
        if (!m_block)
            return GrError::OutOfMemory;
    }
    return 0;
}

int DTargetRegs::SetExeAddress(const MappedAddress& at)
{
    PutRegVal(m_pageIndex, at.Page(), false);
    return PutRegVal(m_pcIndex, at.Address(), true);
}

void DTargetRegs::GetExeAddress(MappedAddress& out) const
{
    out.Set(GetRegVal(m_pageIndex) & 0xFF, GetRegVal(m_pcIndex));
}

int DTargetRegs::GetTargetState() const
{
    return static_cast<int>(GetRegVal(m_stateIndex));
}

int DTargetRegs::PushAddress(const MappedAddress&, bool)
{
    return GrError::NotSupported;
}

int DTargetRegs::Read(bool fromTarget)
{
    // The base's allocation only: a front end's Initialize also adds its registers.
    if (int rc = DTargetRegs::Initialize(); rc != 0)
        return rc;
    int rc = 0;
    if (fromTarget)
        rc = DModel::HasCommInterface() ? DModel::TargetComm().ReadRegisters(m_block.get(), m_rawBlockSize)
                                        : GrError::CannotInitComms;
    for (auto& reg : m_registers)
        reg->Read(m_block.get());
    if (fromTarget)
        NotifyViews();
    return rc;
}

int DTargetRegs::UpdateAfterRun()
{
    // The base's allocation only: a front end's Initialize also adds its registers.
    if (int rc = DTargetRegs::Initialize(); rc != 0)
        return rc;
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    const int rc = DModel::TargetComm().FinishRunTarget(m_block.get(), m_rawBlockSize);
    Read(false);
    return rc;
}

int DTargetRegs::Write()
{
    // The base's allocation only: a front end's Initialize also adds its registers.
    if (int rc = DTargetRegs::Initialize(); rc != 0)
        return rc;
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // A memory register writes target memory here; its own result is not examined.
    for (auto& reg : m_registers)
        reg->Write(m_block.get());
    const int rc = DModel::TargetComm().WriteRegisters(m_block.get(), m_rawBlockSize);
    Read(false);
    return rc;
}

int DTargetRegs::Add(std::unique_ptr<DTargetRegister> reg)
{
    const bool inMemory = dynamic_cast<DMemoryRegister*>(reg.get()) != nullptr;
    if (!reg || reg->Mask() == 0 ||
        (!inMemory && (reg->ByteOffset() < 0 || reg->ByteOffset() + reg->SpanBytes() > m_rawBlockSize)))
        return GrError::IllegalValue;
    m_registers.push_back(std::move(reg));
    return Count() - 1;
}

void DTargetRegs::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_registers.erase(m_registers.begin() + index);
}

DTargetRegister* DTargetRegs::GetRegister(int index)
{
    return index >= 0 && index < Count() ? m_registers[static_cast<size_t>(index)].get() : nullptr;
}

const DTargetRegister* DTargetRegs::GetRegister(int index) const
{
    return index >= 0 && index < Count() ? m_registers[static_cast<size_t>(index)].get() : nullptr;
}

int DTargetRegs::GetRegIndex(const char* name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (GrEqualNoCase(m_registers[static_cast<size_t>(i)]->Name(), name ? name : ""))
            return i;
    }
    return GrError::NoSuchRegister;
}

const char* DTargetRegs::GetRegName(int index) const
{
    const DTargetRegister* reg = GetRegister(index);
    return reg ? reg->Name().c_str() : "";
}

uint32_t DTargetRegs::GetRegVal(int index) const
{
    const DTargetRegister* reg = GetRegister(index);
    return reg ? reg->Value() : 0;
}

void DTargetRegs::GetValueString(int index, std::string& text) const
{
    const DTargetRegister* reg = GetRegister(index);
    if (reg)
        reg->ValueString(text);
    else
        text = "????";
}

int DTargetRegs::PutRegVal(int index, uint32_t value, bool writeNow)
{
    DTargetRegister* reg = GetRegister(index);
    if (!reg)
        return GrError::NoSuchRegister;
    reg->SetValue(value);
    if (!writeNow)
        return 0;
    const int rc = Write();
    NotifyViews();
    return rc;
}

std::string DTargetRegs::TargetStateString(int state) const
{
    if (state >= 0 && state < static_cast<int>(m_stateNames.size()) && !m_stateNames[static_cast<size_t>(state)].empty())
        return m_stateNames[static_cast<size_t>(state)];
    return GrFormat(GrLoadString(StrId::StateNumber), {state});
}

void DTargetRegs::SetTargetStateString(int state, const char* text)
{
    if (state < 0)
        return;
    if (static_cast<size_t>(state) >= m_stateNames.size())
        m_stateNames.resize(static_cast<size_t>(state) + 1);
    m_stateNames[static_cast<size_t>(state)] = text ? text : "";
}

void DTargetRegs::InitializeTargetStateStrings(int firstId, int lastId)
{
    for (int id = firstId; id <= lastId; ++id) {
        const int state = id - firstId;
        if (GrHasString(id))
            SetTargetStateString(state, GrLoadString(id).c_str());
        else
            SetTargetStateString(state, GrFormat(GrLoadString(StrId::StateNumber), {state}).c_str());
    }
}

void DTargetRegs::FixPermanentRegisters(int lastPermanentIndex)
{
    if (m_permanentFixed)
        return;
    m_permanentFixed = true;
    m_lastPermanentIndex = lastPermanentIndex;
}

void DTargetRegs::NotifyViews() const
{
    if (m_viewsChanged)
        m_viewsChanged(*this);
}
