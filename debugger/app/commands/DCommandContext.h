#pragma once
#include <cstdint>
#include <string>

#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrCommandFileStack.h"
#include "grlib/GrTextLines.h"

class DebuggerFileDialogs;
class DMemViewModel;

// What the commands ask of the frame they run on, beyond what a dialog model asks: the application's
// file-dialog memories, extension programs and version text; the document's View pane and memory
// window; command files, recording and capture; where DUMP and ASSEMBLE go on; TIME's last tick.
// The windows (boxes, dialogs, panes) and the clock they reach through the dialog context's Ui() and
// Clock(). The frame (CMainFrame) implements it; a command never sees the frame or the application.
class DCommandContext : public DDialogContext {
public:
    // --- The application ---
    // The file-dialog memories ("LoadSpec", "ViewSpec", ...).
    virtual DebuggerFileDialogs& FileDialogs() = 0;
    // The version text VERSION prints.
    virtual std::string BoilerPlate() = 0;
    // LOAD, PLAY or VIEW by the file's type; the command's result (see CDebrixApp::OpenFile).
    virtual int OpenFile(const std::string& path) = 0;
    // The LOAD (0), EX1 (1) or EX2 (2) program with `arguments`; -16 when none is configured.
    virtual int RunExtension(int which, const std::string& arguments) = 0;
    // No file counts as the program file loaded last any more: the next LASTFILELOADED clears.
    virtual void ForgetLastFileLoaded() = 0;

    // --- The document ---
    // The View pane's text, and the name and extension of the file it shows.
    virtual GrTextLines& FileText() = 0;
    virtual std::string& FileTextName() = 0;
    // The memory window's model.
    virtual DMemViewModel& MemoryView() = 0;

    // --- Command files, recording and capture ---
    virtual GrCommandFileStack& CommandFiles() = 0;
    // Plays the file named by the first (quoted) token; the rest are its parameters.
    virtual int Play(const char* text, bool quiet) = 0;
    // True when a play request now must wait until the files playing have ended; then QueuePlay.
    virtual bool MustQueuePlay() const = 0;
    virtual void QueuePlay(const std::string& line) = 0;
    // Pause after each command-file line, in ms.
    virtual void SetDelay(uint32_t delayMs) = 0;
    virtual bool IsRecording() const = 0;
    virtual int OpenRecord(DParser& parser) = 0;
    virtual void CloseRecord() = 0;
    virtual int OpenCapture(DParser& parser) = 0;
    virtual void CloseCapture() = 0;

    // --- What the commands keep between runs ---
    // Where the next ASSEMBLE instruction goes.
    virtual MappedAddress& AssembleAddress() = 0;
    // Where DUMP without arguments goes on, and how many bytes it shows.
    virtual MappedAddress& DumpAddress() = 0;
    virtual uint32_t& DumpLength() = 0;
    // Tick of the previous TIME, 0 before the first.
    virtual uint64_t& LastTimeTick() = 0;
};
