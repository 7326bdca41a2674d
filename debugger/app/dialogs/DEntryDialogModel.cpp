/*
 * Runs the OK path the entry dialogs share: clear the last refusal, check the fields, remember the
 * texts, then issue the command line. A derived class supplies CheckFields, Line and
 * TemplateTitle, and its CheckFields can use the check helpers here. A failing helper goes through
 * Refuse, which records the field and message and hands the code back, so the code reaches
 * Accept's caller unchanged.
 */
#include "debugger/app/dialogs/DEntryDialogModel.h"

#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/core/DParser.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

DEntryDialogModel::DEntryDialogModel(DialogId id, DDialogContext& context, int commandId, int captionId)
    : DialogModel(id), m_context(context), m_commandId(commandId), m_captionId(captionId)
{
}

std::string DEntryDialogModel::Caption() const
{
    return m_captionId != 0 ? GrLoadString(m_captionId) : TemplateTitle();
}

int DEntryDialogModel::Validate()
{
    m_failingField = -1;
    m_errorText.clear();
    return CheckFields();
}

int DEntryDialogModel::Accept()
{
    if (int rc = Validate(); rc != 0)
        return rc;
    // The texts are remembered before the command runs, so an entry whose command then fails is
    // still in its history.
    RememberEntries();
    m_commandResult = CommandId() != 0 ? m_context.InterpretCommand(CommandId(), Line().c_str()) : 0;
    return 0;
}

DDialogMemory& DEntryDialogModel::Memory()
{
    return m_context.DialogMemory();
}

int DEntryDialogModel::Refuse(int field, int code, std::string text)
{
    m_failingField = field;
    m_errorText = text.empty() ? GrErrorMessage(code, m_context.MessageArgument()) : std::move(text);
    return code;
}

int DEntryDialogModel::CheckExpressionField(int field, const std::string& text, bool addressOnly)
{
    DParser parser(text.c_str());
    int rc = 0;
    if (addressOnly) {
        MappedAddress address;
        rc = parser.GetMappedAddress(&address);
    } else {
        TypedValue value;
        rc = parser.GetTypedValue(&value, false);
    }
    // Trailing text is looked for only after a good parse, so the parser's own error is not
    // replaced.
    if (rc >= 0) {
        parser.EatWhite();
        if (!parser.IsEmpty())
            rc = GrError::ExtraCharacters;
    }
    return rc < 0 ? Refuse(field, rc) : 0;
}

int DEntryDialogModel::CheckValueField(int field, const std::string& text)
{
    DParser parser(text.c_str());
    unsigned value = 0;
    // Base 16 means "10" is read as 16; only the verdict is used, the number itself is dropped.
    int rc = parser.GetExpr(&value, 16);
    if (rc >= 0) {
        parser.EatWhite();
        if (!parser.IsEmpty())
            rc = GrError::ExtraCharacters;
    }
    return rc < 0 ? Refuse(field, rc) : 0;
}

int DEntryDialogModel::CheckFileNameField(int field, const std::string& text)
{
    if (text.find_first_not_of(" \t") != std::string::npos)
        return 0;
    return Refuse(field, GrError::NoFileSpecified, GrLoadString(StrId::EnterFileName));
}
