/*
 * Runs the start-up loads in the order their shared state needs and resets that state as a whole.
 * The lexer is loaded before the project is reset and given its tools, and a start project is
 * opened from the name in theIdeSettings, so the settings have to be read first.
 */
#include "workbench/IdeStartup.h"

#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/ProjectInfo.h"
#include "workbench/SearchWord.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

void LoadLexerOrBuiltIn(const std::string& lexFile)
{
    ClearKeywords();
    if (!ReadLexerSections(lexFile, 1, kLexMainSection))
        InstallBuiltInLexer();
}

void LoadStartupLexer(const std::string& lexFile, const std::string& toolFile)
{
    LoadLexerOrBuiltIn(lexFile);
    // The reset comes before the tools are read, because ReadToolDefs is handed theProject to
    // fill.
    theProject.Reset();
    ReadToolDefs(toolFile, "TOOLS", &theProject, true);
}

StartProject OpenStartProject()
{
    const std::string& name = theIdeSettings.startPrjFile;
    if (name.empty())
        return StartProject::NotSet;
    // The file tested is the file LoadProject reads.
    if (!FileExists(IniFilePath(name))) {
        // Shows the name as the settings hold it, not the resolved path that was tested.
        ShowWorkbenchMessage("can't find " + name);
        return StartProject::NotFound;
    }
    return theProject.OpenProjectFile(name) == 1 ? StartProject::Loaded : StartProject::LoadFailed;
}

void ResetWorkbenchState()
{
    ResetStartDirectory();
    ResetIdeSettings();
    ResetIdeLexer();
    theProject = CProjectInfo();
    theSearchState = SearchState();
}
