/*
 * Plugs the 8051 into the shared debugger application: it builds the target model, picks the
 * simulator as the default connection and registers one extra command. MakeTargetModel has to run
 * before MakeDefaultDComm, which reads the processor type back from the model.
 */
#include "front51/Debrix51App.h"

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/target/DModel.h"
#include "front51/DAssembler51.h"
#include "front51/DDisassembler51.h"
#include "front51/DSim51Cpu.h"
#include "front51/DSim51Comm.h"
#include "front51/DTargetRegs51.h"
#include "debugger/app/commands/DCommandTable.h"
#include "grlib/GrStrings.h"

CDebrix51App::CDebrix51App() = default;

CDebrix51App::~CDebrix51App()
{
    // The base class holds raw pointers to objects owned by the members here, and those members
    // die right after this body. The comparison leaves a pointer that something else has installed
    // since untouched.
    if (CurrentAssembler() == m_assembler.get())
        SetCurrentAssembler(nullptr);
    if (CurrentDisassembler() == m_disassembler.get())
        SetCurrentDisassembler(nullptr);
}

int CDebrix51App::MakeTargetModel()
{
    auto targetInfo = std::make_unique<DTargetInfo>();
    targetInfo->SetProcessorType(kProcessor8051);
    auto dataInfo = std::make_unique<DDataInfo>(true, "SP", false);
    dataInfo->smallPointerSize = 1;
    dataInfo->stackPage = 0;  // the stack, and every address relative to SP or a frame pointer, is internal RAM
    // MOVX @Ri reaches external RAM with P2 as the high address byte.
    dataInfo->pagedPage = DSim51Cpu::kPageXdata;
    dataInfo->pageBytePage = DSim51Cpu::kPageDirect;
    dataInfo->pageByteAddress = DSim51Cpu::P2;
    auto registers = std::make_unique<DTargetRegs51>();
    registers->Initialize();
    m_assembler = std::make_unique<DAssembler51>();
    // Must come before Build, because the register set is moved into the model there and the local
    // pointer is null afterwards.
    m_disassembler = std::make_unique<DDisassembler51>(*registers);
    DModel::Build(std::move(targetInfo), std::move(dataInfo), std::move(registers));
    SetCurrentAssembler(m_assembler.get());
    SetCurrentDisassembler(m_disassembler.get());
    return 0;
}

std::string CDebrix51App::DefaultDCommName()
{
    return "8051 Simulator";
}

std::unique_ptr<DComm> CDebrix51App::MakeDefaultDComm()
{
    return std::make_unique<DSim51Comm>(DModel::Model().ProcessorType());
}

int CDebrix51App::AddTargetCommands(GrCommandTable& table)
{
    GrCommand command;
    command.Initialize(StrId::MsbFirst, 0, CmdMsbFirst, false);
    table.Add(command, false);
    return 0;
}

int CmdMsbFirst(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty())
        return 0;
    bool msbFirst = false;
    // A negative result returns before SetMsbFirst, so a bad argument leaves the byte order as it
    // was.
    if (int rc = parser.GetBoolean(&msbFirst); rc < 0)
        return rc;
    DModel::DataInfo().SetMsbFirst(msbFirst);
    return 0;
}
