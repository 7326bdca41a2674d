/*
 * Lets a disassembler run against a complete but simulated debugger. SetUp builds a model with a
 * program counter and a page register and attaches an interface backed by a plain array; a test
 * then stores instruction bytes with Put and runs dis over them. The small decoder exercises the
 * framework's branch, call, operand and error paths, and FakeNames stands in for a symbol table.
 * The model borrows the interface, so it is killed while the fixture's members still exist.
 */
#pragma once
// The disassembler framework's fixture: a small instruction set over 64 KB of target memory.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debugger/target/DComm.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// 64 KB of target memory; reads from `failReadFrom` upwards fail with -13.
class MemoryComm : public DComm {
public:
    // Marks the interface as open directly, so the tests need no Open call.
    MemoryComm() : DComm(4) { m_open = true; }
    // Zero-filled, so memory a test has not written decodes as NOP.
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    // A negative value turns the fault off. Being signed and wider than 16 bits where long is at
    // least 32, it can hold -1 as well as any address up to 0xFFFF.
    long failReadFrom = -1;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>&, int status) override { return status; }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Addresses wrap at 64 KB: two bytes read from 0xFFFF come from 0xFFFF and 0x0000. The
            // fault is tested on the wrapped address.
            const uint32_t at = (address.Address() + static_cast<uint32_t>(i)) & 0xFFFF;
            // Bytes before the fault are already copied when this returns. With failReadFrom at
            // 0x1000, a read of four bytes from 0x0FFE fills two of them and then fails.
            if (failReadFrom >= 0 && at >= static_cast<uint32_t>(failReadFrom))
                return GrError::NoResponse;
            destination[i] = memory[at];
        }
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        for (int i = 0; i < count; ++i)
            memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF] = source[i];
        return 0;
    }
    int ReadRegisters(uint8_t*, int) override { return 0; }
    int WriteRegisters(const uint8_t*, int) override { return 0; }
    int ReadPort(unsigned, uint8_t* value) override
    {
        *value = 0;
        return 0;
    }
    int WritePort(unsigned, uint8_t) override { return 0; }
};

// A small instruction set for the framework:
//   00 NOP; 10 d BRA (conditional); 11 d JR (unconditional); 20 hi lo CALL; 30 b DIR (byte operand);
//   40 hi lo SYM (code address); EE ERR (the decoder fails with -27); anything else "???".
class TestDisassembler : public DDisassembler {
public:
    TestDisassembler() : DDisassembler(4) {}

protected:
    const char* OpCodeMnemonic(int opcode) override
    {
        switch (opcode) {
        case 0x00: return "NOP";
        case 0x10: return "BRA";
        case 0x11: return "JR";
        case 0x20: return "CALL";
        case 0x30: return "DIR";
        case 0x40: return "SYM";
        case 0xEE: return "ERR";
        default: return "???";
        }
    }
    void DecodeArguments(int opcode) override
    {
        switch (opcode) {
        case 0x10: Branch(); break;
        case 0x11: UnconditionalBranch(); break;
        case 0x20:
        case 0x40: {
            // Two statements fix the order of the fetches, high byte first; within one expression
            // C++ would not guarantee it. The bytes 20 12 34 give target 0x1234 in the page of the
            // instruction.
            const uint32_t high = ByteAtLocptr();
            const uint32_t low = ByteAtLocptr();
            const MappedAddress target(m_start.Page(), (high << 8) | low);
            RelToBase(target, SHOW_CODE);
            // SYM shows its address in the same way but does not go through the call handling.
            if (opcode == 0x20)
                DoCall(target);
            break;
        }
        case 0x30: RelToBase(MappedAddress(0, ByteAtLocptr()), SHOW_BYTE); break;
        // The function returns void, so a decoding failure is reported through m_error.
        case 0xEE: m_error = GrError::IllegalValue; break;
        default: Inherent(); break;
        }
    }
};

// A symbol table that names one address, and remembers the labels asked for.
class FakeNames : public DAddressNames {
public:
    MappedAddress named;
    std::string name;
    std::vector<uint32_t> autoLabels;

    bool SymbolicAddress(std::string& out, const MappedAddress& address, int style) override
    {
        // The page is not compared, so the name matches this offset in any page.
        if (address.Address() == named.Address()) {
            out = name;
            return true;
        }
        // The numeric text is filled in even though the result is false, so the caller has
        // something to show either way.
        out = NumericAddressText(address, style);
        return false;
    }
    // Keeps requests in order with duplicates, so a test can count them.
    void AutoGenerate(const MappedAddress& address) override { autoLabels.push_back(address.Address()); }
};

// A program counter and a page register, as a front end's set has them.
class TestRegs : public DTargetRegs {
public:
    TestRegs() : DTargetRegs(3) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 0, 0xFFFF, true, true));
        m_pageIndex = Add(std::make_unique<DTargetRegister>("PG", 2, 0xFF, true, true));
        return 0;
    }
};

class DDisassemblerTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    MemoryComm comm;
    // Members are constructed before SetUp runs, so this constructor cannot rely on the model or
    // profile store that SetUp installs.
    TestDisassembler dis;
    DTargetRegs* registers = nullptr;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        auto regs = std::make_unique<TestRegs>();
        regs->Initialize();
        // Taken before the set is moved into the model, which owns it from then on; the pointer
        // dangles once Kill has run.
        registers = regs.get();
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(regs));
        DModel::SetCommInterface(&comm);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the profile store stays current for as long as the model
        // exists.
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    void Put(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        // Wraps as the interface does: Put(0xFFFF, {0x10, 0x02}) stores the second byte at 0x0000.
        for (uint8_t b : bytes)
            comm.memory[address++ & 0xFFFF] = b;
    }
};

}  // namespace
