#pragma once
#include <QObject>

#include <string>

#include "workbench/ProjectCommands.h"

class DocumentArea;
class ProjectTree;
class QuorbelActions;
class ToolCommands;

// The project's side of the main window: the commands of the File menu's Project submenu over
// the engine's project commands, and the project tree, whose double click opens a file.
class ProjectFrame : public QObject, public ProjectCommandHost {
    Q_OBJECT
public:
    // The tree is a child of `window`; the window, `documents` and `tools` outlive this object.
    ProjectFrame(QWidget* window, DocumentArea& documents, ToolCommands& tools, const QuorbelActions& actions);

    ProjectTree* Tree() const { return m_tree; }

    // Edit, Save and Save As Project enabled while theProject is open.
    void UpdateProjectActions();
    // After theProject was loaded: documents closed, tree filled, output cleared, and every view
    // coloured by the project's lexer.
    void ShowLoadedProject();

    // ---- ProjectCommandHost ----
    bool AnyDocumentModified() override;
    bool AskYesNo(const std::string& question) override;
    bool OfferToSaveModified() override;
    void CloseAllDocuments() override;
    void FillProjectTree(const CProjectInfo& project) override;
    void ClearOutput() override;
    bool RunProjectDialog(CProjectInfo& project, int mode) override;
    void ShowMessage(const std::string& text) override;

signals:
    // theProject may have changed: its tools, its lexer, whether it is open.
    void ProjectChanged();

private:
    void Run(void (*command)(ProjectCommandHost&));

    QWidget* m_window;
    DocumentArea& m_documents;
    ToolCommands& m_tools;
    const QuorbelActions& m_actions;
    ProjectTree* m_tree;
};
