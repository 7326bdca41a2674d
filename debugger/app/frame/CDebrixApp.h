#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/commands/DCommandTable.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DAppOptions.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DCommBinding.h"
#include "grlib/GrFontAndColor.h"
#include "platform/ChildProcess.h"

class CMainFrame;

// The engine side of the debugger's application: the four hooks through which a front end makes the
// library a debugger for its processor, and the start-up and shut-down steps that use them. The
// program's application object derives from it (or owns one).
class CDebrixApp {
public:
    // The startup folder is the current folder, the program folder the one of the running program.
    CDebrixApp();
    virtual ~CDebrixApp();
    CDebrixApp(const CDebrixApp&) = delete;
    CDebrixApp& operator=(const CDebrixApp&) = delete;

    // The built-in commands: every frame built on this application has them in its table first.
    void RegisterCommands(GrCommandTable& table);
    // The front end's own commands, appended after the built-in rows (which win on equal names).
    // The result is not examined.
    virtual int AddTargetCommands(GrCommandTable& table);
    // The name of the default interface: "Dummy Target (memory simulation only)".
    virtual std::string DefaultDCommName();
    // A new, not yet opened interface for the model's processor type: the dummy target.
    virtual std::unique_ptr<DComm> MakeDefaultDComm();
    // Builds the target model (DModel::Build); 0, or a code that ends start-up.
    virtual int MakeTargetModel() = 0;

    // Start-up, in this order: the model, the interface, the frame's commands, the open interface.
    // Each returns 0 or the code that ends start-up.
    int BuildTargetModel();
    int CreateDefaultInterface();
    // Instead of the default: the interface chosen in the profile section "Target", by the binding
    // rules (messages 2071, 2050, 2013 through `showMessage`, then the default interface).
    int CreateChosenInterface(const DCommMessageSink& showMessage);
    // The Target Communications dialog's OK: the interface of `wanted` replaces the current one and
    // is opened (-131 while the target runs).
    int ChangeInterface(const DCommChoice& wanted, FrameUi& ui, const DCommMessageSink& showMessage);
    // Adds the front end's commands and routes register changes to the frame's views.
    void AttachFrame(CMainFrame& frame);
    // Opens the interface on the frame's window and synchronises with the target: its status goes
    // into the model and the registers are read. Quiet leaves the panes alone; otherwise VERSION and
    // REGISTER run as commands. 0 or the first error.
    int OpenAndSynchronise(CMainFrame& frame, bool quiet);
    // Closes the interface, deletes the model this application built with all it owns, then the
    // interface. Safe to repeat.
    void Shutdown();

    DComm* Interface() { return m_comm.get(); }
    // The choice the interface in use was made for (the default's after a fallback).
    const DCommChoice& CurrentChoice() const { return m_choice; }

    // "Show communications", the traffic display: the application keeps it (the command line's -show
    // sets it at start) and hands it to every interface it opens, so a change of interface or a
    // program run with the interface closed keeps it. Closing the display's window turns it off.
    bool ShowCommunications();
    void SetShowCommunications(bool on);

    // --- The application's options and memories, which the frame's commands read ---
    // The application's file-dialog memories.
    DebuggerFileDialogs& FileDialogs() { return m_fileDialogs; }
    // What the dialogs remember for the run: histories, list layouts, the search.
    DDialogMemory& DialogMemory() { return m_dialogMemory; }
    // LOAD, PLAY or VIEW by the file's type (DOpenFileRoute); the commands show their own errors. A
    // command file's folder becomes the current folder first. The command's result; an empty name
    // (a lone quote) shows and returns -10.
    virtual int OpenFile(CMainFrame& frame, const std::string& path);
    // The version text VERSION prints, the text the About box begins with: the listing of the
    // running program's file.
    virtual std::string BoilerPlate();
    // Folders searched for command files, each with a trailing separator.
    const std::string& StartupFolder() const { return m_startupFolder; }
    const std::string& ProgramFolder() const { return m_programFolder; }
    void SetStartupFolder(const std::string& folder) { m_startupFolder = folder; }
    void SetProgramFolder(const std::string& folder) { m_programFolder = folder; }
    // The "Run Until main" option.
    bool RunUntilMain() const { return m_runUntilMain; }
    void SetRunUntilMain(bool on) { m_runUntilMain = on; }
    // "Autowatch Local Variables": the watch pane adds the locals of the current function. One of
    // the options, so it is read and stored with them.
    bool AutoWatchLocals() const { return m_options.autowatchLocals; }
    void SetAutoWatchLocals(bool on) { m_options.autowatchLocals = on; }
    // The program file loaded last: full path and modification time.
    void LastFileLoaded(std::string& path, int64_t& time) const;
    void SetLastFileLoaded(const std::string& path, int64_t time);

