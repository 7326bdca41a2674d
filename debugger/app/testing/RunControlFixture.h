#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DRunControl.h"
#include "grlib/GrProfileStore.h"

// Test-only names, kept apart from those of the other tests linked into the same program.
namespace runcontrol_test {

// A made-up processor small enough to write programs for by hand. Opcodes (addresses high byte first):
//   00 NOP; 01 hh ll CALL; 02 hh ll JMP; 03 dd branch by dd when the target's flag is set;
//   04 RET; 06 a step the disassembler carries out itself (the program counter moves on by one);
//   FF halt (stops the target, not at a breakpoint). The breakpoint instruction is A5 (or
//   A5 A5 A5 for a three-byte one).
namespace tiny {
constexpr uint8_t NOP = 0x00, CALL = 0x01, JMP = 0x02, BR = 0x03, RET = 0x04, SELF = 0x06, HALT = 0xFF, BRK = 0xA5;
constexpr int kStateBreakpoint = 1;
constexpr int kStateHalted = 2;
}  // namespace tiny

// The scripted target: RunTarget "executes" the program in its memory at once, up to a step limit,
// and posts CM_STOPPED when it met the breakpoint instruction or a halt; a program that loops stays
// running until HALT or RESET. Its memory, program counter, return stack and faults are the test's.
class ScriptedComm : public DComm {
public:
    std::vector<uint8_t> memory = std::vector<uint8_t>(65536, 0);
    uint32_t pc = 0;
    int state = 0;
    bool branchTaken = false;
    std::vector<uint32_t> stack;
    int breakLength = 1;
    // Faults and capabilities a test chooses.
    int runResult = 0;           // non-zero: RunTarget refuses with it
    int ignoreWriteAt = -1;      // writes to this address are lost
    int hardwareBreakpoints = 0; // how many the target takes as hardware ones
    int runs = 0;
    int stops = 0;

    ScriptedComm() : DComm(4)
    {
        m_hasCall = true;
        m_hasStop = true;
        m_hasReset = true;
    }
    int Open(FrameUi& ui) override
    {
        m_open = true;
        return DComm::Open(ui);
    }
    void SetTalkWhileRunning(bool on) { m_hasTalkWhileRunning = on; }
    void SetHasStop(bool on) { m_hasStop = on; }
    void SetBreakLength(int length)
    {
        breakLength = length;
        m_breakLength = length;
        const uint8_t bytes[4] = {tiny::BRK, tiny::BRK, tiny::BRK, tiny::BRK};
        DModel::TargetInfo().SetBreakInstruction(bytes, length);
    }
    void UseHardware(int count)
    {
        hardwareBreakpoints = count;
        m_targetSetsBreakBytes = count > 0;
    }

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override
    {
        page.reset();
        return status;
    }
    int GetTargetStatus(DTargetInfo& info) override
    {
        info.SetProcessorType(4);
        const uint8_t bytes[4] = {tiny::BRK, tiny::BRK, tiny::BRK, tiny::BRK};
        info.SetBreakInstruction(bytes, breakLength);
        return 0;
    }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i)
            destination[i] = memory[(address.Address() + i) & 0xFFFF];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const uint32_t at = (address.Address() + i) & 0xFFFF;
            if (static_cast<int>(at) != ignoreWriteAt)
                memory[at] = source[i];
        }
        return 0;
    }
    // The register block: A, PC low, PC high, state.
    int ReadRegisters(uint8_t* block, int size) override
    {
        if (size >= 4) {
            block[1] = static_cast<uint8_t>(pc);
            block[2] = static_cast<uint8_t>(pc >> 8);
            block[3] = static_cast<uint8_t>(state);
        }
        return 0;
    }
    int WriteRegisters(const uint8_t* block, int size) override
    {
        if (size >= 4)
            pc = block[1] | (block[2] << 8);
        return 0;
    }
    int ReadPort(unsigned port, uint8_t* value) override
    {
        *value = static_cast<uint8_t>(port + 1);
        return 0;
    }
    int WritePort(unsigned port, uint8_t value) override
    {
        portWrites.push_back({port, value});
        return 0;
    }
    std::vector<std::pair<unsigned, uint8_t>> portWrites;

    int TestForHardwareBreakpoint(BreakPointTableEntry& entry, int hardwareInUse) override
    {
        entry.hardware = false;
        if (hardwareBreakpoints == 0)
            return 0;
        if (hardwareInUse >= hardwareBreakpoints)
            return -1;
        entry.hardware = true;
        return 1;
    }
    int RunTarget(DCommCallback& callback) override
    {
        if (runResult != 0)
            return runResult;
        DComm::RunTarget(callback);
        ++runs;
        for (int executed = 0; executed < 1000; ++executed) {
            if (AtBreakInstruction()) {
                Stop(tiny::kStateBreakpoint);
                return 0;
            }
            if (!Execute()) {
                Stop(tiny::kStateHalted);
                return 0;
            }
        }
        return 0;  // still running: an endless loop
    }
    int FinishRunTarget(uint8_t* block, int size) override
    {
        ReadRegisters(block, size);
        return DComm::FinishRunTarget(block, size);
    }
    int StopTarget() override
    {
        state = tiny::kStateHalted;
        PostMessageA(CM_STOPPED, 0);
        return 0;
    }
    int ResetTarget(CommandContext&) override
    {
        pc = 0;
        state = 0;
        stack.clear();
        return 0;
    }

protected:
    // Hardware breakpoints take no bytes; the others go through the common algorithm.
    int SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert) override
    {
        for (int i = 0; i < count; ++i) {
            if (!entries[i].hardware && DComm::SetTargetBytes(&entries[i], 1, insert) != 1)
                return i;
        }
        return count;
    }

