// The application's options, the programs it starts around LOAD, EX1, EX2 and at start-up, and help.
#include <cstring>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/frame/DHelpTopics.h"
#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

// ExtensionLineParts indexes its token array with the placeholder's digit minus 1, so %9% needs
// index 8 and this value can't go below 9.
constexpr int kMaxExtensionArguments = 9;

// Opens the model's interface again after a program ran with it closed, and reads the target's
// state: 0 or the first error, which is shown.
int ReopenInterface(CMainFrame& frame)
{
    // This return comes before the message below, so the caller gets the code but no box appears.
    if (!DModel::GoodModel() || !DModel::HasCommInterface())
        return GrError::CannotInitComms;
    DComm& comm = DModel::TargetComm();
    int rc = comm.Open(frame.Ui());
    if (rc == 0) {
        // The status goes into a copy, so a failed request leaves the model's own target
        // information as it was.
        DTargetInfo reported = DModel::TargetInfo();
        rc = comm.GetTargetStatus(reported);
        if (rc == 0) {
            DModel::TargetInfo().SetInfo(reported);
            rc = DModel::Registers().Read(true);
        }
        // Once the interface is open the views are refreshed even if the status or register read
        // failed.
        frame.UpdateViews(ViewNotice::Everything());
    }
    if (rc != 0)
        frame.Ui().ErrorMessage(GrErrorMessage(rc, frame.MessageArgument()));
    return rc;
}

// The parts of a command line as one text.
std::string Joined(const std::vector<platform::CommandLinePart>& parts)
{
    std::string text;
    for (const platform::CommandLinePart& part : parts)
        text += part.text;
    return text;
}

}  // namespace

// One routine both loads and saves: `storing` sets the direction of both managers, and each call
// names the key and the field it serves. A new option needs just one line here.
void CDebrixApp::RegistryData(bool storing)
{
    GrRegistryManager settings("Settings", storing);
    settings.Integer("MRU Count", m_options.mruCount);
    settings.Boolean("Manual Focus", m_options.manualFocus);
    settings.Integer("Command Box Grab Focus", m_options.commandBoxGrabFocus);
    settings.Integer("Tab Size", m_options.tabSize);
    settings.Integer("Command Box Width", m_options.commandBoxWidth);
    settings.Integer("Command Box Drop Height", m_options.commandBoxDropHeight);
    settings.Boolean("Always On Top", m_options.alwaysOnTop);

    GrRegistryManager extensions("Extensions", storing);
    extensions.String("Run At Startup", m_options.runAtStartup);
    int action = static_cast<int>(m_options.startupAction);
    extensions.Integer("Run At Startup action", action);
    // The enum travels as an int, and a stored number outside 0 to 2, such as 7, becomes WaitForIt
    // instead of an invalid enum value.
    m_options.startupAction = action >= 0 && action <= 2 ? static_cast<StartupAction>(action) : StartupAction::WaitForIt;
    extensions.String("Run For LOAD", m_options.load.commandLine);
    extensions.Boolean("Run For LOAD action", m_options.load.closeComms);
    extensions.String("Run For EX1", m_options.ex1.commandLine);
    extensions.Boolean("Run For EX1 action", m_options.ex1.closeComms);
    extensions.String("Run For EX2", m_options.ex2.commandLine);
    extensions.Boolean("Run For EX2 action", m_options.ex2.closeComms);
    extensions.Boolean("Run Until main", m_runUntilMain);
    extensions.String("Last File Loaded", m_lastFileLoaded);
    // The time passes through an int, which holds seconds up to 2147483647.
    // CMainFrame::CheckLoadedFile compares it for equality, so it must come back unchanged for the
    // same file to be recognised.
    int loadedTime = static_cast<int>(m_lastFileLoadedTime);
    extensions.Integer("Last File Loaded Time", loadedTime);
    m_lastFileLoadedTime = loadedTime;
    extensions.Boolean("Autowatch Local Variables", m_options.autowatchLocals);
    // The panes' searches (FIND, Find Next) match case as the Find dialog last set it, also before
    // the dialog opens in this run.
    if (!storing)
        m_dialogMemory.Search().LoadCaseFlag();
}

