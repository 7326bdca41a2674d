/*
 * Forwards each service request to the target model, mostly after checking that the part it needs
 * is present. A missing interface is answered with CannotInitComms, a missing assembler or model
 * for a type definition with NotSupported. Symbol recording combines two sources, line information
 * and the symbol table, in an order that depends on whether they share scopes.
 */
#include "debugger/app/ModelAppServices.h"

#include "debugger/app/CMainFrame.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

DTargetInfo& ModelAppServices::TargetInfo()
{
    return DModel::TargetInfo();
}

DDataInfo& ModelAppServices::DataInfo()
{
    return DModel::DataInfo();
}

int ModelAppServices::GetTargetStatus(DTargetInfo& out)
{
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    return DModel::TargetComm().GetTargetStatus(out);
}

int ModelAppServices::Assemble(const std::string& line, const MappedAddress& address)
{
    DAssembler* assembler = CurrentAssembler();
    if (assembler == nullptr)
        return GrError::NotSupported;
    return assembler->Assemble(line.c_str(), address);
}

int ModelAppServices::DefineIntegerType(const std::string& name, int byteCount)
{
    if (!DModel::GoodModel())
        return GrError::NotSupported;
    // The leading :: selects the free function; without it the name would find this member
    // instead.
    return ::DefineIntegerType(DModel::TypeTable(), name.c_str(), byteCount);
}

int ModelAppServices::SetTemporaryBreakpoint(const MappedAddress& address)
{
    // The break table belongs to the model, so both checks come before it is reached.
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // Dropped on return: the caller receives only the result code.
    std::string messageArgument;
    return DModel::BreakTable().SetTemporary(address, messageArgument);
}

int ModelAppServices::RecordBreakpoints(CMainFrame& frame)
{
    // Without a model there is nothing to write, which counts as success so that recording can
    // continue.
    if (!DModel::GoodModel())
        return 0;
    return DModel::BreakTable().RecordCommands(frame);
}

int ModelAppServices::RecordSymbols(CMainFrame& frame)
{
    DSourceManager& sources = DModel::SourceManager();
    DSymbolTable* symbols = CurrentSymbolTable();
    // A symbol table that reads its scopes from the source manager writes the line information first
    // itself; otherwise it is written here, before the symbols that name its files and functions.
    if (!symbols || &symbols->Scopes() != &sources) {
        // Only a negative result stops the recording before the symbols.
        if (int rc = sources.RecordCommands(frame); rc < 0)
            return rc;
    }
    return symbols ? symbols->RecordCommands(frame) : 0;
}
