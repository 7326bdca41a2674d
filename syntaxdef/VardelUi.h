#pragma once
#include <string>

// What the lexer editor's dialog asks of its window besides the message boxes and file dialogs
// of WorkbenchUi: Yes or No before a section is deleted, Save, Discard or Cancel before unsaved
// changes would be lost, and the wait cursor while a file is read or written. The program asks
// with real boxes; tests answer through a recording implementation, so no test waits on a box.
class VardelUi {
public:
    enum class UnsavedAnswer { Save, Discard, Cancel };

    virtual ~VardelUi() = default;
    // True for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;
    virtual UnsavedAnswer AskUnsavedChanges(const std::string& question) = 0;
    // Shows or ends the wait cursor; calls come in pairs.
    virtual void ShowBusy(bool busy) = 0;
};