// Splits the line at its placeholders, so that literal text and arguments alternate, beginning and
// ending with a literal part that may be empty. For `tool %1% -x` and the argument "a b.hex" the
// parts are `tool `, `a b.hex` (marked true) and ` -x`.
std::vector<platform::CommandLinePart> CDebrixApp::ExtensionLineParts(const std::string& commandLine,
                                                                      const std::string& arguments)
{
    // Quoted tokens: a name with blanks (or quotes, doubled) is one argument.
    std::string tokens[kMaxExtensionArguments];
    GrParser parser(arguments.c_str());
    for (std::string& token : tokens)
        token = parser.GetQuotedToken();
    std::vector<platform::CommandLinePart> parts(1);
    for (size_t i = 0; i < commandLine.size(); ++i) {
        // Only a complete %1% to %9% is replaced; %0%, or a %1 that ends the line without its
        // second percent sign, stays as literal text.
        if (commandLine[i] == '%' && i + 2 < commandLine.size() && commandLine[i + 1] >= '1' &&
            commandLine[i + 1] <= '9' && commandLine[i + 2] == '%') {
            parts.push_back({tokens[commandLine[i + 1] - '1'], true});
            // A new literal part takes the text that follows; without it the next character would
            // be appended to the argument.
            parts.emplace_back();
            // Together with the loop's own increment this skips all three characters: a
            // placeholder at 5 continues at 8.
            i += 2;
        } else {
            parts.back().text += commandLine[i];
        }
    }
    return parts;
}

// Joining loses the marks that tell arguments from literal text, so a blank inside an argument
// looks like any other here.
std::string CDebrixApp::ExpandExtensionLine(const std::string& commandLine, const std::string& arguments)
{
    return Joined(ExtensionLineParts(commandLine, arguments));
}

int CDebrixApp::RunExtension(int which, const std::string& arguments, CMainFrame& frame)
{
    // An unknown number ends as UnknownCommand, while a known program with an empty line gets
    // NoFileSpecified from the overload below.
    const DExtensionProgram* program = m_options.Program(which);
    if (!program)
        return GrError::UnknownCommand;
    return RunExtension(program->commandLine, arguments, program->closeComms, frame);
}

// Closes the interface if asked, starts the program, waits for it unless `keep` is set, then
// reopens the interface. The result tells of the start and the reopening; the program's own exit
// code is not looked at.
int CDebrixApp::RunExtension(const std::string& commandLine, const std::string& arguments, bool closeComms,
                             CMainFrame& frame, bool keep)
{
    // Tested before the interface is closed, so an empty line changes nothing.
    if (commandLine.empty())
        return GrError::NoFileSpecified;
    const std::vector<platform::CommandLinePart> parts = ExtensionLineParts(commandLine, arguments);
    const std::string expanded = Joined(parts);
    FrameUi& ui = frame.Ui();
    if (closeComms && DModel::GoodModel() && DModel::HasCommInterface()) {
        KeepShowCommunications();
        DModel::TargetComm().Close();
    }

    auto child = std::make_unique<platform::ChildProcess>();
    std::string why;
    int result = 0;
    // The wait begins before the program starts: what the frame has to show is out before the
    // program's own output.
    if (!keep)
        ui.BeginExternalWait(GrFormat("Can't resume until %s terminates.", {expanded}));
    // The arguments go into the program's words whole: a blank in a file name splits nothing. Only a
    // start-up program the user lets run after the exit outlives the debugger's own end.
    const bool outlives = keep && m_options.startupAction == StartupAction::LeaveRunning;
    const bool started = child->Start(platform::SplitCommandLine(parts), why,
                                      outlives ? platform::ChildLifetime::OutlivesProgram
                                               : platform::ChildLifetime::EndsWithProgram);
    // A kept program moves into m_startupProgram for TerminateExtension, and the call goes on at
    // once. Otherwise the wait pumps messages, so the frame keeps handling them while the program
    // runs.
    if (started && keep)
        m_startupProgram = std::move(child);
    else if (started)
        child->Wait([&ui] { ui.PumpMessages(); });
    // Also reached after a failed start, so each BeginExternalWait gets its end, and before the
    // error box opens.
    if (!keep)
        ui.EndExternalWait();
    if (!started) {
        ui.ErrorMessage(GrFormat("Can't run %s", {expanded}));
        result = GrError::UnknownCommand;
    }

    // A failed start comes through here too, otherwise the interface closed above would stay
    // closed. The start's error takes precedence over one from reopening.
    if (closeComms) {
        ApplyShowCommunications();
        const int reopened = ReopenInterface(frame);
        if (result == 0)
            result = reopened;
    }
    return result;
}

