#pragma once
#include <cstdint>
#include <string>

#include "debugger/app/AppServices.h"

// The application's services over the target model: its target description and data conventions,
// and the installed interface's status, and the model's tables.
class ModelAppServices : public AppServices {
public:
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
};
