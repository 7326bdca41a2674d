#pragma once
#include <string>

class CProjectInfo;

// The main frame's project commands (New, Open, Edit, Save and Save As Project) and the opening
// of a project file, over what the windows provide. The engine decides what is asked, saved,
// closed and refreshed; the host shows the dialogs and owns the documents.

// What the project commands ask of the windows.
class ProjectCommandHost {
public:
    virtual ~ProjectCommandHost() = default;

    // True when some open document has unsaved changes.
    virtual bool AnyDocumentModified() = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // Offers each modified document for saving (Yes, No, Cancel). False when the user cancelled
    // (or a save the user asked for did not happen); the documents not reached stay as they are.
    virtual bool OfferToSaveModified() = 0;
    // Closes every document; what was not saved is dropped.
    virtual void CloseAllDocuments() = 0;
    // Shows `project` in the project tree.
    virtual void FillProjectTree(const CProjectInfo& project) = 0;
    virtual void ClearOutput() = 0;
    // Runs the Project dialog on `project` (1 edit, 0 new); true for OK.
    virtual bool RunProjectDialog(CProjectInfo& project, int mode) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
};

inline constexpr const char* kNewProjectQuestion =
    "\tA project is opened.\n\nClose & Save the project and create a new project ?";
inline constexpr const char* kOpenProjectQuestion =
    "\tA project is opened.\n\nClose & Save the project and open another project ?";
inline constexpr const char* kNewProjectSaveFailedText = "error by saving new project";

enum class ProjectDialogMode { New = 0, Edit = 1 };

// New Project: makes sure no unsaved change is closed without being offered, then EditProject
// (New). When a project is open and a document is modified, the old question comes first (No ends
// the command; Yes saves the project); then every modified document is offered for saving, and
// Cancel ends the command.
void OnNewProject(ProjectCommandHost& host);
// Open Project: as New Project, with its own question, then OpenProjectPath with no name (the
// open dialog asks for one).
void OnOpenProject(ProjectCommandHost& host);
void OnEditProject(ProjectCommandHost& host);
// Save Project and Save As Project: the modified documents are offered for saving (their answer
// does not stop the command), then the project is saved to its path or to a name asked for.
void OnSaveProject(ProjectCommandHost& host);
void OnSaveProjectAs(ProjectCommandHost& host);

// The Project dialog on a copy of theProject (Edit) or on a new project (New); OK makes the copy
// theProject and saves it. A new project saved closes the documents, clears the output window
// and becomes the start project (the settings file written at once); one not saved leaves theProject closed, closes the documents
// and says "error by saving new project". The tree shows theProject at the end.
void EditProject(ProjectCommandHost& host, ProjectDialogMode mode);

// Loads a project file (an empty name asks with the open dialog). When it loads (a lexer file
// that cannot be read is reported, and the default lexer colours instead): it becomes the start
// project (the settings file written at once), the documents are closed, the tree filled and the
// output window cleared. Returns the load's result; on 0 nothing has changed.
int OpenProjectPath(ProjectCommandHost& host, const std::string& file);
