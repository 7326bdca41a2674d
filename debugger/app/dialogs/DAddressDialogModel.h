#pragma once
#include <string>

#include "debugger/app/dialogs/DEntryDialogModel.h"

// The address dialog that completes a command given without arguments (GO from, CALL, IN, MEM,
// UNASM, SOURCE, and Add in the Breakpoints dialog): one address or expression field on the shared
// expression history; titled with string `titleId` (0: the template's title); on OK it issues
// command `commandId` with the entered text.
class DAddressDialogModel : public DEntryDialogModel {
public:
    // "Address" takes a target address; "Expression" any expression (SYMBOL and VALUE).
    enum class Template { Address, Expression };
    enum Field { kExpressionField };

    DAddressDialogModel(DDialogContext& context, int titleId, int commandId, Template form = Template::Address);

    Template Form() const { return m_form; }
    int TitleId() const { return m_titleId; }
    std::string TemplateTitle() const override;
    std::string& AddressText() { return m_addressText; }
    std::string Line() const override { return m_addressText; }

protected:
    DAddressDialogModel(DialogId id, DDialogContext& context, int titleId, int commandId, Template form);
    int CheckFields() override;
    void RememberEntries() override;

private:
    Template m_form;
    int m_titleId;
    std::string m_addressText;
};
