#pragma once
#include <string>

#include "debugger/core/DialogModel.h"

class DDialogContext;
class DDialogMemory;

// The base of the entry dialogs: a few fields that complete one command. On OK the dialog checks its
// fields (a refused field keeps the dialog open, with the focus there and the message shown), puts
// the texts at the front of their histories and issues its command line through the interpreter,
// which reports the command's own errors.
class DEntryDialogModel : public DialogModel {
public:
    // `commandId` 0: the dialog issues no command (the caller reads the fields).
    DEntryDialogModel(DialogId id, DDialogContext& context, int commandId, int captionId);

    // The command OK issues.
    virtual int CommandId() const { return m_commandId; }
    // The window title: the caption string when one was given, else the template's title.
    std::string Caption() const;
    virtual std::string TemplateTitle() const = 0;

    // The fields' checks; 0, or the code with FailingField() and ErrorText() set.
    int Validate();
    // The command line the fields make (after a successful Validate).
    virtual std::string Line() const = 0;
    // OK: Validate; then the histories and the command. The validation's code (the dialog stays
    // open), else 0; the command's own result is in CommandResult().
    int Accept();
    int CommandResult() const { return m_commandResult; }

    int FailingField() const { return m_failingField; }
    // Where the command goes (the symbol buttons pick from its symbols).
    DDialogContext& Context() const { return m_context; }
    const std::string& ErrorText() const { return m_errorText; }

    // What the dialogs remember for the run: the histories the fields show.
    DDialogMemory& Memory();

protected:
    virtual int CheckFields() = 0;
    // The accepted texts go to the front of their histories.
    virtual void RememberEntries() {}
    // Refuses field `field` with `code`; `text` empty: the code's message.
    int Refuse(int field, int code, std::string text = {});
    // An address or expression field as the expression combo checks it; 0 or the parse error.
    int CheckExpressionField(int field, const std::string& text, bool addressOnly);
    // A value read as a hexadecimal expression, required; 0 or the parse error.
    int CheckValueField(int field, const std::string& text);
    // A file name field: "Please enter a file name" when empty.
    int CheckFileNameField(int field, const std::string& text);

    DDialogContext& m_context;

private:
    int m_commandId;
    int m_captionId;
    int m_failingField = -1;
    std::string m_errorText;
    int m_commandResult = 0;
};
