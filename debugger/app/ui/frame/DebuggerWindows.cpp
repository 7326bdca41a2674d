/*
 * Keeps three process-wide registries, filled by registration calls and read by the main window's
 * lookups: pane factories by slot, dialog runners by id, and a list of tour step adders. Nothing
 * here locks them.
 */
#include "debugger/app/ui/frame/DebuggerWindows.h"

#include <map>

#include "debugger/core/DialogModel.h"

namespace debugger_windows {
namespace {

// Function-local, so registrations from other files' static initialisers find them built.
std::map<PaneSlot, PaneFactory>& Panes()
{
    static std::map<PaneSlot, PaneFactory> panes;
    return panes;
}

std::map<DialogId, DialogRunner>& Dialogs()
{
    static std::map<DialogId, DialogRunner> dialogs;
    return dialogs;
}

std::vector<std::function<void(std::vector<TourStep>&)>>& TourAdders()
{
    static std::vector<std::function<void(std::vector<TourStep>&)>> adders;
    return adders;
}

}  // namespace

// A second registration for the same slot replaces the first.
void RegisterPane(PaneSlot slot, PaneFactory factory) { Panes()[slot] = std::move(factory); }

void AddDialogRunner(DialogId id, DialogRunner runner) { Dialogs()[id] = std::move(runner); }

const PaneFactory* FindPane(PaneSlot slot)
{
    auto found = Panes().find(slot);
    // Map nodes stay put, so the pointer survives later registrations of other slots.
    return found == Panes().end() ? nullptr : &found->second;
}

bool RunDialog(DialogModel& model, DebuggerWindow& window)
{
    auto found = Dialogs().find(model.Id());
    // The caller gets the same false as for a cancelled dialog; HasDialog tells the two apart.
    if (found == Dialogs().end())
        return false;
    return found->second(model, window);
}

bool HasDialog(DialogId id) { return Dialogs().count(id) != 0; }

void RegisterTourSteps(std::function<void(std::vector<TourStep>& steps)> adder)
{
    TourAdders().push_back(std::move(adder));
}

std::vector<TourStep> TourSteps()
{
    std::vector<TourStep> steps;
    // Adders run in registration order, each appending to the same list, which is built afresh on
    // every call.
    for (auto& adder : TourAdders())
        adder(steps);
    return steps;
}

}  // namespace debugger_windows