private:
    bool AtBreakInstruction() const
    {
        for (int i = 0; i < breakLength; ++i) {
            if (memory[(pc + i) & 0xFFFF] != tiny::BRK)
                return false;
        }
        return true;
    }
    uint32_t Word(uint32_t at) const { return (memory[at & 0xFFFF] << 8) | memory[(at + 1) & 0xFFFF]; }
    // One instruction; false at a halt.
    bool Execute()
    {
        switch (memory[pc]) {
        case tiny::NOP: pc = (pc + 1) & 0xFFFF; return true;
        case tiny::CALL: stack.push_back((pc + 3) & 0xFFFF); pc = Word(pc + 1); return true;
        case tiny::JMP: pc = Word(pc + 1); return true;
        case tiny::BR:
            pc = branchTaken ? (pc + 2 + static_cast<int8_t>(memory[(pc + 1) & 0xFFFF])) & 0xFFFF : (pc + 2) & 0xFFFF;
            return true;
        case tiny::RET:
            if (stack.empty())
                return false;
            pc = stack.back();
            stack.pop_back();
            return true;
        default: return false;
        }
    }
    void Stop(int newState)
    {
        state = newState;
        ++stops;
        PostMessageA(CM_STOPPED, 0);
    }
};

// Where the made-up instructions can go next, as the step logic asks.
class TinyDisassembler : public DDisassembler {
public:
    explicit TinyDisassembler(ScriptedComm& comm) : DDisassembler(3), m_comm(comm) {}

protected:
    const char* OpCodeMnemonic(int opcode) override
    {
        switch (opcode) {
        case tiny::NOP: return "NOP";
        case tiny::CALL: return "CALL";
        case tiny::JMP: return "JMP";
        case tiny::BR: return "BR";
        case tiny::RET: return "RET";
        default: return "???";
        }
    }
    void DecodeArguments(int opcode) override
    {
        switch (opcode) {
        case tiny::CALL:
        case tiny::JMP: {
            const uint32_t high = ByteAtLocptr();
            const MappedAddress target(0, (high << 8) | ByteAtLocptr());
            if (opcode == tiny::CALL)
                DoCall(target);
            else if (m_mode != DIS_DISPLAY)
                m_locptr = target;
            break;
        }
        case tiny::BR: Branch(); break;
        case tiny::RET:
            if (m_mode != DIS_DISPLAY && !m_comm.stack.empty())
                m_locptr = MappedAddress(0, m_comm.stack.back());
            break;
        case tiny::SELF:
            if (m_mode != DIS_DISPLAY) {
                DTargetRegs& registers = DModel::Registers();
                registers.PutRegVal(registers.GetPcRegIndex(), m_start.Address() + 1, true);
                m_simulatedExecution = true;
            }
            break;
        default: break;
        }
    }

private:
    ScriptedComm& m_comm;
};

// A, the program counter and the target state over a 4-byte block; a return address is pushed on
// the scripted target's stack.
class TinyRegs : public DTargetRegs {
public:
    explicit TinyRegs(ScriptedComm*& comm) : DTargetRegs(4), m_comm(comm) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 1, 0xFFFF, true, true));
        m_stateIndex = Add(std::make_unique<DTargetRegister>("STATE", 3, 0xFF, false, false));
        return 0;
    }
    int PushAddress(const MappedAddress& address, bool far) override
    {
        if (far)
            return -136;
        m_comm->stack.push_back(address.Address());
        return 0;
    }

private:
    ScriptedComm*& m_comm;
};

// The scripted target behind a target model, a frame that records what it asked of windows, and
// the made-up disassembler.
class RunControlFixture : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    ScriptedComm* commPointer = nullptr;
    std::unique_ptr<ScriptedComm> comm;
    std::unique_ptr<TinyDisassembler> disassembler;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    // The program as loaded: what memory must hold whenever the target is stopped.
    std::vector<uint8_t> image;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto regs = std::make_unique<TinyRegs>(commPointer);
        ASSERT_EQ(regs->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
        comm = std::make_unique<ScriptedComm>();
        commPointer = comm.get();
        ASSERT_EQ(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        comm->SetBreakLength(1);
        image = comm->memory;
        disassembler = std::make_unique<TinyDisassembler>(*comm);
        SetCurrentDisassembler(disassembler.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);
    }
    void TearDown() override
    {
        SetCurrentDisassembler(nullptr);
        frame.reset();
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    // Loads `bytes` at `address` into the target and into the image.
    void Load(uint32_t address, std::vector<uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), comm->memory.begin() + address);
        image = comm->memory;
    }
    void SetPC(uint32_t address)
    {
        comm->pc = address;
        ASSERT_EQ(DModel::Registers().Read(true), 0);
    }
    uint32_t PC() const
    {
        MappedAddress exe;
        DModel::Registers().GetExeAddress(exe);
        return exe.Address();
    }
    int Run(const char* line) { return frame->InterpretCommand(line); }
    // Delivers posted messages until none are left: each stop may start the next step.
    void Pump()
    {
        for (int round = 0; round < 1000 && !ui.posted.empty(); ++round)
            ui.PumpMessages();
    }
    bool Idle() const
    {
        return !comm->IsRunning() && !TheStepCallback().IsBusy() && !TheGoCallback().IsBusy();
    }
    // The one temporary breakpoint at `address`: 0 or the table's error.
    int SetTemporary(const MappedAddress& address)
    {
        std::string messageArgument;
        return DModel::BreakTable().SetTemporary(address, messageArgument);
    }
    // True when no breakpoint byte is left: memory holds the program as loaded.
    bool MemoryClean() const { return comm->memory == image; }
};

}  // namespace runcontrol_test
