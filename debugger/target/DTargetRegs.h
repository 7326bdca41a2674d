#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/core/DRegisterValues.h"
#include "debugger/core/MappedAddress.h"

// One register as a view of the raw register block: the bits under `mask` of the little-endian
// word at `byteOffset`, its value right-aligned.
class DTargetRegister {
public:
    // `mask` is never 0: a view of no bits cannot be decoded.
    DTargetRegister(const char* name, int byteOffset, uint32_t mask, bool shown, bool changeable);
    DTargetRegister(const DTargetRegister&) = default;
    virtual ~DTargetRegister() = default;

    virtual uint32_t Value() const { return m_value; }
    // Upper-case hex, one digit per started four bits of the mask.
    virtual void ValueString(std::string& text) const;
    // Stores the value unchanged and marks the register dirty.
    virtual void SetValue(uint32_t value);
    // Decodes the value from the block and clears dirty; 0 or the transfer's error.
    virtual int Read(const uint8_t* block);
    // When dirty: clears dirty and encodes the value into the block (bits outside the mask stay).
    virtual int Write(uint8_t* block);

    // The number of set bits of the mask.
    int RegisterSize() const;
    // Bytes of the block the view spans from its offset.
    int SpanBytes() const;

    const std::string& Name() const { return m_name; }
    bool IsShown() const { return m_shown; }
    bool IsChangeable() const { return m_changeable; }
    int ByteOffset() const { return m_byteOffset; }
    uint32_t Mask() const { return m_mask; }
    bool IsDirty() const { return m_dirty; }

protected:
    std::string m_name;
    bool m_shown;
    bool m_changeable;
    int m_byteOffset;
    uint32_t m_mask;
    bool m_dirty = false;
    uint32_t m_value = 0;
};

// A register shown bit by bit: one '1' or '0' per bit of the mask, most significant first.
class DTargetRegisterBinary : public DTargetRegister {
public:
    using DTargetRegister::DTargetRegister;
    void ValueString(std::string& text) const override;
};

// A register the user defined over 1 to 4 bytes of target memory (DEFREG), in the target's byte order.
class DMemoryRegister : public DTargetRegister {
public:
    DMemoryRegister(const char* name, const MappedAddress& address, int byteCount);

    // Read from and written to target memory; the block plays no part.
    int Read(const uint8_t* block) override;
    int Write(uint8_t* block) override;

    const MappedAddress& Address() const { return m_address; }
    int ByteCount() const { return m_byteCount; }

private:
    MappedAddress m_address;
    int m_byteCount;
};

// The register set over one raw register block that the interface reads and writes as a whole.
// A front end derives from it, calls the base Initialize first and then adds its registers and sets
// the program-counter, page and state indexes.
class DTargetRegs : public DRegisterValues {
public:
    explicit DTargetRegs(int rawBlockSize);
    virtual ~DTargetRegs();
    DTargetRegs(const DTargetRegs&) = delete;
    DTargetRegs& operator=(const DTargetRegs&) = delete;

    // Allocates the zero-filled block once; -9 when it cannot.
    virtual int Initialize();
    // Page register (not written yet), then the program counter with an immediate write.
    virtual int SetExeAddress(const MappedAddress& at);
    virtual void GetExeAddress(MappedAddress& out) const;
    virtual int GetTargetState() const;
    // -136: pushing a return address needs the front end.
    virtual int PushAddress(const MappedAddress& address, bool far);

    int GetPageRegIndex() const { return m_pageIndex; }
    int GetPcRegIndex() const { return m_pcIndex; }
    int GetStateRegIndex() const { return m_stateIndex; }

    // With fromTarget the block is read from the interface first (its result returned; the registers
    // decode whatever it left) and the views are told.
    int Read(bool fromTarget);
    // At the end of a run: the interface fills the block, the registers decode it.
    int UpdateAfterRun();

    // Appends the register (the set owns it from then on) and returns its index; -27 (the register
    // dropped) when its view reaches past the end of the block.
    int Add(std::unique_ptr<DTargetRegister> reg);
    void Delete(int index);
    int Count() const { return static_cast<int>(m_registers.size()); }
    DTargetRegister* GetRegister(int index);
    const DTargetRegister* GetRegister(int index) const;
    // The first register of that name, ASCII case folded; -101 when none.
    int GetRegIndex(const char* name) const;
    // "" when out of range.
    const char* GetRegName(int index) const override;
    // 0 when out of range.
    uint32_t GetRegVal(int index) const override;
    // "????" when out of range.
    void GetValueString(int index, std::string& text) const;
    // -101 when there is no such register; with writeNow the block goes to the target at once.
    int PutRegVal(int index, uint32_t value, bool writeNow);

    std::string TargetStateString(int state) const;
    void SetTargetStateString(int state, const char* text);
    void InitializeTargetStateStrings(int firstId, int lastId);

    // Until the first user-defined register is added every register is permanent (the front end's,
    // never deleted by DEFREG); from then on those at or below the last permanent index are.
    bool IsPermanent(int index) const { return !m_permanentFixed || index <= m_lastPermanentIndex; }
    bool PermanentFixed() const { return m_permanentFixed; }
    int LastPermanentIndex() const { return m_lastPermanentIndex; }
    // Fixed once; later calls change nothing. A separate flag, not the index -1, marks "not yet":
    // a set whose first user register is its register 0 has no permanent register at all.
    void FixPermanentRegisters(int lastPermanentIndex);

    int RawBlockSize() const { return m_rawBlockSize; }
    const uint8_t* RawBlock() const { return m_block.get(); }
    uint8_t* RawBlock() { return m_block.get(); }

    // Who shows the registers: told, with this set, whenever its values or its list changed.
    void SetViewsChanged(std::function<void(const DTargetRegs&)> viewsChanged) { m_viewsChanged = std::move(viewsChanged); }
    void NotifyViews() const;

protected:
    // Every register encodes itself into the block, the block goes to the target, the registers
    // decode it again.
    int Write();

    int m_rawBlockSize;
    std::unique_ptr<uint8_t[]> m_block;
    int m_pcIndex = -1;
    int m_pageIndex = -1;
    int m_stateIndex = -1;
    std::vector<std::unique_ptr<DTargetRegister>> m_registers;
    std::vector<std::string> m_stateNames;

private:
    int m_lastPermanentIndex = -1;
    bool m_permanentFixed = false;
    std::function<void(const DTargetRegs&)> m_viewsChanged;
};
