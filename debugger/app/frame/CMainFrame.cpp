#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DMemViewModel.h"

#include <chrono>
#include <filesystem>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/core/FrameUi.h"
#include "debugger/core/NativePath.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

namespace {

bool IsAbsolutePath(const std::string& name)
{
    return (!name.empty() && (name[0] == '/' || name[0] == '\\')) || name.find(":\\") != std::string::npos ||
           name.find(":/") != std::string::npos;
}

}  // namespace

CMainFrame::CMainFrame(FrameUi& ui, CDebrixApp& app, platform::Clock& clock)
    : m_ui(ui), m_app(app), m_clock(clock), m_document(*this, ui), m_commandFiles(kCommandFileDepth)
{
    m_app.RegisterCommands(m_commandTable);
    CLongOperation::SetUi(&m_ui);
    m_document.SourceText().SetFrame(this);
    // A target model built before the frame: the register row shows its registers from the start.
    if (DModel::GoodModel())
        m_document.RegisterRow().Follow(DModel::Registers());
}

CMainFrame::~CMainFrame()
{
    m_commandFiles.PopAll();
    if (CLongOperation::Ui() == &m_ui)
        CLongOperation::SetUi(nullptr);
    CloseRecord();
    CloseCapture();
}

int CMainFrame::InterpretCommand(const char* line)
{
    // The parser is shared: a dialog, a loader's check, run-to-main or a command typed while a long
    // operation pumps messages re-point it, and the caller's handler then reads on where it was.
    const DParser callersParser = m_commandParser;
    std::string text = line ? line : "";
    // A line from a CR LF file may keep its CR; it is no part of the command.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    const int rc = Dispatch(text);
    m_commandParser = callersParser;
    return rc;
}

int CMainFrame::InterpretCommand(int commandId)
{
    return InterpretCommand(GrLoadString(commandId).c_str());
}

int CMainFrame::InterpretCommand(int commandId, const char* arguments)
{
    const std::string line = GrLoadString(commandId) + " " + (arguments ? arguments : "");
    return InterpretCommand(line.c_str());
}

int CMainFrame::UserCommand(const char* line, bool record)
{
    if (record)
        Record(line ? line : "");
    const Origin callersOrigin = m_origin;
    m_origin = Origin::User;
    const int rc = InterpretCommand(line);
    m_origin = callersOrigin;
    return rc;
}

int CMainFrame::Dispatch(const std::string& line)
{
    m_commandParser = DParser(line.c_str(), CurrentDataInfo() && CurrentDataInfo()->LeadingDigitRequired());
    m_commandParser.SetRadix(16);
    const std::string word = m_commandParser.GetToken();
    if (word.empty())
        return 0;

    int rc = 0;
    const int index = m_commandTable.Find(word.c_str());
    if (index < 0 && MustQueuePlay()) {
        QueuePlay(line);
        return 0;
    }
    m_ui.CommandStarted();
    if (index >= 0) {
        m_commandParser.EatWhite();
        rc = m_commandTable.Invoke(index, *this);
    } else {
        // An unknown word W plays W.DBR with the rest of the line as its parameters.
        const std::string playText = word + ".DBR" + m_commandParser.String();
        rc = Play(playText.c_str(), false);
        if (rc == GrError::CannotOpenFile)
            rc = GrError::UnknownCommandMessage;
    }
    // What the command wrote goes out before its error box.
    m_ui.CommandFinished();
    // An address that is not what it looks like is named in the status bar, whatever the result.
    if (!m_commandParser.PageReplacedNote().empty())
        m_ui.SetStatusText(m_commandParser.PageReplacedNote());

    if (rc == GrError::Quit) {
        m_ui.RequestClose();
        return rc;
    }
    if (rc != 0)
        ErrorBox(rc, line.c_str());
    return rc;
}

void CMainFrame::ErrorBox(int code, const char* command)
{
    std::string message = GrErrorMessage(code, m_messageArgument);
    if (code == GrError::NoSuchSymbol && !m_commandParser.UnknownNameHint().empty())
        message += "\r\n\r\n" + m_commandParser.UnknownNameHint();
    if (m_errorContext.empty() && m_commandFiles.Level() >= 0) {
        const GrCommandFileEntry* file = m_commandFiles.Current();
        m_errorContext = GrFormat(GrLoadString(StrId::LineInFile), {file->LineNumber(), ' ', file->FileName()});
    }
    if (!m_errorContext.empty()) {
        message += "\r\n\r\n" + m_errorContext;
        m_errorContext.clear();
    }
    if (command != nullptr) {
        message += GrLoadString(StrId::CommandWas);
        message += command;
    }
    m_ui.ErrorMessage(message);
}

