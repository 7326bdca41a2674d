/*
 * Runs debugger commands against an in-process frame and a fake target, so that tests can check
 * source handling and disassembly without a window. SetUp installs the profile, the model, the
 * fake target and the disassembler as process-wide currents before it builds the frame, and
 * TearDown takes them away again with the frame going first. Tests act through Run and Poke, then
 * look at the frame's line store or at what the recording frame gathered.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "ModelFixture.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"

// A recording frame that also notes the pane moves of LINE n.
class SourceFrameUi : public RecordingFrameUi {
public:
    bool filePaneActive = false;
    std::vector<int> filePaneTops;

    // The answer comes from the public flag, so a test decides whether the frame sees the file
    // pane as active.
    bool IsFilePaneActive() override { return filePaneActive; }
    void ScrollFilePane(int lineIndex) override { filePaneTops.push_back(lineIndex); }
};

// A tiny instruction set: 00 NOP (1 byte), 01 b LDI #b (2 bytes), 02 hi lo JMP hi lo (3 bytes),
// FF is refused by the decoder (-27); anything else is "???" of 1 byte.
class LineStoreDisassembler : public DDisassembler {
public:
    LineStoreDisassembler() : DDisassembler(3) {}

protected:
    const char* OpCodeMnemonic(int opcode) override
    {
        switch (opcode) {
        case 0x00: return "NOP";
        case 0x01: return "LDI";
        case 0x02: return "JMP";
        case 0xFF: return "BAD";
        default: return "???";
        }
    }
    void DecodeArguments(int opcode) override
    {
        if (opcode == 0x01) {
            char text[8];
            std::snprintf(text, sizeof text, "#%02X", ByteAtLocptr());
            AppendText(text);
        } else if (opcode == 0x02) {
            // The two reads stay in separate statements because C++ leaves the order of calls
            // within one `|` expression open, and the high byte comes first. Bytes 02 01 10 give
            // (0x01 << 8) | 0x10 = 0x110.
            const uint32_t high = ByteAtLocptr();
            const uint32_t low = ByteAtLocptr();
            RelToBase(MappedAddress(0, (high << 8) | low), SHOW_CODE);
        } else if (opcode == 0xFF) {
            // FF has a mnemonic like the other opcodes; it is this error code that carries the
            // refusal.
            m_error = -27;
        }
    }
};

// A target model on the dummy target, the tiny disassembler installed, and a frame whose windows are
// recorded. Files written by a test go to a folder of its own.
class SourceFixture : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    SourceFrameUi ui;
    FakeClock clock;
    std::unique_ptr<DFakeComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    LineStoreDisassembler disassembler;
    std::filesystem::path folder;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        // A fatal assertion inside a helper only returns from that helper; the wrapper makes SetUp
        // stop as well, before the model is used.
        ASSERT_NO_FATAL_FAILURE(BuildSmallModel());
        comm = std::make_unique<DFakeComm>(4);
        ASSERT_EQ(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        SetCurrentDisassembler(&disassembler);
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite name, test name and process id keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("debrix-source-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The frame goes while the model, the target and the profile are still there for its
        // destructor. The model is killed before comm is freed, because it was given comm's raw
        // pointer.
        frame.reset();
        SetCurrentDisassembler(nullptr);
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }

    int Run(const std::string& line) { return frame->InterpretCommand(line.c_str()); }
    DSourceManager& Sources() { return DModel::SourceManager(); }
    // ASSERT_EQ needs a void function; a failed write ends Poke but not the test that called it.
    void Poke(uint32_t address, std::vector<uint8_t> bytes)
    {
        ASSERT_EQ(comm->WriteMemory(MappedAddress(0, address), bytes.data(), static_cast<int>(bytes.size())), 0);
    }
    // Writes a file into the test's folder; its path with "/" separators.
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folder / name;
        // Binary mode keeps the line ends as the test wrote them. The temporary stream closes at
        // the end of this statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.generic_string();
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> StoreTexts() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < frame->SourceText().GetLineCount(); ++i)
            lines.push_back(frame->SourceText().GetLine(i));
        return lines;
    }
};
