#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/loaders/ProgramInfo.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"

// A FrameUi that records what loads asked of windows. Cancel can be pressed at a chosen pump.
class LoaderFrameUi : public FrameUi {
public:
    std::vector<std::string> errorBoxes;
    std::vector<std::string> questions;
    bool yesNoAnswer = true;
    std::string fileDialogAnswer;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::string> recentFiles;
    int pumps = 0;
    // Cancel is requested at this pump (counted from 1); 0: never.
    int cancelAtPump = 0;

    void ErrorMessage(const std::string& text) override { errorBoxes.push_back(text); }
    bool AskYesNo(const std::string& question) override
    {
        questions.push_back(question);
        return yesNoAnswer;
    }
    bool AskFileName(const FileDialogRequest& request, std::string& path) override
    {
        fileDialogs.push_back(request);
        path = fileDialogAnswer;
        return !path.empty();
    }
    void RequestClose() override {}
    void SetStatusText(const std::string&) override {}
    void UpdateViews(const ViewNotice&) override {}
    void RepaintNow() override {}
    void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    bool RunDialog(DialogModel&) override { return false; }
    void PostMessage(std::function<void()>) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressCaption(std::string_view) override {}
    void SetProgressPercent(int) override {}
    void PumpMessages() override;
    void SetWaitCursor(bool) override {}
    void PostCloseRequest() override {}
};

class FixedClock : public platform::Clock {
public:
    uint64_t TickMs() override { return 1000; }
    void SleepMs(uint32_t) override {}
};

// The source manager's side of a load, as a list of events ("FILE main.c", "LINE 10 at 0:1004").
class RecordingSourceInfo : public DSourceInfoSink {
public:
    std::vector<std::string> events;
    std::vector<std::string> files;
    int current = -1;
    int currentFunction = -1;
    int functionCount = 0;
    int executionShown = 0;

    int BeginFile(const std::string& path, bool hasAddress, const MappedAddress& address) override;
    int EndFile(bool hasAddress, const MappedAddress& address) override;
    int FindFile(const std::string& path) override;
    int CurrentFile() override { return current; }
    int SetCurrentFile(int index) override;
    int BeginFunction(const std::string& name, bool global, bool hasAddress, const MappedAddress& address) override;
    int EndFunction(bool hasAddress, const MappedAddress& address) override;
    int CurrentFunction() override { return currentFunction; }
    int AddLine(int lineNumber, const MappedAddress& address) override;
    void ShowExecutionAddress() override { ++executionShown; }
};

// The dummy target, recording every write with its page.
class RecordingComm : public DFakeComm {
public:
    struct Write {
        uint32_t page;
        uint32_t address;
        std::vector<uint8_t> bytes;
    };
    using DFakeComm::DFakeComm;
    std::vector<Write> writes;
    // Writes fail with this code from this write on (counted from 0); -1: never.
    int failAtWrite = -1;
    int failCode = -12;

    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override;
};

// Register set for the loaders: PC, SP, R0..R7 and X over one block; no page register.
class LoaderRegs : public DTargetRegs {
public:
    LoaderRegs() : DTargetRegs(13) {}
    int Initialize() override;
};

// What a load asks of the frame that runs it, without a frame: the texts an error is reported with
// (an error box reads as the frame's: the message, the error context, the command), the Data pane's
// store, and the loaded files it was told of.
class LoaderTestContext : public CommandContext {
public:
    // Long operations report to `ui` while the context lives, as they do to a frame's windows.
    LoaderTestContext(FrameUi& ui, platform::Clock& clock);
    ~LoaderTestContext() override;
    LoaderTestContext(const LoaderTestContext&) = delete;
    LoaderTestContext& operator=(const LoaderTestContext&) = delete;

    std::vector<std::string> filesLoaded;
    int runsUntilMain = 0;

    std::string& MessageArgument() override { return m_messageArgument; }
    std::string& ErrorContext() override { return m_errorContext; }
    void ErrorBox(int code, const char* command) override;
    bool Record(const std::string&) override { return false; }
    bool Capture(const std::string&) override { return false; }
    bool IsCapturing() const override { return false; }
    GrTextLines& DataText() override { return m_data; }
    GrTextLines& OutputText() override { return m_output; }
    void UpdateViews(const ViewNotice&) override {}
    int RefreshSourceView() override { return 0; }
    bool IsSourceMode() override { return false; }
    FrameUi& Ui() override { return m_ui; }
    platform::Clock& Clock() override { return m_clock; }
    int LastFileLoaded(const char* path) override
    {
        filesLoaded.push_back(path);
        return 0;
    }
    bool ExecuteUntilMain() override
    {
        ++runsUntilMain;
        return false;
    }

private:
    FrameUi& m_ui;
    platform::Clock& m_clock;
    std::string m_messageArgument;
    std::string m_errorContext;
    GrTextLines m_data;
    GrTextLines m_output;
};

// A model on the recording dummy target with its type and symbol tables, the recording source
// side, and a small context for the loads; files go to a fresh temporary folder.
class LoaderFixture : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    LoaderFrameUi ui;
    FixedClock clock;
    std::unique_ptr<RecordingComm> comm;
    std::unique_ptr<LoaderTestContext> context;
    // The model's own tables.
    DTypeTable* types = nullptr;
    DSymbolTable* symbols = nullptr;
    RecordingSourceInfo sources;
    std::string folder;
    std::string workingFolder;

    void SetUp() override;
    void TearDown() override;

    // Loads `path` as LOAD does: `options` is LOAD's text after the name (an offset, "B"); the
    // file's folder becomes the current folder; a failure shows its box, naming the command.
    int Load(const std::string& path, const std::string& options = "");
    // A file in the test's folder.
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    // Target memory as the dummy target holds it (pages play no part there).
    std::vector<uint8_t> Memory(uint32_t address, size_t count);
    uint32_t ProgramCounter() const;
    // 0 and the symbol's value, or the lookup's error.
    int FindSymbol(const std::string& name, TypedValue& value) const;
    // The banked window of target and addresses; both go back to none at tear-down.
    void SetWindow(uint32_t low, uint32_t high);
};

// A fixture file of tests/data.
std::string DataPath(const std::string& name);
std::vector<uint8_t> ReadBytes(const std::string& path);
bool HaveTool(const char* name);
// Runs a shell command: its exit status.
int RunTool(const std::string& command);
