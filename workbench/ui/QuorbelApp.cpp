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
    ReadSettings();
    ReadSearchWords(SearchWords);
    LoadStartupLexer(theIdeSettings.defLexFile, theIdeSettings.defToolFile);
}

void OpenStartDocuments(QuorbelMainWindow& window, const std::vector<std::string>& files)
{
    if (OpenStartProject() == StartProject::Loaded)
        window.Project().ShowLoadedProject();
    window.ApplyLexerSettings();
    for (const std::string& file : files)
        window.OpenDocumentFile(PathToQt(file));
}
