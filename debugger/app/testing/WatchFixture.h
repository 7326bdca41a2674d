#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameFakes.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"

// The dummy target with memory per page, recording where each read and write went.
class PagedComm : public DFakeComm {
public:
    using DFakeComm::DFakeComm;
    std::map<std::pair<uint32_t, uint32_t>, uint8_t> bytes;
    std::vector<std::pair<MappedAddress, int>> reads;
    std::vector<std::pair<MappedAddress, int>> writes;

    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        reads.emplace_back(address, count);
        for (int i = 0; i < count; ++i)
            destination[i] = bytes[{address.Page(), address.Address() + static_cast<uint32_t>(i)}];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        writes.emplace_back(address, count);
        for (int i = 0; i < count; ++i)
            bytes[{address.Page(), address.Address() + static_cast<uint32_t>(i)}] = source[i];
        return 0;
    }
};

// Four 8-bit registers R0..R3 and a 16-bit PC over a 6-byte block.
class WatchRegs : public DTargetRegs {
public:
    WatchRegs() : DTargetRegs(6) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        for (int i = 0; i < 4; ++i)
            Add(std::make_unique<DTargetRegister>(("R" + std::to_string(i)).c_str(), i, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 4, 0xFFFF, true, true));
        return 0;
    }
};

// A target model on a paged dummy target, a frame, and the watch pane over an in-memory Tree().
class WatchFixture : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    std::unique_ptr<PagedComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    // The frame's document holds the watches; these reach them.
    DMemoryWatchTree* watchTree = nullptr;
    DWatchView* pane = nullptr;
    DMemoryWatchTree& Tree() { return *watchTree; }

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto regs = std::make_unique<WatchRegs>();
        ASSERT_EQ(regs->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "R0", false), std::move(regs));
        comm = std::make_unique<PagedComm>(4);
        ASSERT_EQ(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);
        watchTree = &frame->Document().WatchTree();
        pane = &frame->Document().Watches();
        // Names as written, as the C compiler's debug files have them.
        ASSERT_EQ(Run("CASE 1"), 0);
        // The dummy target learns its type from the status query; registers are written after it.
        ASSERT_EQ(Run("VERSION"), 0);
    }
    void TearDown() override
    {
        pane = nullptr;
        watchTree = nullptr;
        frame.reset();
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    int Run(const std::string& line) { return frame->InterpretCommand(line.c_str()); }
    void RunAll(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            ASSERT_EQ(Run(line), 0) << line << (ui.errorBoxes.empty() ? "" : ": " + ui.errorBoxes.back());
    }
    void Poke(uint32_t page, uint32_t address, std::vector<uint8_t> values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            comm->bytes[{page, address + static_cast<uint32_t>(i)}] = values[i];
    }
    uint8_t Peek(uint32_t page, uint32_t address) { return comm->bytes[{page, address}]; }
    DTypeTable& Types() { return DModel::TypeTable(); }
    // The item of the top-level entry whose text begins with `prefix`.
    DWatchItem* Top(const std::string& prefix)
    {
        return Tree().EntryItem(Tree().FindTopLevel(prefix));
    }
    // The children's texts of an entry.
    std::vector<std::string> ChildTexts(WatchEntry entry)
    {
        std::vector<std::string> texts;
        for (WatchEntry child = Tree().FirstChild(entry); child; child = Tree().NextSibling(child))
            texts.push_back(Tree().EntryText(child));
        return texts;
    }
};
