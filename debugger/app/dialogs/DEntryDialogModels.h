#pragma once
#include <string>

#include "debugger/app/dialogs/DAddressDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModel.h"

// One unsigned decimal number: "Goto Line" (LINE), "Set Delay Between Commands From File" (DELAY)
// and "Tab Size" (no command: the application reads the value). OK issues "%u".
class DNumberDialogModel : public DEntryDialogModel {
public:
    enum class Template { GotoLine, Delay, TabSize };
    enum Field { kValueField };

    DNumberDialogModel(DDialogContext& context, Template form, unsigned initial, int commandId);

    Template Form() const { return m_form; }
    std::string TemplateTitle() const override;
    // The field's label, with its mnemonic.
    std::string Label() const;
    std::string valueText;
    // The accepted value.
    unsigned Value() const { return m_value; }
    std::string Line() const override;

protected:
    int CheckFields() override;

private:
    Template m_form;
    unsigned m_value = 0;
};

// "Output to Port" (OUT without arguments): the port, then the value. OK issues the port, a blank
// and the value.
class DOutputToPortDialogModel : public DAddressDialogModel {
public:
    enum Field { kSecondField = kExpressionField + 1 };

    DOutputToPortDialogModel(DDialogContext& context, int titleId, int commandId);

    std::string TemplateTitle() const override;
    // The labels of the two fields.
    std::string FirstLabel() const;
    std::string SecondLabel() const;
    std::string secondText;
    std::string Line() const override;

protected:
    int CheckFields() override;
    void RememberEntries() override;
};

// "Record Commands": RECORD with the quoted file name and the letters of what is written first.
class DRecordCommandsDialogModel : public DEntryDialogModel {
public:
    enum Field { kFileField };

    explicit DRecordCommandsDialogModel(DDialogContext& context);

    std::string TemplateTitle() const override { return "Record Commands"; }
    std::string fileName;
    bool breakpoints = false;
    bool watches = false;
    bool symbols = false;
    // "\"%s\" " with the file name, then "B", "W", "S" for the checked boxes in that order.
    std::string Line() const override;

protected:
    int CheckFields() override;
    void RememberEntries() override;
};
