#pragma once
#include <memory>
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/target/DCommFactory.h"

// The Target Communications dialog without its window: the list of interfaces, the chosen entry,
// and the settings page of a temporary interface made for the chosen entry (the application's own
// interface is never touched). The window shows Entries() in a drop-down list and Page() where the
// placeholder sits (the placeholder's text when Page() is null); after Ok() the application applies
// Choice() (CDebrixApp::ChangeInterface).
class DTargetCommDialogModel : public DialogModel {
public:
    // Lists the interfaces and hosts the page of `current`'s interface.
    DTargetCommDialogModel(const DCommChoice& current, const std::string& defaultName, int processorType);
    // Discards the page's edits when neither Ok nor Cancel ended it.
    ~DTargetCommDialogModel();
    DTargetCommDialogModel(const DTargetCommDialogModel&) = delete;
    DTargetCommDialogModel& operator=(const DTargetCommDialogModel&) = delete;

    const std::vector<DCommEntry>& Entries() const { return m_entries; }
    // The list position of the choice; -1 when the list does not hold it.
    int Selected() const;
    const DCommChoice& Choice() const { return m_choice; }

    // The settings page of the chosen interface; null when it has none (or no interface was made).
    DCommSettingsPage* Page() { return m_page.get(); }
    // The temporary interface that hosts the page; null when none could be made.
    DComm* PageInterface() { return m_interface.get(); }

    // The user confirmed entry `position`: when it is another interface, the current page is
    // discarded and the new entry's page hosted. An entry of a library of another version is
    // refused: the choice stays, and its message is returned to be shown (empty otherwise).
    std::string Select(int position);
    // OK: the page stores its values. 0, or the page's refusal (the dialog stays open, page kept).
    int Ok();
    // Cancel: the page's edits are discarded.
    void Cancel();

private:
    void HostPage();
    // Status 1 stores, 2 discards. 0, or the page's refusal of status 1.
    int EndPage(int status);

    std::vector<DCommEntry> m_entries;
    DCommChoice m_choice;
    int m_processorType;
    DCommHandle m_interface;
    std::unique_ptr<DCommSettingsPage> m_page;
};
