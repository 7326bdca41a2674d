#pragma once
#include <string>
#include <vector>

#include "debugger/app/frame/DStartupCommandLine.h"
#include "debugger/target/DCommBinding.h"

class CDebrixApp;
class CMainFrame;

// What the start-up and shut-down sequences ask of the program around them: the single-instance
// lock, message boxes, the two first-start dialogs and the main frame. The Qt program answers with
// windows; tests answer from a script.
class DStartupHost {
public:
    virtual ~DStartupHost() = default;
    // Takes the single-instance lock of the settings name; false in a second instance, after it
    // handed the command line's file (absolute path) to the first.
    virtual bool FirstInstance(const DStartupCommandLine& line) = 0;
    // Releases the lock; shut-down calls it after the settings were stored.
    virtual void ReleaseInstance() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The Welcome dialog; false for Cancel.
    virtual bool RunWelcome() = 0;
    // The Target Communications dialog on `choice`; true for OK with the chosen interface in it.
    virtual bool RunInterfaceDialog(DCommChoice& choice) = 0;
    // Makes the main window with its dispatch side; null when it cannot be made.
    virtual CMainFrame* MakeMainFrame() = 0;
    virtual void RepaintMainFrame() {}
    // The application's settings (the options of the profile's "Settings" and such); loaded at
    // start, stored at shut-down.
    virtual void LoadSettings() {}
    virtual void StoreSettings() {}
};

// The debugger's start-up, in its fixed order, and its shut-down, over a host. Each step notes a
// word in Trace(), so a test compares whole sequences.
class DStartupSequence {
public:
    // Start-up ends early with one of these.
    static constexpr int kWelcomeCancelled = -27;

    DStartupSequence(CDebrixApp& app, DStartupHost& host, std::string title);

    // Runs start-up with the program's path (for its version stamp) and its arguments. True when
    // the main frame is up; false when start-up ended (second instance, version mismatch, a model
    // that could not be built, Welcome cancelled, no frame).
    bool Start(const std::string& programPath, const std::vector<std::string>& arguments);
    // Start-up reads the application's options (CDebrixApp::RegistryData) with the settings and runs
    // the start-up program, when one is configured, once the main frame is up and before the
    // interface opens.
    // Shut-down: the options and settings are stored and the file-dialog memories saved, the
    // interface closed, the model deleted and the interface destroyed; a start-up program still
    // running is ended or left running as its action says; the instance lock goes last. Safe to
    // repeat.
    void Shutdown();

    const std::vector<std::string>& Trace() const { return m_trace; }
    const DStartupCommandLine& CommandLine() const { return m_commandLine; }
    CMainFrame* Frame() const { return m_frame; }
    // The result of opening and synchronising the interface.
    int OpenResult() const { return m_openResult; }

    // True when `path`'s version stamp has the debugger library's major and minor numbers;
    // otherwise `message` holds the text to show.
    static bool VerifyMatchingVersions(const std::string& path, std::string& message);

private:
    int MakeTargetComm();
    void Note(const std::string& step) { m_trace.push_back(step); }

    CDebrixApp& m_app;
    DStartupHost& m_host;
    std::string m_title;
    std::vector<std::string> m_trace;
    DStartupCommandLine m_commandLine;
    CMainFrame* m_frame = nullptr;
    int m_openResult = 0;
    bool m_instanceTaken = false;
    bool m_modelBuilt = false;
};
