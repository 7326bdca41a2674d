#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "front51/DSimCpu.h"

class DSimMemory;
class DSimPeripheral;

// The simulated 8051: registers, SFRs with peripheral hooks, and every opcode, executing from the
// simulator's memory image. No timers or interrupts: timer and port SFRs are plain bytes.
// Not thread-safe: DSimCore calls it under the simulator's lock.
class DSim51Cpu final : public DSimCpu {
public:
    // Memory spaces as pages of the memory image and of debugger addresses.
    static constexpr unsigned kPageData = 0;     // internal RAM 0x00-0xFF
    static constexpr unsigned kPageBit = 11;     // bit addresses (debugger access only)
    static constexpr unsigned kPageCode = 12;
    static constexpr unsigned kPageXdata = 13;
    static constexpr unsigned kPageDirect = 15;  // direct bytes: RAM below 0x80, SFRs from 0x80
    // The last address of internal RAM, of the bits and of the direct bytes: each has 256.
    static constexpr unsigned kInternalRamTop = 0xFF;

    static constexpr int kRegisterBlockSize = 19;
    static constexpr std::uint8_t kBreakpointOpcode = 0xA5;

    // SFR addresses used by the CPU itself.
    static constexpr unsigned ACC = 0xE0, B = 0xF0, PSW = 0xD0, SP = 0x81, DPL = 0x82, DPH = 0x83, IE = 0xA8;
    static constexpr unsigned P0 = 0x80, P1 = 0x90, P2 = 0xA0, P3 = 0xB0;
    // PSW bits.
    static constexpr std::uint8_t CY = 0x80, AC = 0x40, OV = 0x04, P = 0x01;

    explicit DSim51Cpu(DSimMemory& memory);

    // Takes the fast-path pointers to internal RAM, code and external data from the memory image. Call
    // after every change of its window and after it was cleared. The window must be none or 0..0xFFFF.
    void BindMemory();
    bool IsBound() const { return m_iram != nullptr; }
    void UnbindMemory();

    // Clears the 128 SFR bytes and all SFR hooks.
    void ClearSfrs();
    // Hooks of the SFR at `address` (0x80..0xFF); null removes one side.
    void SetSfrReadHook(unsigned address, DSimPeripheral* peripheral);
    void SetSfrWriteHook(unsigned address, DSimPeripheral* peripheral);

    // DSimCpu.
    int GetRegisterBlock(unsigned char* block, int size) override;
    int PutRegisterBlock(const unsigned char* block, int size) override;
    int ExecuteInstruction() override;
    int ResetCpu() override;
    DSimBatchEnd ExecuteBatch(int maxCount) override;
    void RequestPause() override { m_batchEnd = DSimBatchEnd::Paused; }
    int ReadMemory(unsigned page, unsigned address, unsigned char* dst, int count) override;
    int WriteMemory(unsigned page, unsigned address, const unsigned char* src, int count) override;
    int ReadPort(unsigned port, unsigned char* value) override;
    int WritePort(unsigned port, unsigned char value) override;

    // Accessors by memory space. Direct and Bit go through SFR hooks; the SFR byte accessors do not.
    std::uint8_t Code(unsigned address) const { return m_code[address & 0xFFFF]; }
    std::uint8_t Xdata(unsigned address) const { return m_xram[address & 0xFFFF]; }
    std::uint8_t Indirect(unsigned address) const { return m_iram[address & 0xFF]; }
    std::uint8_t Direct(unsigned address);
    void SetDirect(unsigned address, std::uint8_t value);
    bool Bit(unsigned bitAddress);
    // Direct and Bit as the debugger sees them: a hooked SFR is peeked, its peripheral unchanged.
    std::uint8_t PeekDirect(unsigned address) const;
    bool PeekBit(unsigned bitAddress) const;
    void SetBit(unsigned bitAddress, bool value);
    std::uint8_t Sfr(unsigned address) const { return m_sfr[address & 0x7F]; }
    void SetSfr(unsigned address, std::uint8_t value) { m_sfr[address & 0x7F] = value; }

    unsigned PC() const { return m_pc; }
    void SetPC(unsigned pc) { m_pc = static_cast<std::uint16_t>(pc); }
    std::uint8_t A() const { return m_sfr[ACC - 0x80]; }
    void SetA(std::uint8_t value);
    // Machine cycles executed since construction.
    std::uint64_t Cycles() const { return m_cycles; }
    // Instructions executed since construction.
    std::uint64_t Instructions() const { return m_instructions; }

    // Length in bytes and machine cycles of each opcode.
    static unsigned InstructionLength(std::uint8_t opcode);
    static unsigned InstructionCycles(std::uint8_t opcode);

private:
    struct HookPair {
        DSimPeripheral* read = nullptr;
        DSimPeripheral* write = nullptr;
    };
    using Routine = void (*)(DSim51Cpu&);
    template <unsigned Op> static void Execute(DSim51Cpu& cpu);
    template <std::size_t... Ops> static constexpr std::array<Routine, 256> MakeRoutines(std::index_sequence<Ops...>);
    static const std::array<Routine, 256> kRoutines;

    // True while the memory image keeps pages apart: page 0 is then internal RAM alone, 256 bytes;
    // with one shared space it is the whole 64 KB that code and external data share.
    bool InternalRamApart() const;
    std::uint8_t Fetch() { return m_code[m_pc++]; }
    std::uint8_t& Psw() { return m_sfr[PSW - 0x80]; }
    std::uint8_t& Reg(unsigned n) { return m_iram[(m_sfr[PSW - 0x80] & 0x18) | n]; }
    std::uint8_t& AtR(unsigned i) { return m_iram[Reg(i)]; }
    std::uint8_t& SpByte() { return m_sfr[SP - 0x80]; }
    // The external address of MOVX @Ri: the P2 latch drives the high byte, Ri the low byte.
    unsigned PagedAddress(unsigned i) { return (m_sfr[P2 - 0x80] << 8) | Reg(i); }
    unsigned Dptr() const { return (m_sfr[DPH - 0x80] << 8) | m_sfr[DPL - 0x80]; }
    void SetDptr(unsigned value);
    std::uint8_t ReadSfr(unsigned address);
    void WriteSfr(unsigned address, std::uint8_t value);
    void Push(std::uint8_t value);
    std::uint8_t Pop();
    void Jump(std::int8_t offset) { m_pc = static_cast<std::uint16_t>(m_pc + offset); }
    void SetCarry(bool carry) { Psw() = carry ? (Psw() | CY) : (Psw() & ~CY); }
    bool Carry() { return (Psw() & CY) != 0; }
    void Add(std::uint8_t operand, unsigned carryIn);
    void Subb(std::uint8_t operand);
    void DecimalAdjust();
    void ExecuteOne();
    template <unsigned Op> std::uint8_t Source();
    template <unsigned Op> std::uint8_t& Target();
    struct BitLocation {
        unsigned address;   // direct address of the byte that holds the bit
        std::uint8_t mask;
    };
    static BitLocation LocateBit(unsigned bitAddress);

    DSimMemory& m_memory;
    std::uint8_t* m_iram = nullptr;
    std::uint8_t* m_code = nullptr;
    std::uint8_t* m_xram = nullptr;
    std::uint16_t m_pc = 0;
    std::array<std::uint8_t, 128> m_sfr{};
    std::array<HookPair, 128> m_sfrHooks{};
    DSimBatchEnd m_batchEnd = DSimBatchEnd::Completed;
    std::uint64_t m_cycles = 0;
    std::uint64_t m_instructions = 0;
};