int CDebrixApp::RunStartupProgram(CMainFrame& frame)
{
    // Having no start-up program is normal, so this gives 0 where RunExtension would return
    // NoFileSpecified.
    if (m_options.runAtStartup.empty())
        return 0;
    const bool keep = m_options.startupAction != StartupAction::WaitForIt;
    return RunExtension(m_options.runAtStartup, "", false, frame, keep);
}

int CDebrixApp::TerminateExtension(FrameUi& ui, int timeoutMs)
{
    if (!m_startupProgram)
        return 0;
    // The move empties the member, so a second call finds nothing to do, and the process object is
    // destroyed when this function returns.
    std::unique_ptr<platform::ChildProcess> program = std::move(m_startupProgram);
    if (m_options.startupAction != StartupAction::CloseAtExit)
        return 0;
    // A program that already ended was reaped by RequestEnd and gets no signal.
    if (program->RequestEnd() && !program->Wait({}, timeoutMs))
        ui.ErrorMessage(GrFormat("You must manually close %s", {m_options.runAtStartup}));
    return 0;
}

// The list is filled on first use and not resized here afterwards, so the pointers
// EditFontsAndColors takes into it stay valid while its dialog runs.
std::vector<GrFontAndColor>& CDebrixApp::FontsAndColors()
{
    if (m_fontsAndColors.empty()) {
        // Columns: section string, colour count.
        constexpr struct {
            int section;
            int colours;
        } kPanes[] = {{StrId::RegisterWindow, 2}, {StrId::SourceWindow, 3}, {StrId::DataWindow, 2},
                      {StrId::OutputWindow, 1}, {StrId::WatchWindow, 2},  {StrId::MemoryWindow, 2}};
        for (const auto& pane : kPanes) {
            m_fontsAndColors.emplace_back(pane.colours);
            m_fontsAndColors.back().Load(static_cast<unsigned>(pane.section));
        }
    }
    return m_fontsAndColors;
}

// The dialog edits its own copy, so cancelling leaves the options untouched.
bool CDebrixApp::EditExtensions(FrameUi& ui)
{
    DExtensionsDialogModel dialog;
    dialog.CopyFrom(m_options);
    if (!ui.RunDialog(dialog))
        return false;
    dialog.CopyTo(m_options);
    return true;
}

void CDebrixApp::EditFontsAndColors(CMainFrame& frame)
{
    std::vector<GrFontAndColor*> categories;
    for (GrFontAndColor& category : FontsAndColors())
        categories.push_back(&category);
    DFontAndColorDialogModel dialog(std::move(categories));
    // The dialog holds pointers to the application's own entries, not copies, so the views are
    // told to redraw whatever the dialog returns.
    frame.Ui().RunDialog(dialog);
    frame.UpdateViews(ViewNotice::Look());
}

void CDebrixApp::EditTabSize(CMainFrame& frame)
{
    DNumberDialogModel dialog(frame, DNumberDialogModel::Template::TabSize, static_cast<unsigned>(m_options.tabSize), 0);
    if (!frame.Ui().RunDialog(dialog))
        return;
    const unsigned size = dialog.Value();
    // Sizes from 1 to 10 are accepted; 0 or 11 is dropped without a message and the old size
    // stays.
    if (size < 1 || size > 10)
        return;
    m_options.tabSize = static_cast<int>(size);
    CDebrixDoc& document = frame.Document();
    // Each text store is given the size separately, so a new store that shows tabs must be added
    // here.
    document.DataText().SetTabSize(m_options.tabSize);
    document.OutputText().SetTabSize(m_options.tabSize);
    document.FileText().SetTabSize(m_options.tabSize);
    document.SourceText().SetTabSize(m_options.tabSize);
    frame.UpdateViews(ViewNotice::Look());
}

std::string CDebrixApp::HelpPage(uint32_t context, const std::function<void(const std::string&)>& error)
{
    const std::string folder = debrix_help::HelpFolder(ProgramFolder());
    return debrix_help::PageFor(context, folder, debrix_help::DefaultCacheFolder(), error);
}

void CDebrixApp::ShowHelp(uint32_t context, FrameUi& ui)
{
    // The callback borrows `ui` by reference and shows problems met while finding the page; a
    // browser that fails to open is reported separately below.
    const std::string page = HelpPage(context, [&ui](const std::string& text) { ui.ErrorMessage(text); });
    if (!ui.OpenInBrowser(page))
        ui.ErrorMessage(GrErrorMessage(GrError::CannotOpenFile, page));
}
