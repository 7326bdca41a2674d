#pragma once
#include <memory>
#include <string>

#include "debugger/app/frame/CDebrixApp.h"

class DCommandContext;
class DAssembler51;
class DDisassembler51;

// The engine side of the 8051 debugger's application: the 8051 target model and the MSBFIRST command.
class CDebrix51App : public CDebrixApp {
public:
    CDebrix51App();
    ~CDebrix51App() override;

    // Processor type 4, MSB-first data with "SP" as frame pointer and 1-byte small pointers, the 8051
    // register set, assembler and disassembler. 0.
    int MakeTargetModel() override;
    // "8051 Simulator".
    std::string DefaultDCommName() override;
    // The simulated 8051.
    std::unique_ptr<DComm> MakeDefaultDComm() override;
    // Appends MSBFIRST after the built-in commands. 0.
    int AddTargetCommands(GrCommandTable& table) override;

private:
    std::unique_ptr<DAssembler51> m_assembler;
    std::unique_ptr<DDisassembler51> m_disassembler;
};

// MSBFIRST [0|1]: the byte order of target integers; without an argument nothing changes.
int CmdMsbFirst(DCommandContext& frame);
