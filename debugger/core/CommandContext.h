#pragma once
#include <string>

class FrameUi;
class GrTextLines;
namespace platform {
class Clock;
}

// What the tables, the program-file loaders, the interfaces and run control ask of the frame that
// runs the command: the texts an error is reported with, recording and capture, the Data and Output
// stores, view updates and the windows. CMainFrame implements it; code below debugger/app/ reaches
// the frame only through this, so a table or a loader is tested without building a frame.
class CommandContext {
public:
    virtual ~CommandContext() = default;

    // The text a failure's message is formatted with: the file concerned, or an address or number.
    virtual std::string& MessageArgument() = 0;
    // Put before the message of the next error box ("Line 12 in blink.ihx"); cleared once shown.
    virtual std::string& ErrorContext() = 0;
    // Shows the error box of `code` (with the command's name when `command` is not null).
    virtual void ErrorBox(int code, const char* command) = 0;

    // A command line for the record file; false when none is open.
    virtual bool Record(const std::string& line) = 0;
    // Text for the capture file; false when none is open.
    virtual bool Capture(const std::string& text) = 0;
    virtual bool IsCapturing() const = 0;

    // The Data and Output panes' text.
    virtual GrTextLines& DataText() = 0;
    virtual GrTextLines& OutputText() = 0;
    // The document changed: `changed` is the store or model part that did (null: everything);
    // hint 0 brings its pane to the front, hint 1 refreshes quietly.
    virtual void UpdateViews(int hint, const void* changed) = 0;
    // After a stop: the scope and the source pane follow the execution address. 0 or the source
    // store's error.
    virtual int RefreshSourceView() = 0;
    // A run or step has stopped: the memory pane rereads when its "Update after run" is on.
    virtual void MemoryAfterRun() {}
    // True while the source pane shows source lines only (a step then runs to the next line).
    virtual bool IsSourceMode() = 0;
    // After a stop: the watch pane re-reads its watches (after the scope followed the stop).
    virtual void ShowWatch() {}

    virtual FrameUi& Ui() = 0;
    virtual platform::Clock& Clock() = 0;

    // A program file is being loaded from `path`: clears breakpoints, watches, symbols and line
    // information when it is not the file loaded last, or has changed since. 0 or an error.
    virtual int LastFileLoaded(const char* path) = 0;
    // Runs to "main" when the option is on and the symbol exists; true when GO was issued.
    virtual bool ExecuteUntilMain() = 0;

    // While a command file plays: the path of the relative name `name` in that file's folder, when a
    // file is there; "" otherwise.
    virtual std::string BesidePlayingFile(const std::string& name) { (void)name; return {}; }
};
