#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "debugger/core/DParser.h"
#include "debugger/app/frame/CDebrixDoc.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/core/DialogModel.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/app/commands/DCommandTable.h"
#include "grlib/GrCommandFileStack.h"
#include "platform/Clock.h"

class CDebrixApp;
class DDialogMemory;
class FrameUi;

// The dispatch side of the debugger's main frame: interprets command lines from every source,
// shows errors, plays, records and captures. It uses windows only through FrameUi. The commands run
// on it through DCommandContext; the application registers them in its table.
class CMainFrame : public DCommandContext {
public:
    // Nesting limit of command files.
    static constexpr int kCommandFileDepth = 4;

    CMainFrame(FrameUi& ui, CDebrixApp& app, platform::Clock& clock);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Interprets one line and returns its result; a failure has already been shown when this returns.
    int InterpretCommand(const char* line) override;
    // The line is the command's name (string `commandId`), then a blank and `arguments`.
    int InterpretCommand(int commandId) override;
    int InterpretCommand(int commandId, const char* arguments) override;
    // A line the user gave (command bar, menu, Alt+F key, dropped file): recorded when `record`,
    // then interpreted. A play it asks for while files are playing waits until they have ended.
    int UserCommand(const char* line, bool record) override;

    void ErrorBox(int code, const char* command) override;
    // Plays the file named by the first (quoted) token; the rest are its parameters. 0 once the file
    // was opened, whatever its lines did; -10 (name in MessageArgument), -20 or -9 otherwise.
    int Play(const char* text, bool quiet) override;
    // Plays file `name` (searched as PLAY searches) with `parameters` as %1%..%9%, each one whole.
    int PlayFile(const std::string& name, const std::vector<std::string>& parameters, bool quiet);
    std::string BesidePlayingFile(const std::string& name) override;

    bool Record(const std::string& line) override;
    bool IsRecording() const override { return m_recordFile != nullptr; }
    int OpenRecord(DParser& parser) override;
    void CloseRecord() override;
    bool Capture(const std::string& text) override;
    bool IsCapturing() const override { return m_captureFile != nullptr; }
    int OpenCapture(DParser& parser) override;
    void CloseCapture() override;

    // Clears breakpoints, watches, symbols and line information when `path` (empty: the current
    // command file) is not the program file loaded last, or has changed since.
    int LastFileLoaded(const char* path) override;
    // Runs to "main" when the option is on and the symbol exists; true when GO was issued.
    bool ExecuteUntilMain() override;

    DParser& CommandParser() override { return m_commandParser; }
    std::string& MessageArgument() override { return m_messageArgument; }
    std::string& ErrorContext() override { return m_errorContext; }
    GrCommandTable& CommandTable() { return m_commandTable; }
    GrCommandFileStack& CommandFiles() override { return m_commandFiles; }
    // Pause after each command-file line, in ms.
    uint32_t Delay() const { return m_delayMs; }
    void SetDelay(uint32_t delayMs) override { m_delayMs = delayMs; }

    GrTextLines& DataText() override { return m_document.DataText(); }
    GrTextLines& OutputText() override { return m_document.OutputText(); }
    DSourceLines& SourceText() override { return m_document.SourceText(); }
    CDebrixDoc& Document() { return m_document; }
    // The source pane's position, scrolling and line actions.
    DSourceViewModel& SourceView() override { return m_document.SourceView(); }
    DWatchView& Watches() override { return m_document.Watches(); }
    bool AutoWatchLocals() override;
    void RunModifyWatchDialog(DWatchView& watches, DWatchItem& item) override;
    // The View pane's text: a file shown by VIEW.
    GrTextLines& FileText() override { return m_document.FileText(); }
    std::string& FileTextName() override { return m_document.FileTextName(); }
    DMemViewModel& MemoryView() override { return m_document.MemoryView(); }
    void UpdateViews(const ViewNotice& notice) override;
    // After a stop: the file and function holding the execution address become the scope, and the
    // source pane shows that address. 0, or the source store's error (the pane is then unchanged).
    int RefreshSourceView() override;
    bool IsSourceMode() override;
    void MemoryAfterRun() override;
    // The document's watches, read again.
    void ShowWatch() override;

    FrameUi& Ui() override { return m_ui; }
    // The application: its options, folders and file-dialog memories.
    CDebrixApp& App() { return m_app; }
    // What the commands ask of the application.
    DebuggerFileDialogs& FileDialogs() override;
    std::string BoilerPlate() override;
    int OpenFile(const std::string& path) override;
    int RunExtension(int which, const std::string& arguments) override;
    void ForgetLastFileLoaded() override;
    // What the dialogs remember for the run (the application's).
    DDialogMemory& DialogMemory() override;
    platform::Clock& Clock() override { return m_clock; }

    // Where the next ASSEMBLE instruction goes.
    MappedAddress& AssembleAddress() override { return m_assembleAddress; }
    // Tick of the previous TIME, 0 before the first.
    uint64_t& LastTimeTick() override { return m_lastTimeTick; }
    // Where DUMP without arguments goes on, and how many bytes it shows.
    MappedAddress& DumpAddress() override { return m_dumpAddress; }
    uint32_t& DumpLength() override { return m_dumpLength; }

    // Play requests that arrived from the user while files were playing, run when they end.
    size_t QueuedPlayCount() const { return m_queuedPlays.size(); }
    // True when a play request now must wait (see UserCommand).
    bool MustQueuePlay() const override;
    void QueuePlay(const std::string& line) override;

private:
    int Dispatch(const std::string& line);
    int CheckLoadedFile(const std::string& fullPath, int64_t time);
    void RunQueuedPlays();

    FrameUi& m_ui;
    CDebrixApp& m_app;
    platform::Clock& m_clock;
    CDebrixDoc m_document;

    DParser m_commandParser;
    std::string m_messageArgument;
    std::string m_errorContext;
    GrCommandTable m_commandTable;
    GrCommandFileStack m_commandFiles;
    uint32_t m_delayMs = 0;
    FileHandle m_recordFile;
    FileHandle m_captureFile;
    MappedAddress m_assembleAddress;
    uint64_t m_lastTimeTick = 0;
    MappedAddress m_dumpAddress;
    uint32_t m_dumpLength = 0x80;

    // Where the line being interpreted came from: a user's act, or a line of a command file.
    enum class Origin { User, CommandFile };
    Origin m_origin = Origin::User;
    std::deque<std::string> m_queuedPlays;
};
