#include "workbench/ProjectCommands.h"

#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/IdeStartup.h"
#include "workbench/ProjectInfo.h"

namespace {

// True when the command may go on to close the documents: every unsaved change has been offered.
bool ReadyToCloseDocuments(ProjectCommandHost& host, const char* question)
{
    if (theProject.IsOpen() && host.AnyDocumentModified()) {
        if (!host.AskYesNo(question))
            return false;
        theProject.SaveProjectAs(false);
    }
    return !host.AnyDocumentModified() || host.OfferToSaveModified();
}

// The project created or opened last is the one the next start opens: written at once, so that
// it holds however the program ends.
void RememberStartProject(const std::string& path)
{
    theIdeSettings.startPrjFile = path;
    if (!SettingsFile().empty())
        WriteSettings();
}

}  // namespace

void OnNewProject(ProjectCommandHost& host)
{
    if (!ReadyToCloseDocuments(host, kNewProjectQuestion))
        return;
    EditProject(host, ProjectDialogMode::New);
}

void OnOpenProject(ProjectCommandHost& host)
{
    if (!ReadyToCloseDocuments(host, kOpenProjectQuestion))
        return;
    OpenProjectPath(host, "");
}

void OnEditProject(ProjectCommandHost& host)
{
    EditProject(host, ProjectDialogMode::Edit);
}

void OnSaveProject(ProjectCommandHost& host)
{
    if (host.AnyDocumentModified())
        host.OfferToSaveModified();
    theProject.SaveProjectAs(false);
}

void OnSaveProjectAs(ProjectCommandHost& host)
{
    if (host.AnyDocumentModified())
        host.OfferToSaveModified();
    theProject.SaveProjectAs(true);
}

void EditProject(ProjectCommandHost& host, ProjectDialogMode mode)
{
    CProjectInfo edited;
    if (mode == ProjectDialogMode::Edit) {
        edited.CopyFrom(theProject);
    } else {
        edited.Reset();
        host.FillProjectTree(edited);
    }
    if (host.RunProjectDialog(edited, static_cast<int>(mode))) {
        edited.SetOpen(1);
        theProject.CopyFrom(edited);
        // The lexer chosen in the dialog colours the documents from now on, as it does when the
        // project is opened; without one, the settings' default lexer does.
        LoadProjectLexer(theProject.GetLexFile().empty() ? theIdeSettings.defLexFile : theProject.GetLexFile(),
                         theIdeSettings.defLexFile);
        if (mode == ProjectDialogMode::Edit) {
            theProject.SaveProjectAs(false);
        } else if (theProject.SaveProjectAs(true)) {
            host.ClearOutput();
            host.CloseAllDocuments();
            RememberStartProject(theProject.GetPath());
        } else {
            theProject.SetOpen(0);
            host.CloseAllDocuments();
            host.ShowMessage(kNewProjectSaveFailedText);
        }
    }
    host.FillProjectTree(theProject);
}

int OpenProjectPath(ProjectCommandHost& host, const std::string& file)
{
    const int result = theProject.OpenProjectFile(file);
    if (result == 1) {
        RememberStartProject(theProject.GetPath());
        host.CloseAllDocuments();
        host.FillProjectTree(theProject);
        host.ClearOutput();
    }
    return result;
}
