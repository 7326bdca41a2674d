/*
 * Start-up in two halves, one before the main window and one with it. The order matters in the
 * first: the start directory and the settings file are set before the settings are read, and
 * theIdeSettings then names the lexer and tool files to load.
 */
#include "workbench/ui/QuorbelApp.h"

#include "workbench/ui/ProjectFrame.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/IdeSettings.h"
#include "workbench/IdeStartup.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

void InitialiseWorkbench(const std::string& currentFolder, const std::string& programName)
{
    SetStartDirectory(currentFolder);
    SetSettingsFile(programName);
    // The program says why its settings are not kept; the settings read the same either way.
    std::string failure;
    ReadSettings(&failure);
    if (!failure.empty())
        ShowWorkbenchMessage("Cannot write the settings file " + NameForMessage(SettingsFile()) + ": " + failure +
                             ". The settings are not kept.");
    ReadSearchWords(SearchWords);
    LoadStartupLexer(theIdeSettings.defLexFile, theIdeSettings.defToolFile);
}

void OpenStartDocuments(QuorbelMainWindow& window, const std::vector<std::string>& files)
{
    if (OpenStartProject() == StartProject::Loaded)
        window.Project().ShowLoadedProject();
    // Also needed without a start project, as the default lexer was loaded before the window
    // existed.
    window.ApplyLexerSettings();
    for (const std::string& file : files)
        window.OpenDocumentFile(PathToQt(file));
}
