#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "workbench/WorkbenchUi.h"

class QDialog;
class QMessageBox;

// The program's name in titles: the main window's, and the message boxes'.
inline constexpr const char* kQuorbelTitle = "quorbel";

// Everything modal that Quorbel's windows and engine ask the user: message boxes, questions, the
// file dialog and the dialogs of the commands. The program installs the Qt implementation; window
// tests install one that answers at once, so no test ever waits on a modal dialog.
class QuorbelPrompts : public WorkbenchUi {
public:
    enum class SaveAnswer { Yes, No, Cancel };

    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    // "Save changes to <title>?" with Yes, No and Cancel.
    virtual SaveAnswer AskSaveChanges(const std::string& documentTitle) = 0;
    // Runs a command's dialog modally; its result (QDialog::Accepted or Rejected).
    virtual int ExecDialog(QDialog& dialog) = 0;
};

// The prompts in use (also installed as the engine's WorkbenchUi); null when none is.
QuorbelPrompts* CurrentPrompts();
void SetCurrentPrompts(QuorbelPrompts* prompts);
// The prompts installed, or real boxes without a parent when none is.
QuorbelPrompts& PromptsInUse();

// The text of the save offer.
std::string SaveChangesText(const std::string& documentTitle);

// The message box ShowMessage runs: the text, the title (empty: the program's name), the icon and
// an OK button.
std::unique_ptr<QMessageBox> MakeQuorbelMessageBox(const std::string& text, const std::string& title,
                                                   WorkbenchUi::Icon icon, QWidget* parent);

// Real message boxes and dialogs over a parent window.
class QtQuorbelPrompts : public QuorbelPrompts {
public:
    explicit QtQuorbelPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    void ShowMessage(const std::string& text, const std::string& title, Icon icon) override;
    std::string AskFileName(const FileDialogRequest& request) override;
    bool AskYesNo(const std::string& question) override;
    SaveAnswer AskSaveChanges(const std::string& documentTitle) override;
    int ExecDialog(QDialog& dialog) override;

private:
    QPointer<QWidget> m_parent;
};