int CMainFrame::Play(const char* text, bool quiet)
{
    DParser parser(text ? text : "");
    parser.EatWhite();
    if (parser.IsEmpty()) {
        FrameUi::FileDialogRequest request{"PlaySpec", GrLoadString(StrId::Play), FrameUi::FileDialogKind::Open,
                                           &m_app.FileDialogs().Spec("PlaySpec")};
        std::string path;
        if (m_ui.AskFileName(request, path)) {
            m_ui.RepaintNow();
            InterpretCommand(StrId::Play, GrQuoted(path).c_str());
        }
        return 0;
    }

    const std::string name = parser.GetQuotedToken();
    parser.EatWhite();
    return PlayFile(name, GrSplitParameters(parser.String()), quiet);
}

int CMainFrame::PlayFile(const std::string& name, const std::vector<std::string>& parameters, bool quiet)
{
    // The command-file search: as given, then beside the file that plays this one, then the start-up
    // folder, then the program folder.
    std::string resolved = name;
    if (!GrFileExists("", NativePath(name))) {
        if (std::string beside = BesidePlayingFile(name); !beside.empty())
            resolved = beside;
        else if (!IsAbsolutePath(name) && GrFileExists(m_app.StartupFolder(), NativePath(name)))
            resolved = m_app.StartupFolder() + name;
        else if (!IsAbsolutePath(name) && GrFileExists(m_app.ProgramFolder(), NativePath(name)))
            resolved = m_app.ProgramFolder() + name;
    }
    const int pushed = m_commandFiles.Push(NativePath(resolved).c_str(), parameters);
    if (pushed == GrError::CannotOpenFile) {
        m_messageArgument = name;
        return pushed;
    }
    if (pushed < 0)
        return pushed;
    // What the file gives from here on: a LOAD in it that fails says whether it gave symbols.
    m_commandFiles.Current()->SetStartMark(SymbolAndLineDefinitions());
    const bool isOutermost = m_commandFiles.Level() == 0;
    if (!quiet && isOutermost)
        m_ui.AddRecentFile(resolved);

    // The innermost active Play runs every remaining line of the whole stack.
    int rc = 0;
    std::string line;  // one buffer for every line read
    for (;;) {
        rc = m_commandFiles.NextLine(line);
        if (rc <= 0)
            break;  // 0: every file has ended; -21: cancelled
        const Origin callersOrigin = m_origin;
        m_origin = Origin::CommandFile;
        rc = InterpretCommand(line.c_str());
        m_origin = callersOrigin;
        if (rc != 0)
            break;
        if (m_delayMs != 0)
            m_clock.SleepMs(m_delayMs);
    }
    if (rc != 0)
        m_commandFiles.PopAll();
    if (isOutermost)
        RunQueuedPlays();
    return 0;
}

std::string CMainFrame::BesidePlayingFile(const std::string& name)
{
    const GrCommandFileEntry* playing = m_commandFiles.Current();
    if (!playing || playing->Folder().empty() || name.empty() || IsAbsolutePath(name))
        return {};
    const std::string path = (std::filesystem::path(playing->Folder()) / NativePath(name)).string();
    return GrFileExists("", path) ? path : std::string();
}

bool CMainFrame::MustQueuePlay() const
{
    // A request from a line of the stack plays nested; any other waits for the play to end, also
    // one that arrives while the stack pumps messages between two lines.
    return m_commandFiles.Level() >= 0 && (m_origin == Origin::User || m_commandFiles.IsReadingLine());
}

void CMainFrame::QueuePlay(const std::string& line)
{
    m_queuedPlays.push_back(line);
}

void CMainFrame::RunQueuedPlays()
{
    while (!m_queuedPlays.empty() && m_commandFiles.Level() < 0) {
        const std::string line = m_queuedPlays.front();
        m_queuedPlays.pop_front();
        UserCommand(line.c_str(), false);
    }
}

bool CMainFrame::Record(const std::string& line)
{
    if (!m_recordFile)
        return false;
    std::fputs(line.c_str(), m_recordFile.get());
    std::fputc('\n', m_recordFile.get());
    std::fflush(m_recordFile.get());
    return true;
}

int CMainFrame::OpenRecord(DParser& parser)
{
    CloseRecord();
    std::string name;
    if (int rc = parser.OpenFile(m_recordFile, "w", name, *this); rc < 0)
        return rc;
    m_app.FileDialogs().Spec("RecordSpec").SetPathName(name);
    return 0;
}

void CMainFrame::CloseRecord()
{
    m_recordFile.reset();
}

bool CMainFrame::Capture(const std::string& text)
{
    if (!m_captureFile)
        return false;
    std::fwrite(text.data(), 1, text.size(), m_captureFile.get());
    return true;
}

