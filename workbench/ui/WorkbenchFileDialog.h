#pragma once
#include <QFileDialog>

#include <string>

#include "workbench/WorkbenchUi.h"

// The file dialog the workbench engine asks for (RunFileDialog): its title, start folder,
// proposed name, filter pairs and default extension. An open dialog takes only an existing file:
// a name typed without an extension is taken as typed ("Makefile"), or with the default extension
// when only that file exists. A save dialog gives a name typed without an extension the default
// one, asks before it overwrites a file and before it creates one, and offers to create a folder
// of the path that does not exist yet (the user's own "ini" folder, say).
class WorkbenchFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit WorkbenchFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

    // After OK: the chosen file's full path.
    const std::string& ChosenPath() const { return m_chosenPath; }

    void accept() override;

private:
    // False when the dialog must stay: the user refused a question, or a folder could not be made.
    bool ConfirmSave(const QString& path);

    bool m_isSave;
    QString m_defaultExtension;
    std::string m_chosenPath;
};

// The question asked before a save dialog creates a file that does not exist yet.
QString CreateFileQuestion(const QString& path);
// The question asked when the folder of the file to save does not exist yet.
QString CreateFolderQuestion(const QString& path, const QString& folder);
