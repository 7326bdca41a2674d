#pragma once
// The assembler framework's fixture: a small instruction set over a target memory that counts writes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "debugger/core/DParser.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Target memory that counts the writes it takes.
class WriteCountingComm : public DComm {
public:
    WriteCountingComm() : DComm(4) { m_open = true; }
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0xAA);
    int writes = 0;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>&, int status) override { return status; }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i)
            destination[i] = memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        ++writes;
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
    void SetOpen(bool open) { m_open = open; }
};

// A small instruction set for the framework. Columns: opcode, mnemonic, format.
struct TestRow {
    int opcode;
    const char* mnemonic;
    const char* format;
};
constexpr TestRow kTestRows[] = {
    {0x01, "LD", "A,#%D"},
    {0x02, "LD", "A,%D"},
    {0x03, "LD", "R%i"},
    {0x04, "BRA", "%s"},
    {0x05, "ADDX", "%X"},
    {0x06, "PUSH", "%R"},
    {0x07, "SET", "%d"},
    {0x08, "JP", "%s"},
    {0x09, "MOVE", "%*,*%D"},
    {0x0A, nullptr, nullptr},   // recognises "DB n" itself
    {0x0B, "PUTB", "%D"},
    {0x0C, "PAIR", "(%D),%D"},
};

class TestAssembler : public DAssembler {
protected:
    const MnemonicAlias* MnemonicAliases() override
    {
        static constexpr MnemonicAlias aliases[] = {{"LOAD", "LD"}, {nullptr, nullptr}};
        return aliases;
    }
    const char* OpCodeMnemonic(int opcode) override
    {
        const TestRow* row = Find(opcode);
        return row ? row->mnemonic : "";
    }
    const char* ArgumentFormat(int opcode) override
    {
        const TestRow* row = Find(opcode);
        return row && row->format ? row->format : "";
    }
    int EncodeArguments(int opcode) override
    {
        switch (opcode) {
        case 0x01:
        case 0x02:
        case 0x03:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x0B: return Asm8(0);
        case 0x09: return Asm8(1);   // the skip took argument 0
        case 0x04: return AsmBranchDest(0);
        case 0x08: return Asm16(0);
        case 0x0C:
            if (int rc = Asm8(0); rc < 0)
                return rc;
            return Asm8(1);
        case 0x0A: {
            // Only "DB n" is this opcode's line.
            if (m_mnemonic != "DB")
                return GrError::UnknownOpcode;
            DParser parser(m_argText);
            if (int rc = GetArgument(parser, 0, ARG_EXPRESSION); rc < 0)
                return rc;
            return Asm8(0);
        }
        default: return GrError::UnknownOpcode;
        }
    }

private:
    static const TestRow* Find(int opcode)
    {
        for (const TestRow& row : kTestRows)
            if (row.opcode == opcode)
                return &row;
        return nullptr;
    }
};

class TestRegs : public DTargetRegs {
public:
    TestRegs() : DTargetRegs(4) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        Add(std::make_unique<DTargetRegister>("R0", 0, 0xFF, true, true));
        Add(std::make_unique<DTargetRegister>("R1", 1, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 2, 0xFFFF, true, true));
        return 0;
    }
};

class DAssemblerTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    WriteCountingComm comm;
    TestAssembler assembler;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        auto regs = std::make_unique<TestRegs>();
        regs->Initialize();
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(true, "SP", false), std::move(regs));
        DModel::SetCommInterface(&comm);
    }
    void TearDown() override
    {
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    std::vector<uint8_t> At(uint32_t address, int count)
    {
        return std::vector<uint8_t>(comm.memory.begin() + address, comm.memory.begin() + address + count);
    }
};

}  // namespace
