/*
 * Keeps the prompts object that the windows and the engine ask through, and implements the one
 * that shows real Qt boxes. SetCurrentPrompts installs an object for both sides, and PromptsInUse
 * falls back to parentless boxes when there is none. The Qt boxes block until answered and turn
 * the button pressed into a plain result.
 */
#include "workbench/ui/QuorbelPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/WorkbenchFileDialog.h"

namespace {

// Not owned: whoever installs an object must install another or null before destroying it.
QuorbelPrompts* g_prompts = nullptr;

QMessageBox::Icon BoxIcon(WorkbenchUi::Icon icon)
{
    switch (icon) {
    case WorkbenchUi::Icon::Information: return QMessageBox::Information;
    case WorkbenchUi::Icon::Question: return QMessageBox::Question;
    case WorkbenchUi::Icon::Warning: return QMessageBox::Warning;
    case WorkbenchUi::Icon::Error: return QMessageBox::Critical;
    case WorkbenchUi::Icon::None: break;
    }
    // Icon::None ends here.
    return QMessageBox::NoIcon;
}

}  // namespace

QuorbelPrompts* CurrentPrompts()
{
    return g_prompts;
}

QuorbelPrompts& PromptsInUse()
{
    // Made at the first call and kept until the program ends, so the reference stays valid.
    static QtQuorbelPrompts fallback;
    return g_prompts ? *g_prompts : fallback;
}

void SetCurrentPrompts(QuorbelPrompts* prompts)
{
    g_prompts = prompts;
    // Both pointers change together, so the engine never asks through an object the windows have
    // given up.
    SetWorkbenchUi(prompts);
}

std::string SaveChangesText(const std::string& documentTitle)
{
    return "Save changes to " + documentTitle + "?";
}

std::unique_ptr<QMessageBox> MakeQuorbelMessageBox(const std::string& text, const std::string& title,
                                                   WorkbenchUi::Icon icon, QWidget* parent)
{
    return std::make_unique<QMessageBox>(BoxIcon(icon),
                                         title.empty() ? QString::fromLatin1(kQuorbelTitle) : TextToQt(title),
                                         TextToQt(text), QMessageBox::Ok, parent);
}

void QtQuorbelPrompts::ShowMessage(const std::string& text, const std::string& title, Icon icon)
{
    // The temporary box lives until exec returns.
    MakeQuorbelMessageBox(text, title, icon, m_parent)->exec();
}

std::string QtQuorbelPrompts::AskFileName(const FileDialogRequest& request)
{
    WorkbenchFileDialog dialog(request, m_parent);
    // Cancelling gives an empty path, which callers must check for.
    if (dialog.exec() != QDialog::Accepted)
        return "";
    return dialog.ChosenPath();
}

bool QtQuorbelPrompts::AskYesNo(const std::string& question)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kQuorbelTitle), TextToQt(question),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result but Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

QuorbelPrompts::SaveAnswer QtQuorbelPrompts::AskSaveChanges(const std::string& documentTitle)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kQuorbelTitle),
                    TextToQt(SaveChangesText(documentTitle)), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return SaveAnswer::Yes;
    case QMessageBox::No: return SaveAnswer::No;
    // Leaving the box with Escape counts as Cancel, not as No.
    default: return SaveAnswer::Cancel;
    }
}

int QtQuorbelPrompts::ExecDialog(QDialog& dialog)
{
    return dialog.exec();
}
