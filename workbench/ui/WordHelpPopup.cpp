/*
 * Runs the view's own help command with a recording message sink in place of the current one, then
 * builds an unshown message box from what was recorded.
 */
#include "workbench/ui/WordHelpPopup.h"

#include <QMessageBox>

#include <optional>
#include <string>

#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelView.h"

namespace {

// Takes the one message the command shows instead of showing it.
class TakenMessage : public WorkbenchUi {
public:
    struct Message {
        std::string text;
        std::string title;
        Icon icon;
    };
    void ShowMessage(const std::string& text, const std::string& title, Icon icon) override
    {
        message = Message{text, title, icon};
    }
    std::string AskFileName(const FileDialogRequest&) override { return ""; }

    std::optional<Message> message;
};

}  // namespace

std::unique_ptr<QMessageBox> WordHelpPopup(QuorbelView& view, QWidget* parent)
{
    WorkbenchUi* before = CurrentWorkbenchUi();
    TakenMessage taken;
    SetWorkbenchUi(&taken);
    view.WordHelp();
    // `taken` lives in this stack frame, so the earlier sink must be back before the function
    // returns, or later messages would go to a dead object.
    SetWorkbenchUi(before);
    if (!taken.message)
        return nullptr;
    return MakeQuorbelMessageBox(taken.message->text, taken.message->title, taken.message->icon, parent);
}
