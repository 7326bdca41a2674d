#pragma once
#include <functional>
#include <string>
#include <vector>

#include "debugger/core/ViewNotice.h"

class CMainFrame;
class DialogModel;
class QAction;
class QKeyEvent;
class QWidget;
enum class DialogId;

// What a pane or a dialog of the debugger asks of the main window it lives in. The main window
// implements it; a window test can implement it over a bare frame.
class DebuggerWindow {
public:
    virtual ~DebuggerWindow() = default;

    // The dispatch side: document, stores, command table, application.
    virtual CMainFrame& Frame() = 0;
    // The main window: the parent of dialogs.
    virtual QWidget* Widget() = 0;
    // A line the user gave through a pane or dialog, as if typed in the command bar: recorded when
    // `record`, then interpreted. The command's result.
    virtual int IssueCommand(const std::string& line, bool record = true) = 0;
    // A key a pane does not use: a typed character or Esc goes to the command bar; any other key
    // (Shift, Ctrl, Enter, function keys) stops here. The event is accepted either way, so it never
    // bubbles up to the frame.
    virtual void ForwardKeyToCommandBar(QKeyEvent* event) = 0;
    // The main window's action of menu command `id`, its text and state up to date, for a pane's
    // context menu to offer; null where there is none (a bare test window).
    virtual QAction* CommandAction(int /*id*/) { return nullptr; }
};

// A pane of the main window's tabs or splitter that another file provides. The main window makes
// it through the factory registered for its slot, passes document updates and timer ticks on, and
// shows a placeholder where no factory is registered.
class DebuggerPane {
public:
    virtual ~DebuggerPane() = default;
    virtual QWidget* Widget() = 0;
    // The document changed (FrameUi::UpdateViews): the notice says which part. A pane rereads the
    // target here, never in its paint event.
    virtual void UpdatePane(const ViewNotice& notice) = 0;
    // The timed refresh of the main window.
    virtual void TimerTick() {}
};

enum class PaneSlot { Registers, Source, Watch, Memory };

using PaneFactory = std::function<DebuggerPane*(DebuggerWindow& window, QWidget* parent)>;
// Runs the dialog of `model.Id()` modally over its model; true when ended with OK.
using DialogRunner = std::function<bool(DialogModel& model, DebuggerWindow& window)>;

namespace debugger_windows {

// Registration happens at load time from the file that builds the pane or dialog:
//   static const bool registered = (debugger_windows::RegisterDialog(DialogId::X, &RunXDialog), true);
void RegisterPane(PaneSlot slot, PaneFactory factory);
// The list every dialog opens through: dialog `id` is the window `run` over a model of type
// `Model`, registered together, so a window is handed its own model's type. A model of another
// type under that id is answered as cancelled.
void AddDialogRunner(DialogId id, DialogRunner runner);
template <typename Model>
void RegisterDialog(DialogId id, bool (*run)(Model& model, DebuggerWindow& window))
{
    AddDialogRunner(id, [run](DialogModel& model, DebuggerWindow& window) {
        auto* typed = dynamic_cast<Model*>(&model);
        return typed != nullptr && run(*typed, window);
    });
}

// Null when no file registered the slot.
const PaneFactory* FindPane(PaneSlot slot);
// False (cancelled) when no dialog is registered for the model's id.
bool RunDialog(DialogModel& model, DebuggerWindow& window);
bool HasDialog(DialogId id);

// The steps of the Debrix51 screenshot tour that a pane or dialog family adds: each opens its
// window over the running main window and returns the widget to grab.
struct TourStep {
    std::string name;
    std::string description;
    std::function<QWidget*(DebuggerWindow& window)> open;
    std::function<void()> close;
};
void RegisterTourSteps(std::function<void(std::vector<TourStep>& steps)> adder);
std::vector<TourStep> TourSteps();

}  // namespace debugger_windows
