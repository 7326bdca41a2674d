/*
 * Takes the debugger from start-up to shut-down: it builds the target model, makes or replaces the
 * interface to the target, opens it and reads the target's state. The model must exist first,
 * because both Create methods return a fatal error without one, and OpenAndSynchronise needs the
 * interface they make. m_comm owns the interface while the model gets only a plain pointer, so the
 * Create methods and Shutdown clear that pointer before the old interface is destroyed. The
 * default maker they register calls back into this object until Shutdown removes it.
 */
#include "debugger/app/frame/CDebrixApp.h"

#include <filesystem>

#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/dialogs/DAboutText.h"
#include "debugger/app/frame/DOpenFileRoute.h"

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "debugger/app/commands/DCommandTable.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"

CDebrixApp::CDebrixApp() : m_startupFolder(platform::CurrentFolder()), m_programFolder(platform::ProgramFolder()) {}

CDebrixApp::~CDebrixApp()
{
    // A derived class's part is already gone here, so its overrides can no longer be reached.
    // Shutdown calls none of the virtual hooks.
    Shutdown();
}

void CDebrixApp::RegisterCommands(GrCommandTable& table)
{
    table.Add(BuiltInCommandRows());
}

int CDebrixApp::AddTargetCommands(GrCommandTable&)
{
    return 0;
}

std::string CDebrixApp::DefaultDCommName()
{
    return GrLoadString(StrId::DummyTargetName);
}

std::unique_ptr<DComm> CDebrixApp::MakeDefaultDComm()
{
    return std::make_unique<DFakeComm>(DModel::Model().ProcessorType());
}

int CDebrixApp::BuildTargetModel()
{
    if (int rc = MakeTargetModel(); rc != 0)
        return rc;
    m_builtModel = DModel::GoodModel();
    // A factory that reports success must have built the model.
    return DModel::GoodModel() ? 0 : GrError::FatalError;
}

int CDebrixApp::CreateDefaultInterface()
{
    if (!DModel::GoodModel())
        return GrError::FatalError;
    if (m_comm)
        m_comm->Close();
    DModel::SetCommInterface(nullptr);
    // The maker goes through the virtual MakeDefaultDComm, so a front end's override is used. It
    // captures this object and must not outlive it.
    SetDefaultDCommMaker([this] { return MakeDefaultDComm(); });
    // Ownership moves into the handle, whose deleter is DCommDestroyer. The assignment also
    // destroys the previous interface, which the model no longer points to by now.
    m_comm = DCommHandle(MakeDefaultDComm().release(), DCommDestroyer{});
    m_choice = DCommChoice{};
    if (!m_comm)
        return GrError::CannotInitComms;
    DModel::SetCommInterface(m_comm.get());
    return 0;
}

int CDebrixApp::CreateChosenInterface(const DCommMessageSink& showMessage)
{
    if (!DModel::GoodModel())
        return GrError::FatalError;
    if (m_comm)
        m_comm->Close();
    DModel::SetCommInterface(nullptr);
    // Here the old interface is destroyed before the new one is made, so if binding fails there is
    // none left.
    m_comm.reset();
    SetDefaultDCommMaker([this] { return MakeDefaultDComm(); });
    bool everChosen = false;
    m_choice = ReadDCommChoice(everChosen);
    m_comm = BindDComm(m_choice, DModel::Model().ProcessorType(), showMessage);
    if (!m_comm)
        return GrError::CannotInitComms;
    DModel::SetCommInterface(m_comm.get());
    return 0;
}

int CDebrixApp::ChangeInterface(const DCommChoice& wanted, FrameUi& ui, const DCommMessageSink& showMessage)
{
    SetDefaultDCommMaker([this] { return MakeDefaultDComm(); });
    // The flag is read from the old interface while it still exists and given to whichever one
    // m_comm holds afterwards, also when the change failed.
    KeepShowCommunications();
    const int rc = ChangeDComm(m_comm, m_choice, wanted, ui, showMessage);
    ApplyShowCommunications();
    return rc;
}

bool CDebrixApp::ShowCommunications()
{
    KeepShowCommunications();
    return m_showCommunications;
}

void CDebrixApp::SetShowCommunications(bool on)
{
    m_showCommunications = on;
    ApplyShowCommunications();
}

void CDebrixApp::KeepShowCommunications()
{
    // Only the application closes its interface (which ends the display), and it keeps the flag
    // first and gives it back on opening: in between nobody asks.
    if (m_comm)
        m_showCommunications = m_comm->GetShow();
}

