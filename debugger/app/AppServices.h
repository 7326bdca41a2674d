#pragma once
#include <cstdint>
#include <string>

#include "debugger/app/DebuggerFileDialogs.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/DTargetInfo.h"

class CMainFrame;

// What the dispatch side needs of the application, the target model and its tables. The debugger's
// application implements it over its model; BasicAppServices stands alone (dummy target, empty
// tables) for headless runs and tests. Both keep the folders, options and last-file memory held here
// and open files the same way.
class AppServices {
public:
    virtual ~AppServices() = default;

    // The application's file-dialog memories.
    DebuggerFileDialogs& FileDialogs() { return m_fileDialogs; }

    virtual DTargetInfo& TargetInfo() = 0;
    virtual DDataInfo& DataInfo() = 0;

    // The interface's status report into `out`: 0 or the interface's error.
    virtual int GetTargetStatus(DTargetInfo& out) = 0;
    // Assembles one line at `address`: the byte count written, or an error.
    virtual int Assemble(const std::string& line, const MappedAddress& address) = 0;
    // Defines the named integer type ("int", "short", "long") of `byteCount` bytes: 0 or an error.
    virtual int DefineIntegerType(const std::string& name, int byteCount) = 0;
    // Sets the one temporary breakpoint: 0 or an error.
    virtual int SetTemporaryBreakpoint(const MappedAddress& address) = 0;
    // Write the tables as command lines through CMainFrame::Record: 0 or an error.
    virtual int RecordSymbols(CMainFrame& frame) = 0;
    virtual int RecordBreakpoints(CMainFrame& frame) = 0;
    virtual int RecordWatches(CMainFrame& frame) = 0;
    // LOAD, PLAY or VIEW by the file's type; its commands show their own errors. Here, without
    // program-file loaders, only command files open: they are played.
    virtual void OpenFile(CMainFrame& frame, const std::string& path);

    // The version text VERSION prints.
    virtual std::string BoilerPlate();
    // Folders searched for command files, each with a trailing separator.
    virtual std::string StartupFolder() { return m_startupFolder; }
    virtual std::string ProgramFolder() { return m_programFolder; }
    // The "Run Until main" option.
    virtual bool RunUntilMain() { return m_runUntilMain; }
    // The program file loaded last: full path and modification time.
    virtual void LastFileLoaded(std::string& path, int64_t& time);
    virtual void SetLastFileLoaded(const std::string& path, int64_t time);

    void SetStartupFolder(const std::string& folder) { m_startupFolder = folder; }
    void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
    void SetRunUntilMain(bool on) { m_runUntilMain = on; }

protected:
    // The startup folder is the current folder, the program folder the one of the running program.
    AppServices();

private:
    DebuggerFileDialogs m_fileDialogs;
    std::string m_startupFolder;
    std::string m_programFolder;
    bool m_runUntilMain = false;
    std::string m_lastFileLoaded;
    int64_t m_lastFileLoadedTime = 0;
};

// The application's services with no target model behind them: the dummy target's status, no
// assembler, no type, symbol, breakpoint or watch tables (recording them writes nothing).
class BasicAppServices : public AppServices {
public:
    // Becomes the current data info of the parsers while it lives.
    BasicAppServices();
    ~BasicAppServices() override;

    DTargetInfo& TargetInfo() override { return m_targetInfo; }
    DDataInfo& DataInfo() override { return m_dataInfo; }
    int GetTargetStatus(DTargetInfo& out) override;
    int Assemble(const std::string& line, const MappedAddress& address) override;
    int DefineIntegerType(const std::string& name, int byteCount) override;
    int SetTemporaryBreakpoint(const MappedAddress& address) override;
    int RecordSymbols(CMainFrame&) override { return 0; }
    int RecordBreakpoints(CMainFrame&) override { return 0; }
    int RecordWatches(CMainFrame&) override { return 0; }

private:
    DTargetInfo m_targetInfo;
    DDataInfo m_dataInfo;
};