    // --- Options, extension programs and help (CDebrixAppOptions.cpp) ---
    DAppOptions& Options() { return m_options; }
    // Loads (false) or stores (true) the sections "Settings" and "Extensions".
    void RegistryData(bool storing);
    // The LOAD (0), EX1 (1) or EX2 (2) program with `arguments`, closing the interface around it when
    // its flag says so. -16 when none is configured; -19 for another `which`.
    int RunExtension(int which, const std::string& arguments, CMainFrame& frame);
    // The runner: %1%..%9% of `commandLine` become the tokens of `arguments`; the program runs and
    // is waited for (the window keeps drawing), or with `keep` it is left running and kept here as
    // the start-up program. With `closeComms` the interface is closed before and opened and
    // synchronised after, also when the program could not be started. 0, -16 for an empty line,
    // -19 ("Can't run %s" shown) when it could not be started, or the reopen's error.
    int RunExtension(const std::string& commandLine, const std::string& arguments, bool closeComms,
                     CMainFrame& frame, bool keep = false);
    // %1%..%9% of `commandLine` replaced by the (quoted) tokens of `arguments`; any length. The text
    // that messages show.
    static std::string ExpandExtensionLine(const std::string& commandLine, const std::string& arguments);
    // The same as parts: the program's words come from the line's text, each token goes whole into
    // the word it stands in.
    static std::vector<platform::CommandLinePart> ExtensionLineParts(const std::string& commandLine,
                                                                     const std::string& arguments);
    // The start-up program of the options, run as its action says. 0 when there is none.
    int RunStartupProgram(CMainFrame& frame);
    // At exit: the start-up program whose action is to close it is asked to end; when it does not
    // within `timeoutMs`, "You must manually close %s" is shown. Always 0.
    int TerminateExtension(FrameUi& ui, int timeoutMs = 20000);
    // The start-up program while it is ours (null otherwise).
    platform::ChildProcess* StartupProgram() { return m_startupProgram.get(); }

    // The six pane fonts and colours in the application's order: register, source, data, output,
    // watch and memory panes. Loaded on first use.
    std::vector<GrFontAndColor>& FontsAndColors();
    // Options menu: "Extensions..." (true when OK took the values), "Fonts and Colors..." (the
    // views are updated afterwards), "Tab Size..." (1 to 10 taken, other values ignored).
    bool EditExtensions(FrameUi& ui);
    void EditFontsAndColors(CMainFrame& frame);
    void EditTabSize(CMainFrame& frame);
    // Help for a command, dialog or tab id (0: the contents): the page is opened in the browser.
    void ShowHelp(uint32_t context, FrameUi& ui);
    // The page of a help context, made ready in the help cache; "" when it cannot be made.
    std::string HelpPage(uint32_t context, const std::function<void(const std::string&)>& error);

private:
    // Destroyed through DComm::Destroy, which frees a plug-in's library after the interface.
    // Takes the interface's own state into the flag before the interface is closed (its window may
    // have been closed by the user), and gives the flag to the interface after it opened.
    void KeepShowCommunications();
    void ApplyShowCommunications();

    DCommHandle m_comm;
    DCommChoice m_choice;
    bool m_showCommunications = false;
    // True once BuildTargetModel built the current model: Shutdown then deletes it.
    bool m_builtModel = false;
    DebuggerFileDialogs m_fileDialogs;
    DDialogMemory m_dialogMemory;
    std::string m_startupFolder;
    std::string m_programFolder;
    bool m_runUntilMain = false;
    std::string m_lastFileLoaded;
    int64_t m_lastFileLoadedTime = 0;
    DAppOptions m_options;
    std::unique_ptr<platform::ChildProcess> m_startupProgram;
    std::vector<GrFontAndColor> m_fontsAndColors;
};

// The debugger library on its own, without a front end: a target model of processor type 4 with no
// registers, the dummy target and the built-in commands. The headless runner's library mode and the
// tests of the dispatch side use it.
class CLibraryApp : public CDebrixApp {
public:
    int MakeTargetModel() override;
};
