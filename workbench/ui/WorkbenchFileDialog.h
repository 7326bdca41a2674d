#pragma once
#include <QFileDialog>

#include <string>

#include "workbench/WorkbenchUi.h"

// The file dialog the workbench engine asks for (RunFileDialog): its title, start folder,
// proposed name, filter pairs and default extension. An open dialog takes only an existing file;
// a save dialog asks before it overwrites a file and before it creates one.
class WorkbenchFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit WorkbenchFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);

    // After OK: the chosen file's full path.
    const std::string& ChosenPath() const { return m_chosenPath; }

    void accept() override;

private:
    bool m_isSave;
    std::string m_chosenPath;
};

// The question asked before a save dialog creates a file that does not exist yet.
QString CreateFileQuestion(const QString& path);