void CDebrixApp::ApplyShowCommunications()
{
    if (m_comm)
        m_comm->SetShow(m_showCommunications);
}

void CDebrixApp::AttachFrame(CMainFrame& frame)
{
    AddTargetCommands(frame.CommandTable());
    // The callback refers to the frame directly, so the frame must live until Shutdown removes it.
    // Without a model nothing is routed, so the model has to be built before this call.
    if (DModel::GoodModel())
        DModel::Registers().SetViewsChanged([&frame](const DTargetRegs&) { frame.UpdateViews(ViewNotice::Registers()); });
}

int CDebrixApp::OpenAndSynchronise(CMainFrame& frame, bool quiet)
{
    if (!m_comm || !DModel::GoodModel())
        return GrError::CannotInitComms;
    ApplyShowCommunications();
    if (int rc = m_comm->Open(frame.Ui()); rc != 0)
        return rc;
    if (!quiet) {
        // REGISTER runs only when VERSION succeeded; its result is then the result of the whole
        // call.
        if (int rc = frame.InterpretCommand(StrId::Version); rc != 0)
            return rc;
        return frame.InterpretCommand(StrId::Register);
    }
    // The status is read into a copy, so a failed query leaves the model's own information as it
    // was.
    DTargetInfo reported = DModel::TargetInfo();
    if (int rc = m_comm->GetTargetStatus(reported); rc != 0)
        return rc;
    DModel::TargetInfo().SetInfo(reported);
    if (reported.ProcessorType() != DModel::Model().ProcessorType())
        return GrError::WrongTargetType;
    return DModel::Registers().Read(true);
}

// The order matters: the interface is closed, the model loses its callback and its pointer to the
// interface, then the model is deleted, and the interface last. A second call finds no interface
// and no built model, and only clears the maker again.
void CDebrixApp::Shutdown()
{
    if (m_comm)
        m_comm->Close();
    // A model this application did not build (a test's own) stays, unless it holds our interface.
    if (DModel::GoodModel() && (m_builtModel || (m_comm && DModel::HasCommInterface() &&
                                                 &DModel::TargetComm() == m_comm.get()))) {
        DModel::Registers().SetViewsChanged(nullptr);
        DModel::SetCommInterface(nullptr);
    }
    if (m_builtModel)
        DModel::Kill();
    m_builtModel = false;
    m_comm.reset();
    SetDefaultDCommMaker(nullptr);
}

int CDebrixApp::OpenFile(CMainFrame& frame, const std::string& path)
{
    const DOpenFileRoute route =
        DOpenFileRoute::For(path, m_fileDialogs.Spec("LoadSpec"), m_fileDialogs.Spec("PlaySpec"));
    // No command fits the path. The name is set as the message argument before the error box is
    // shown, so that the message can use it.
    if (route.commandId == 0) {
        frame.MessageArgument() = route.plain;
        frame.ErrorBox(GrError::CannotOpenFile, nullptr);
        return GrError::CannotOpenFile;
    }
    if (!route.folder.empty()) {
        // A folder that has gone is not worth a box: the command names the file with its folder.
        std::error_code ignored;
        std::filesystem::current_path(route.folder, ignored);
    }
    return frame.InterpretCommand(route.commandId, route.arguments.c_str());
}

std::string CDebrixApp::BoilerPlate()
{
    return about_text::ProgramVersionText(platform::ProgramFile());
}

void CDebrixApp::LastFileLoaded(std::string& path, int64_t& time) const
{
    path = m_lastFileLoaded;
    time = m_lastFileLoadedTime;
}

void CDebrixApp::SetLastFileLoaded(const std::string& path, int64_t time)
{
    m_lastFileLoaded = path;
    m_lastFileLoadedTime = time;
}

int CLibraryApp::MakeTargetModel()
{
    auto targetInfo = std::make_unique<DTargetInfo>();
    targetInfo->SetProcessorType(kProcessor8051);
    // The registers are initialised before Build, so a failure returns without having touched the
    // model. Build then takes ownership of all three parts.
    auto registers = std::make_unique<DTargetRegs>(0);
    if (int rc = registers->Initialize(); rc != 0)
        return rc;
    DModel::Build(std::move(targetInfo), std::make_unique<DDataInfo>(false, "SP", false), std::move(registers));
    return 0;
}
