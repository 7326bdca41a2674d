#pragma once
#include <string>

// One program the debugger starts for LOAD, EX1 or EX2: its command line (with %1% .. %9% for the
// command's arguments) and whether the interface is closed while it runs.
struct DExtensionProgram {
    std::string commandLine;
    bool closeComms = true;
    friend bool operator==(const DExtensionProgram&, const DExtensionProgram&) = default;
};

// What happens to the start-up program.
enum class StartupAction {
    WaitForIt = 0,         // "Wait for program to complete before continuing"
    CloseAtExit = 1,       // "Close program when Debrix exits"
    LeaveRunning = 2,      // "Let program run after Debrix exits"
};

// The application's options: profile sections "Settings" and "Extensions", loaded at start-up and
// stored at exit.
struct DAppOptions {
    // "Settings"
    int mruCount = 6;
    bool manualFocus = false;
    int commandBoxGrabFocus = 1;  // 0 never, 1 on click or Tab, 2 always
    int tabSize = 8;
    int commandBoxWidth = 0;       // 0: 200 is used and then stored
    int commandBoxDropHeight = 0;  // 0: 200 is used and then stored
    bool alwaysOnTop = false;
    // "Extensions"
    std::string runAtStartup;
    StartupAction startupAction = StartupAction::WaitForIt;
    DExtensionProgram load;
    DExtensionProgram ex1;
    DExtensionProgram ex2;
    bool autowatchLocals = false;

    // The program of RunExtension's `which`: 0 LOAD, 1 EX1, 2 EX2; null for any other.
    DExtensionProgram* Program(int which);
    static const char* StartupActionText(int action);
    friend bool operator==(const DAppOptions&, const DAppOptions&) = default;
};
