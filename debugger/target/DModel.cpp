/*
 * Owns the one current target model and connects it to the global pointers the argument parsers
 * read. Build ends the old model through Kill; the constructor then creates the tables and makes
 * them current, and the destructor withdraws those pointers before it deletes what they refer to.
 * Memory reads and writes go on to the installed interface, which the model does not own. The two
 * free functions at the end also answer while there is no model.
 */
#include "debugger/target/DModel.h"

#include "debugger/core/DParserLookup.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolParserLookup.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModelParserLookup.h"
#include "debugger/target/DRunControl.h"
#include "grlib/GrErrors.h"

DModel* DModel::s_pTheModel = nullptr;

namespace {
// Owns the current model; s_pTheModel points into it.
std::unique_ptr<DModel>& TheModel()
{
    static std::unique_ptr<DModel> model;
    return model;
}
}  // namespace

DModel& DModel::Build(std::unique_ptr<DTargetInfo> targetInfo, std::unique_ptr<DDataInfo> dataInfo,
                      std::unique_ptr<DTargetRegs> registers)
{
    // The old model has to go first: with reset alone, the new one would be constructed while the
    // old one still existed.
    Kill();
    TheModel().reset(new DModel(std::move(targetInfo), std::move(dataInfo), std::move(registers)));
    return *TheModel();
}

// Members are initialized in the order of their declaration, so the processor type is read while
// targetInfo still holds its object. Declaring m_processorType after m_targetInfo would read
// through a null pointer.
DModel::DModel(std::unique_ptr<DTargetInfo> targetInfo, std::unique_ptr<DDataInfo> dataInfo,
               std::unique_ptr<DTargetRegs> registers)
    : m_processorType(targetInfo->ProcessorType()),
      m_targetInfo(std::move(targetInfo)),
      m_dataInfo(std::move(dataInfo)),
      m_registers(std::move(registers)),
      m_sourceManager(std::make_unique<DSourceManager>()),
      m_parserLookup(std::make_unique<DModelParserLookup>(*m_registers)),
      m_breakTable(std::make_unique<DBreakTable>()),
      m_runState(std::make_unique<DRunState>())
{
    SetCurrentDataInfo(m_dataInfo.get());
    // The types come before the symbols, because the symbol table is given a reference to the type
    // table.
    m_typeTable = std::make_unique<DTypeTable>(*m_dataInfo);
    m_symbolTable = std::make_unique<DSymbolTable>(*m_dataInfo, *m_typeTable);
    m_symbolTable->SetRegisters(m_registers.get());
    m_symbolTable->SetSourceScopes(m_sourceManager.get());
    // The page is looked up at each call, so it follows the execution address instead of staying
    // as it was at construction.
    m_sourceManager->SetDefaultPage([this] { return DefaultPage(); });
    m_symbolLookup = std::make_unique<DSymbolParserLookup>(*m_symbolTable, *m_typeTable, m_parserLookup.get());
    SetCurrentTypeTable(m_typeTable.get());
    SetCurrentSymbolTable(m_symbolTable.get());
    SetCurrentParserLookup(m_symbolLookup.get());
    s_pTheModel = this;
}

// Each global is cleared only if it still points to this model's object, so one that was set to
// something else meanwhile is left alone.
DModel::~DModel()
{
    // The parsers must not keep what is deleted here.
    if (CurrentDataInfo() == m_dataInfo.get())
        SetCurrentDataInfo(nullptr);
    if (&CurrentParserLookup() == m_parserLookup.get())
        SetCurrentParserLookup(nullptr);
    if (&CurrentParserLookup() == m_symbolLookup.get())
        SetCurrentParserLookup(nullptr);
    if (CurrentSymbolTable() == m_symbolTable.get())
        SetCurrentSymbolTable(nullptr);
    if (CurrentTypeTable() == m_typeTable.get())
        SetCurrentTypeTable(nullptr);
    if (s_pTheModel == this)
        s_pTheModel = nullptr;
    m_targetInfo.reset();
    m_dataInfo.reset();
    m_registers.reset();
    m_sourceManager.reset();
}

void DModel::Kill()
{
    TheModel().reset();
    s_pTheModel = nullptr;
}

void DModel::SetCommInterface(DComm* comm)
{
    // Needs a current model, so it comes after Build; a new model starts without an interface and
    // must be given one again.
    s_pTheModel->m_comm = comm;
}

unsigned DModel::DefaultPage() const
{
    MappedAddress at;
    m_registers->GetExeAddress(at);
    return at.Page();
}

int DModel::ReadMemory(const MappedAddress& address, uint8_t* destination, int count)
{
    if (!m_comm)
        return GrError::CannotInitComms;
    return m_comm->ReadMemory(address, destination, count);
}

int DModel::WriteMemory(const MappedAddress& address, const uint8_t* source, int count)
{
    if (!m_comm)
        return GrError::CannotInitComms;
    return m_comm->WriteMemory(address, source, count);
}

DSourceManager* CurrentSourceManager()
{
    return DModel::GoodModel() ? &DModel::SourceManager() : nullptr;
}

uint64_t SymbolAndLineDefinitions()
{
    if (!DModel::GoodModel())
        return 0;
    const DSymbolTable* symbols = CurrentSymbolTable();
    // With 40 definitions in the source manager and 12 in the symbol table this gives 52; a
    // missing symbol table counts as 0.
    return DModel::SourceManager().DefinitionCount() + (symbols ? symbols->DefinitionCount() : 0);
}
