#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "debugger/core/ViewNotice.h"
#include "grlib/CLongOperation.h"

class DShowCommDialogModel;
class DialogModel;
enum class DialogId;
class GrFileDialogSpec;
class GrScrollModel;

// Everything the dispatch side asks of windows. The Qt main window implements it; a headless frame
// runs command files with no window; tests record what was asked. Progress and cancel of long
// operations come through the GrProgressUi part, which the frame installs for CLongOperation.
class FrameUi : public GrProgressUi {
public:
    enum class FileDialogKind { Open, Save };
    struct FileDialogRequest {
        // The name of the file-dialog memory: "PlaySpec", "CaptureSpec", ...
        std::string specName;
        // The dialog's title: the command's name.
        std::string title;
        FileDialogKind kind = FileDialogKind::Open;
        // The memory the dialog starts from and updates on OK (null: none).
        GrFileDialogSpec* spec = nullptr;
    };

    virtual ~FrameUi() = default;

    // A message box with the error icon and an OK button.
    virtual void ErrorMessage(const std::string& text) = 0;
    // A question box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // The file dialog of a command given without a file, started from `request.spec`; on OK the
    // window records the choice in the spec (GrFileDialogSpec::Finish) and returns the chosen path.
    // False when cancelled.
    virtual bool AskFileName(const FileDialogRequest& request, std::string& path) = 0;
    // Asks the main window to close once the current command has returned (never at once).
    virtual void RequestClose() = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    // The document changed: the notice says which part, and whether its pane comes to the front.
    virtual void UpdateViews(const ViewNotice& notice) = 0;
    // Repaint the main window now, before a long command starts.
    virtual void RepaintNow() = 0;
    // The application's recent-file list.
    virtual void AddRecentFile(const std::string& path) = 0;

    // Runs the dialog of `model.Id()` over its engine model, modally (debugger/core/DialogModel.h):
    // commands given without arguments, panes and menus open every dialog this way. True when the
    // user ended it with OK; the model then holds what was entered. A frame without windows answers
    // false (cancelled) for every dialog.
    virtual bool RunDialog(DialogModel& model) = 0;

    // Panes that LINE n positions. True when the file-view pane has the keyboard focus.
    virtual bool IsFilePaneActive() { return false; }
    // Scrolls the file-view or the source pane so that store line `lineIndex` (from 0) is the top line,
    // horizontal position unchanged; a frame without windows has no pane to move.
    virtual void ScrollFilePane(int /*lineIndex*/) {}
    virtual void ScrollSourcePane(int /*lineIndex*/) {}
    // The source pane's top store line and the number of lines it shows, a partial line counted;
    // MODE converts the store around them. A frame without windows shows the top of a pane of 25 lines.
    virtual int SourcePaneTopLine() { return 0; }
    virtual int SourcePaneVisibleLines() { return 25; }

    // The scroll model of the active pane when it is a text pane (what FIND searches); null for
    // none, and FIND searches the source pane.
    virtual GrScrollModel* ActiveTextPane() { return nullptr; }
    // The interface made its traffic display (the first traffic after it was switched on): a
    // window shows `log` and observes it until the log goes. A frame without windows keeps the text only.
    virtual void ShowTrafficWindow(DShowCommDialogModel& /*log*/) {}
    // An extension program runs and the debugger waits for it: the main window shows `text`
    // ("Can't resume until ... terminates.") and takes no commands until EndExternalWait.
    virtual void BeginExternalWait(const std::string& /*text*/) {}
    virtual void EndExternalWait() {}
    // True when RunDialog can show dialog `id` (a frame without windows cannot): LOAD then uses its
    // file dialog with the options page instead of the plain file dialog.
    virtual bool CanRunDialog(DialogId /*id*/) { return false; }
    // Opens a local HTML page in the desktop's browser; false when there is none.
    virtual bool OpenInBrowser(const std::string& /*path*/) { return false; }

    // Queues `message` to run on the user-interface thread. Safe from any thread; never runs it
    // inside this call, even on the user-interface thread.
    virtual void PostMessage(std::function<void()> message) = 0;
    // Blocks until a message is posted or `maxMs` have passed, without running it. False when this
    // frame cannot wait that way: the caller then sleeps for the time itself.
    virtual bool WaitForMessage(uint32_t /*maxMs*/) { return false; }

    // The dispatcher starts a command line and has finished it (nested command-file lines included;
    // every start has its finish).
    virtual void CommandStarted() {}
    virtual void CommandFinished() {}
};
