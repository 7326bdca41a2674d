#pragma once
#include <cstdint>
#include <string>

#include "debugger/app/AppServices.h"

// The application's services over the target model: its target description and data conventions,
// and the installed interface's status, and the model's tables.
class ModelAppServices : public AppServices {
public:
    ModelAppServices();

    // Only while DModel::GoodModel().
    DTargetInfo& TargetInfo() override;
    DDataInfo& DataInfo() override;
    // -11 while no interface is installed.
    int GetTargetStatus(DTargetInfo& out) override;
    int Assemble(const std::string& line, const MappedAddress& address) override;
    int DefineIntegerType(const std::string& name, int byteCount) override;
    int SetTemporaryBreakpoint(const MappedAddress& address) override;
    // The line information, then the symbols of the current symbol table (when there is one).
    int RecordSymbols(CMainFrame& frame) override;
    // The model's breakpoint table.
    int RecordBreakpoints(CMainFrame& frame) override;
    int RecordWatches(CMainFrame&) override { return 0; }
    // Command files are played; program files need the loaders (-17 until they exist).
    void OpenFile(CMainFrame& frame, const std::string& path) override;
    std::string BoilerPlate() override;
    std::string StartupFolder() override { return m_startupFolder; }
    std::string ProgramFolder() override { return m_programFolder; }
    bool RunUntilMain() override { return m_runUntilMain; }
    void LastFileLoaded(std::string& path, int64_t& time) override;
    void SetLastFileLoaded(const std::string& path, int64_t time) override;

    void SetStartupFolder(const std::string& folder) { m_startupFolder = folder; }
    void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
    void SetRunUntilMain(bool on) { m_runUntilMain = on; }

private:
    std::string m_startupFolder;
    std::string m_programFolder;
    bool m_runUntilMain = false;
    std::string m_lastFileLoaded;
    int64_t m_lastFileLoadedTime = 0;
};
