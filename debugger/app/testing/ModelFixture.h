/*
 * Gives each test a debugger frame over a dummy target, with fakes in place of the windows and the
 * clock. SetUp works from the bottom up: profile store, model, target link, then the frame, which
 * is handed the interface, services and clock. The model is reached through static calls and so
 * outlives a single test unless TearDown kills it. Tests type commands through Run and check the
 * data text, target memory or the recorded request sizes.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"

// The dummy target, counting the size of every memory request.
class CountingComm : public DFakeComm {
public:
    using DFakeComm::DFakeComm;
    std::vector<int> readSizes;
    std::vector<int> writeSizes;

    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        // Recorded before the call is forwarded, so a request that fails is counted too.
        readSizes.push_back(count);
        return DFakeComm::ReadMemory(address, destination, count);
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        writeSizes.push_back(count);
        return DFakeComm::WriteMemory(address, source, count);
    }
};

// A small register layout over a 4-byte block: A, the program counter, and a flags byte with one
// flag shown bit by bit.
class SmallRegs : public DTargetRegs {
public:
    SmallRegs() : DTargetRegs(4) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        // Offsets into the block: A at 0, PC at 1 and 2, PSW at 3. F0 shares byte 3 with PSW
        // through mask 0x20, so a PSW of 0x20 has F0 set.
        Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 1, 0xFFFF, true, true));
        Add(std::make_unique<DTargetRegister>("PSW", 3, 0xFF, true, true));
        Add(std::make_unique<DTargetRegisterBinary>("F0", 3, 0x20, false, true));
        return 0;
    }
};

// Builds the model of the tests: processor type 4, the small register set, data conventions "SP".
inline void BuildSmallModel()
{
    auto regs = std::make_unique<SmallRegs>();
    // A failed assertion leaves only this function, so callers must check for it, as SetUp does
    // with ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(regs->Initialize(), 0);
    auto info = std::make_unique<DTargetInfo>();
    info->SetProcessorType(4);
    DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
}

// A target model on the dummy target and a frame that records what it asked of windows.
class ModelFixture : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    std::unique_ptr<CountingComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        ASSERT_NO_FATAL_FAILURE(BuildSmallModel());
        comm = std::make_unique<CountingComm>(4);
        ASSERT_EQ(comm->Open(ui), 0);
        // The model gets a raw pointer while the fixture keeps ownership, so comm has to live
        // until DModel::Kill has run.
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);
    }
    void TearDown() override
    {
        frame.reset();
        DModel::Kill();
        comm.reset();
        // The store is a member of the fixture, so the global pointer is cleared before it dies.
        GrProfileStore::SetCurrent(nullptr);
    }

    int Run(const char* line) { return frame->InterpretCommand(line); }
    std::vector<std::string> DataLines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < frame->DataText().GetLineCount(); ++i)
            lines.push_back(frame->DataText().GetLine(i));
        return lines;
    }
    void Poke(uint32_t address, std::vector<uint8_t> bytes)
    {
        ASSERT_EQ(comm->WriteMemory(MappedAddress(0, address), bytes.data(), static_cast<int>(bytes.size())), 0);
        // Drops the whole write record, not just this entry; check earlier writes before poking.
        comm->writeSizes.clear();
    }
    std::vector<uint8_t> Peek(uint32_t address, int count)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        // The qualified call bypasses the counting override, leaving readSizes as the command
        // under test left it.
        EXPECT_EQ(comm->DFakeComm::ReadMemory(MappedAddress(0, address), bytes.data(), count), 0);
        return bytes;
    }
};
