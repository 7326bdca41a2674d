// Command files, recording and capture: PLAY, OPEN, STOP, CAPTURE, RECORD, LASTFILELOADED.
// Given without a file, PLAY, OPEN and CAPTURE ask for one and issue themselves again with it.
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

namespace {

// The line information, then the symbols of the current symbol table (when there is one).
int RecordSymbols(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return 0;
    DSourceManager& sources = DModel::SourceManager();
    DSymbolTable* symbols = CurrentSymbolTable();
    // A symbol table that reads its scopes from the source manager writes the line information first
    // itself; otherwise it is written here, before the symbols that name its files and functions.
    if (!symbols || &symbols->Scopes() != &sources) {
        if (int rc = sources.RecordCommands(frame); rc < 0)
            return rc;
    }
    return symbols ? symbols->RecordCommands(frame) : 0;
}

// Runs the file dialog and issues `commandId` with the chosen file; nothing when cancelled.
void AskAndIssue(DCommandContext& frame, const char* specName, int commandId, FrameUi::FileDialogKind kind)
{
    const FrameUi::FileDialogRequest request{specName, GrLoadString(commandId), kind,
                                             &frame.FileDialogs().Spec(specName)};
    std::string path;
    if (frame.Ui().AskFileName(request, path))
        frame.InterpretCommand(commandId, GrQuoted(path).c_str());
}

}  // namespace

int CmdPlay(DCommandContext& frame)
{
    const std::string rest = frame.CommandParser().String();
    if (frame.MustQueuePlay()) {
        // The user asked for a play while files play: it runs once they have ended.
        frame.QueuePlay(GrLoadString(StrId::Play) + " " + rest);
        return 0;
    }
    return frame.Play(rest.c_str(), false);
}

int CmdOpen(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty()) {
        // An open-kind dialog: the chosen file must exist, as OPEN then loads or plays it.
        AskAndIssue(frame, "PlaySpec", StrId::Open, FrameUi::FileDialogKind::Open);
        return 0;
    }
    frame.OpenFile(parser.GetQuotedToken());
    return 0;
}

int CmdStop(DCommandContext& frame)
{
    frame.CloseRecord();
    return 0;
}

int CmdCapture(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (!parser.IsEmpty())
        return frame.OpenCapture(parser);
    if (frame.IsCapturing())
        frame.CloseCapture();
    else
        AskAndIssue(frame, "CaptureSpec", StrId::Capture, FrameUi::FileDialogKind::Save);
    return 0;
}

int CmdRecord(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty()) {
        if (frame.IsRecording()) {
            frame.CloseRecord();
        } else {
            DRecordCommandsDialogModel dialog(frame);
            frame.Ui().RunDialog(dialog);
        }
        return 0;
    }
    if (int rc = frame.OpenRecord(parser); rc < 0)
        return rc;
    bool symbols = false;
    bool breakpoints = false;
    bool watches = false;
    while (!parser.IsEmpty()) {
        switch (parser.GetChar()) {
        case 'B': case 'b': breakpoints = true; break;
        case 'S': case 's': symbols = true; break;
        case 'W': case 'w': watches = true; break;
        default: break;  // other letters are ignored
        }
    }
    // Symbols first: breakpoints and watches may name them.
    if (symbols) {
        if (int rc = RecordSymbols(frame); rc < 0)
            return rc;
    }
    if (breakpoints && DModel::GoodModel()) {
        if (int rc = DModel::BreakTable().RecordCommands(frame); rc < 0)
            return rc;
    }
    if (watches)
        return frame.Watches().RecordCommands(frame);
    return 0;
}

int CmdLastFileLoaded(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    const std::string path = parser.IsEmpty() ? std::string() : parser.GetQuotedToken();
    return frame.LastFileLoaded(path.c_str());
}
