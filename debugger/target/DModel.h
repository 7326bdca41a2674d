#pragma once
#include <cstdint>
#include <memory>

#include "debugger/core/DDataInfo.h"
#include "debugger/core/DTargetMemory.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/target/DTargetRegs.h"

class DBreakTable;
class DComm;
class DModelParserLookup;
struct DRunState;
class DSourceManager;
class DSymbolParserLookup;
class DSymbolTable;
class DTypeTable;

// The one target model of a running debugger: the front end's description of the target, its data
// conventions and register set, and the communications interface in use, reached by every command,
// pane, reader and interface through the static accessors.
//
// Still to come in the model, each created and owned here when its issue lands: the front end's
// assembler and disassembler (handed over like the register set).
//
// While a model exists the argument parsers see its registers and its data conventions.
class DModel : public DTargetMemory {
public:
    // Builds the model from the front end's objects, which it takes over; copies the processor type;
    // no interface yet. The new model becomes the current one; a model that existed is killed first.
    static DModel& Build(std::unique_ptr<DTargetInfo> targetInfo, std::unique_ptr<DDataInfo> dataInfo,
                         std::unique_ptr<DTargetRegs> registers);
    // Deletes what it owns (target info, data info, registers, in this order), never the interface.
    ~DModel() override;
    DModel(const DModel&) = delete;
    DModel& operator=(const DModel&) = delete;

    // Deletes the current model; nothing when there is none, so it may be called twice.
    static void Kill();
    static bool GoodModel() { return s_pTheModel != nullptr; }
    // Replaces the pointer only: whoever replaces an interface destroys the old one.
    static void SetCommInterface(DComm* comm);
    // True once an interface is installed in a current model.
    static bool HasCommInterface() { return s_pTheModel != nullptr && s_pTheModel->m_comm != nullptr; }

    // The accessors check nothing: only while GoodModel(), and TargetComm only once installed.
    static DModel& Model() { return *s_pTheModel; }
    static DTargetRegs& Registers() { return *s_pTheModel->m_registers; }
    static DComm& TargetComm() { return *s_pTheModel->m_comm; }
    static DDataInfo& DataInfo() { return *s_pTheModel->m_dataInfo; }
    static DTargetInfo& TargetInfo() { return *s_pTheModel->m_targetInfo; }
    // The user's breakpoints and the temporary one; created with the model.
    static DBreakTable& BreakTable() { return *s_pTheModel->m_breakTable; }
    static DSourceManager& SourceManager() { return *s_pTheModel->m_sourceManager; }
    // The program's symbols and the data types; created with the model, never emptied by it.
    static DSymbolTable& SymbolTable() { return *s_pTheModel->m_symbolTable; }
    static DTypeTable& TypeTable() { return *s_pTheModel->m_typeTable; }
    // The run state of this debugging session (step and go callbacks, the CALL in progress): a new
    // model starts idle.
    static DRunState& RunState() { return *s_pTheModel->m_runState; }

    int ProcessorType() const { return m_processorType; }
    // The page of the current execution address: for addresses given without one.
    unsigned DefaultPage() const;

    // Target memory through the installed interface; -11 while none is installed.
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override;
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override;

protected:
    static DModel* s_pTheModel;

private:
    DModel(std::unique_ptr<DTargetInfo> targetInfo, std::unique_ptr<DDataInfo> dataInfo,
           std::unique_ptr<DTargetRegs> registers);

    int m_processorType;
    std::unique_ptr<DTargetInfo> m_targetInfo;
    std::unique_ptr<DDataInfo> m_dataInfo;
    std::unique_ptr<DTargetRegs> m_registers;
    DComm* m_comm = nullptr;
    std::unique_ptr<DSourceManager> m_sourceManager;
    std::unique_ptr<DModelParserLookup> m_parserLookup;
    // The symbol table refers to the type table: the types go last.
    std::unique_ptr<DTypeTable> m_typeTable;
    std::unique_ptr<DSymbolTable> m_symbolTable;
    // Expressions see the symbols and types, and the registers through m_parserLookup.
    std::unique_ptr<DSymbolParserLookup> m_symbolLookup;
    std::unique_ptr<DBreakTable> m_breakTable;
    std::unique_ptr<DRunState> m_runState;
};

// The current model's source manager; null while there is no model.
DSourceManager* CurrentSourceManager();
// Symbols and line information given so far (DSymbolTable and DSourceManager::DefinitionCount):
// what was given between two points is the difference; 0 without a model.
uint64_t SymbolAndLineDefinitions();
