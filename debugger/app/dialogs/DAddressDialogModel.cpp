/*
 * Supplies what sets the address dialog apart from its entry-dialog base: the title, the field
 * check and the history entry, with m_form choosing the title and how the field is checked.
 */
#include "debugger/app/dialogs/DAddressDialogModel.h"

#include "debugger/app/dialogs/DDialogMemory.h"

DAddressDialogModel::DAddressDialogModel(DDialogContext& context, int titleId, int commandId, Template form)
    : DAddressDialogModel(DialogId::Address, context, titleId, commandId, form)
{
}

// Lets a derived dialog keep this behaviour under its own dialog id. The base takes commandId
// before titleId, the reverse of the order here.
DAddressDialogModel::DAddressDialogModel(DialogId id, DDialogContext& context, int titleId, int commandId, Template form)
    : DEntryDialogModel(id, context, commandId, titleId), m_form(form), m_titleId(titleId)
{
}

std::string DAddressDialogModel::TemplateTitle() const
{
    return m_form == Template::Address ? "Address" : "Expression";
}

int DAddressDialogModel::CheckFields()
{
    return CheckExpressionField(kExpressionField, m_addressText, m_form == Template::Address);
}

void DAddressDialogModel::RememberEntries()
{
    Memory().Expressions().Add(m_addressText);
}