int CMainFrame::OpenCapture(DParser& parser)
{
    CloseCapture();
    std::string name;
    if (int rc = parser.OpenFile(m_captureFile, "w", name, *this); rc < 0)
        return rc;
    m_app.FileDialogs().Spec("CaptureSpec").SetPathName(name);
    return 0;
}

void CMainFrame::CloseCapture()
{
    if (!m_captureFile)
        return;
    std::fputc('\n', m_captureFile.get());
    m_captureFile.reset();
}

int CMainFrame::LastFileLoaded(const char* path)
{
    std::string name = path ? path : "";
    if (name.empty()) {
        if (m_commandFiles.Level() < 0)
            return GrError::NoSuchFile;
        name = m_commandFiles.CurrentFileName();
    }
    const std::string native = NativePath(name);
    FileHandle file(std::fopen(native.c_str(), "r"));
    if (!file) {
        m_messageArgument = name;
        return GrError::CannotOpenFile;
    }
    std::error_code error;
    const std::filesystem::path fullPath = std::filesystem::absolute(native, error);
    const auto modified = std::filesystem::last_write_time(native, error);
    // Seconds since 1970: the file clock's own epoch lies elsewhere (far from 1970 here), and its
    // count does not survive the profile's 32-bit value, so the next run would see another file.
    const int64_t time = error ? 0
                               : std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                     .count();
    return CheckLoadedFile(fullPath.string(), time);
}

int CMainFrame::CheckLoadedFile(const std::string& fullPath, int64_t time)
{
    std::string lastPath;
    int64_t lastTime = 0;
    m_app.LastFileLoaded(lastPath, lastTime);
    if (GrEqualNoCase(fullPath, lastPath) && time == lastTime)
        return 0;
    m_app.SetLastFileLoaded(fullPath, time);
    // A different program: what belonged to the old one goes. All four are issued.
    const struct {
        int commandId;
        const char* argument;
    } clears[] = {
        {StrId::Breakpoint, "-"},
        {StrId::Watch, "-"},
        {StrId::ClearSymbols, "Y"},
        {StrId::ClearLineInfo, "Y"},
    };
    int result = 0;
    for (const auto& clear : clears) {
        const int rc = InterpretCommand(clear.commandId, clear.argument);
        if (result == 0)
            result = rc;
    }
    return result;
}

bool CMainFrame::ExecuteUntilMain()
{
    if (!m_app.RunUntilMain())
        return false;
    TypedValue symbol;
    symbol.scopeKind = TypedValue::kAnyScope;
    if (CurrentParserLookup().FindSymbol("main", symbol) != 0)
        return false;
    if (!DModel::HasCommInterface())
        return false;
    std::string messageArgument;
    if (DModel::BreakTable().SetTemporary(symbol.value, messageArgument) != 0)
        return false;
    InterpretCommand(StrId::Go);
    return true;
}

DDialogMemory& CMainFrame::DialogMemory()
{
    return m_app.DialogMemory();
}

DebuggerFileDialogs& CMainFrame::FileDialogs()
{
    return m_app.FileDialogs();
}

std::string CMainFrame::BoilerPlate()
{
    return m_app.BoilerPlate();
}

int CMainFrame::OpenFile(const std::string& path)
{
    return m_app.OpenFile(*this, path);
}

int CMainFrame::RunExtension(int which, const std::string& arguments)
{
    return m_app.RunExtension(which, arguments, *this);
}

void CMainFrame::ForgetLastFileLoaded()
{
    m_app.SetLastFileLoaded("", 0);
}

bool CMainFrame::AutoWatchLocals()
{
    return m_app.AutoWatchLocals();
}

void CMainFrame::RunModifyWatchDialog(DWatchView& watches, DWatchItem& item)
{
    DModifyWatchDialogModel model(watches, item);
    m_ui.RunDialog(model);
}

void CMainFrame::UpdateViews(const ViewNotice& notice)
{
    // The document's models first: every pane then draws what they hold now.
    m_document.ViewsChanged(notice);
    m_ui.UpdateViews(notice);
}

int CMainFrame::RefreshSourceView()
{
    if (!DModel::GoodModel())
        return 0;
    MappedAddress address;
    DModel::Registers().GetExeAddress(address);
    if (DSourceManager* sources = CurrentSourceManager())
        sources->SetScopeFromAddress(address);
    if (int rc = SourceView().ShowAddress(address); rc < 0)
        return rc;
    SourceView().PlaceCaretAt(address);
    UpdateViews(ViewNotice::Source(false));
    return 0;
}

void CMainFrame::ShowWatch()
{
    m_document.Watches().RefreshAll();
}

bool CMainFrame::IsSourceMode()
{
    return m_document.SourceText().GetMode() == DSourceLines::kSourceOnly;
}

void CMainFrame::MemoryAfterRun()
{
    m_document.MemoryView().RefreshAfterRun(false);
}
