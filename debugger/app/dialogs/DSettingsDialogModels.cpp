/*
 * Moves settings between the application's objects and two dialogs. The extensions model works on
 * a copy, filled by CopyFrom and written back by CopyTo, while the font model changes the
 * categories it was given directly through their pointers.
 */
#include "debugger/app/dialogs/DSettingsDialogModels.h"

#include "grlib/GrStrings.h"

// --- DExtensionsDialogModel ---

void DExtensionsDialogModel::CopyFrom(const DAppOptions& options)
{
    paths[kStartupPath] = options.runAtStartup;
    startupAction = static_cast<int>(options.startupAction);
    paths[kLoadPath] = options.load.commandLine;
    paths[kEx1Path] = options.ex1.commandLine;
    paths[kEx2Path] = options.ex2.commandLine;
    // The flags sit one place before their paths, as the start-up program has a path but no flag.
    closeComms[0] = options.load.closeComms;
    closeComms[1] = options.ex1.closeComms;
    closeComms[2] = options.ex2.closeComms;
}

void DExtensionsDialogModel::CopyTo(DAppOptions& options) const
{
    options.runAtStartup = paths[kStartupPath];
    // An action outside 0..2, such as -1 or 3, is stored as 0, so the cast gets only values in
    // that range.
    options.startupAction = static_cast<StartupAction>(startupAction >= 0 && startupAction < kActionCount ? startupAction : 0);
    options.load = {paths[kLoadPath], closeComms[0]};
    options.ex1 = {paths[kEx1Path], closeComms[1]};
    options.ex2 = {paths[kEx2Path], closeComms[2]};
}

const char* DExtensionsDialogModel::PathLabel(int path)
{
    switch (path) {
    case kStartupPath: return "Run at &startup:";
    case kLoadPath: return "Run for &LOAD:";
    case kEx1Path: return "Run for EX&1:";
    case kEx2Path: return "Run for EX&2:";
    default: return "";
    }
}

// --- DFontAndColorDialogModel ---

DFontAndColorDialogModel::DFontAndColorDialogModel(std::vector<GrFontAndColor*> categories)
    : DialogModel(DialogId::FontAndColor), m_categories(std::move(categories))
{
}

// The name shown is the category's section name.
std::string DFontAndColorDialogModel::CategoryName(int index) const
{
    if (index < 0 || index >= CategoryCount())
        return {};
    return m_categories[static_cast<size_t>(index)]->Section();
}

void DFontAndColorDialogModel::Select(int index)
{
    // With no categories the index is still 0, and Current() then throws from at(); the list must
    // not be empty when it is used.
    m_selected = index >= 0 && index < CategoryCount() ? index : 0;
}

std::string DFontAndColorDialogModel::FontText() const
{
    return GrFormat(" %s %i", {Current().FaceName(), Current().PointSize()});
}

void DFontAndColorDialogModel::FontChosen(const std::string& faceName, int pointSize)
{
    Current().SetFont(faceName, pointSize);
    m_changed = true;
}

bool DFontAndColorDialogModel::ColorChosen(int index, GrColorRef color)
{
    // A refused colour leaves the changed flag as it was, so it causes no redraw by itself.
    if (Current().SetColor(index, color) != 0)
        return false;
    m_changed = true;
    return true;
}
