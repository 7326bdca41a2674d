#pragma once
#include <QDialog>

#include <array>

#include "workbench/DialogModels.h"

class CProjectInfo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The Project dialog on a project the caller owns (a copy of theProject, or a new one): name,
// version, lexer file, file mask, project path, the source files and the three tools. OK ("OK"
// when editing, "Create" for a new project) stores everything into the project; Abort leaves it
// as it was, changes made through "edit Tools" included. Esc does not close it.
class ProjectDialog : public QDialog {
    Q_OBJECT
public:
    ProjectDialog(CProjectInfo& project, int mode, QWidget* parent = nullptr);

    void accept() override;

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* VersionEdit() const { return m_version; }
    QComboBox* LexerBox() const { return m_lexFile; }
    QLineEdit* MaskEdit() const { return m_mask; }
    QLineEdit* PathEdit() const { return m_path; }
    QListWidget* FileList() const { return m_fileList; }
    QTreeWidget* ToolList() const { return m_tools; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* PathButton() const { return m_pathButton; }
    QPushButton* EditToolsButton() const { return m_editTools; }
    QPushButton* CopyToolsButton() const { return m_copyTools; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ProjectDialogFields TakeFields() const;
    void FillFileList();
    void FillToolList();
    void AddFile();
    void DeleteFile();
    void SelectPath();
    void EditTools();
    void CopyTools();

    CProjectInfo& m_project;
    int m_mode;
    SourceFileList m_files;
    ProjectDialogFields m_start;  // the fields as the dialog opened
    // The project folder's bytes and the text the path field shows for them.
    std::string m_pathBytes;
    QString m_pathShown;
    QLineEdit* m_name;
    QLineEdit* m_version;
    QComboBox* m_lexFile;
    QLineEdit* m_mask;
    QLineEdit* m_path;
    QPushButton* m_pathButton;
    QListWidget* m_fileList;
    QPushButton* m_add;
    QPushButton* m_delete;
    QTreeWidget* m_tools;
    QPushButton* m_editTools;
    QPushButton* m_copyTools;
    QPushButton* m_ok;
};

// Edit Tools: the three tools field by field on a project the caller owns; OK stores them.
class ToolsDialog : public QDialog {
    Q_OBJECT
public:
    ToolsDialog(CProjectInfo& project, QWidget* parent = nullptr);

    void accept() override;

    struct ToolFields {
        QLineEdit* name = nullptr;
        QLineEdit* command = nullptr;
        QLineEdit* params = nullptr;
        QLineEdit* mainFile = nullptr;
        QCheckBox* updateDocs = nullptr;
        QPushButton* browseCommand = nullptr;
        QPushButton* browseMainFile = nullptr;
    };
    const ToolFields& Tool(int tool) const { return m_fields[static_cast<std::size_t>(tool)]; }

private:
    void BrowseCommand(int tool);
    void BrowseMainFile(int tool);

    CProjectInfo& m_project;
    std::array<ToolFields, 3> m_fields;
};

// The text beside the tools: the macros a tool's params may hold.
inline constexpr const char* kToolMacroHelp = "Params:\n  %AppDir\n  %ProjDir\n  %MainFile\n  %Path\n  %Title\n  %Ext";
