/*
 * Connects the project menu commands with the rest of the main window. A triggered action goes
 * through Run to a command function, which gets this object as its ProjectCommandHost and calls
 * back for questions, dialogs, closing documents and filling the tree. The state behind it is the
 * global theProject; ProjectChanged tells listeners to look at it again.
 */
#include "workbench/ui/ProjectFrame.h"

#include <QAction>
#include <QDialog>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/ProjectDialogs.h"
#include "workbench/ui/ProjectTree.h"
#include "workbench/ui/QuorbelCommands.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/ToolCommands.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchUi.h"

using Command = QuorbelCommand;

ProjectFrame::ProjectFrame(QWidget* window, DocumentArea& documents, ToolCommands& tools, const QuorbelActions& actions)
    : m_window(window), m_documents(documents), m_tools(tools), m_actions(actions), m_tree(new ProjectTree(window))
{
    connect(m_tree, &ProjectTree::OpenFileRequested, this, [this](const QString& path) {
        m_documents.OpenDocumentFile(path);
    });
    const std::pair<Command, void (*)(ProjectCommandHost&)> commands[] = {
        {Command::NewProject, &OnNewProject},   {Command::OpenProject, &OnOpenProject},
        {Command::EditProject, &OnEditProject}, {Command::SaveProject, &OnSaveProject},
        {Command::SaveProjectAs, &OnSaveProjectAs},
    };
    // `run = run` copies the function pointer into the lambda under its own name, since a
    // structured binding cannot be captured plainly before C++20.
    for (const auto& [command, run] : commands)
        connect(actions(command), &QAction::triggered, this, [this, run = run] { Run(run); });
    m_tree->FillTree(theProject);
}

// Commands return nothing, so the refresh and the signal follow even when the user cancelled.
void ProjectFrame::Run(void (*command)(ProjectCommandHost&))
{
    command(*this);
    // Loading a project reads its lexer file into the settings every view colours by.
    m_documents.ApplyLexerSettings();
    emit ProjectChanged();
}

// FillProjectTree already emits ProjectChanged; the second signal comes after the lexer settings
// are applied, so listeners must bear being called twice.
void ProjectFrame::ShowLoadedProject()
{
    CloseAllDocuments();
    FillProjectTree(theProject);
    ClearOutput();
    m_documents.ApplyLexerSettings();
    emit ProjectChanged();
}

void ProjectFrame::UpdateProjectActions()
{
    const bool projectOpen = theProject.IsOpen() != 0;
    for (Command command : {Command::EditProject, Command::SaveProject, Command::SaveProjectAs})
        m_actions(command)->setEnabled(projectOpen);
}

bool ProjectFrame::AnyDocumentModified()
{
    return m_documents.AnyDocumentModified();
}

bool ProjectFrame::AskYesNo(const std::string& question)
{
    return PromptsInUse().AskYesNo(question);
}

bool ProjectFrame::OfferToSaveModified()
{
    return m_documents.OfferToSaveModified();
}

void ProjectFrame::CloseAllDocuments()
{
    m_documents.CloseAllDocuments();
}

void ProjectFrame::FillProjectTree(const CProjectInfo& project)
{
    m_tree->FillTree(project);
    emit ProjectChanged();
}

void ProjectFrame::ClearOutput()
{
    m_tools.ClearOutput();
}

// True only for OK, and by then ProjectDialog::accept has written the fields into `project`.
bool ProjectFrame::RunProjectDialog(CProjectInfo& project, int mode)
{
    ProjectDialog dialog(project, mode, m_window);
    return PromptsInUse().ExecDialog(dialog) == QDialog::Accepted;
}

void ProjectFrame::ShowMessage(const std::string& text)
{
    ShowWorkbenchMessage(text);
}
