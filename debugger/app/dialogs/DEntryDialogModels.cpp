/*
 * Turns the fields of three entry dialogs into command arguments: a decimal number, a port with a
 * value, and a quoted file name with option letters. The constructors fill the fields from the
 * caller's number or from the most recent history entry. On OK the base class calls CheckFields,
 * then RememberEntries, then Line. Line does no checking of its own, so it relies on CheckFields
 * having passed.
 */
#include "debugger/app/dialogs/DEntryDialogModels.h"

#include <cctype>
#include <limits>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

namespace {

// The message of a number field that does not hold an unsigned decimal number.
constexpr const char* kNotANumber = "Please enter a positive integer.";

// An unsigned decimal number with optional blanks around it and nothing else.
bool ParseUnsigned(const std::string& text, unsigned& value)
{
    size_t i = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t");
    // Empty or all-blank text stops here, so the loop has a valid range: " 42 " gives i = 1 and
    // end = 2.
    if (i == std::string::npos)
        return false;
    unsigned long long number = 0;
    for (; i <= end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        number = number * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit, so the number still fits an unsigned before the next
        // multiplication and the wider type cannot overflow. With a 32-bit unsigned, 4294967295 is
        // accepted and 4294967296 refused.
        if (number > std::numeric_limits<unsigned>::max())
            return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

}  // namespace

// --- DNumberDialogModel ---

DNumberDialogModel::DNumberDialogModel(DDialogContext& context, Template form, unsigned initial, int commandId)
    : DEntryDialogModel(DialogId::Number, context, commandId, 0), valueText(std::to_string(initial)), m_form(form),
      m_value(initial)
{
}

std::string DNumberDialogModel::TemplateTitle() const
{
    switch (m_form) {
    case Template::GotoLine: return "Goto Line";
    case Template::Delay: return "Set Delay Between Commands From File";
    case Template::TabSize: return "Tab Size";
    }
    return {};
}

std::string DNumberDialogModel::Label() const
{
    switch (m_form) {
    case Template::GotoLine: return "&Line number:";
    case Template::Delay: return "&Delay between commands (msec):";
    case Template::TabSize: return "&Tab size (1 to 10):";
    }
    return {};
}

std::string DNumberDialogModel::Line() const
{
    return std::to_string(m_value);
}

int DNumberDialogModel::CheckFields()
{
    unsigned value = 0;
    if (!ParseUnsigned(valueText, value))
        return Refuse(kValueField, GrError::IllegalValue, kNotANumber);
    // Set only on success: after a refused text, Value() and Line() still give the last accepted
    // number. Line() prints the number, not the text, so "007" is issued as "7".
    m_value = value;
    return 0;
}

// --- DOutputToPortDialogModel ---

DOutputToPortDialogModel::DOutputToPortDialogModel(DDialogContext& context, int titleId, int commandId)
    : DAddressDialogModel(DialogId::OutputToPort, context, titleId, commandId, Template::Address)
{
    secondText = Memory().SecondValues().MostRecent(true);
}

std::string DOutputToPortDialogModel::TemplateTitle() const
{
    return "Output to Port";
}

std::string DOutputToPortDialogModel::FirstLabel() const
{
    return "&Port:";
}

std::string DOutputToPortDialogModel::SecondLabel() const
{
    return "&Value (hex):";
}

std::string DOutputToPortDialogModel::Line() const
{
    // The value goes out as typed; CheckFields has only proved that it parses.
    return DAddressDialogModel::Line() + " " + secondText;
}

int DOutputToPortDialogModel::CheckFields()
{
    // The port is checked first, so when both fields are bad the message and the focus belong to
    // the port.
    if (int rc = DAddressDialogModel::CheckFields(); rc != 0)
        return rc;
    return CheckValueField(kSecondField, secondText);
}

void DOutputToPortDialogModel::RememberEntries()
{
    DAddressDialogModel::RememberEntries();
    Memory().SecondValues().Add(secondText);
}

// --- DRecordCommandsDialogModel ---

DRecordCommandsDialogModel::DRecordCommandsDialogModel(DDialogContext& context)
    : DEntryDialogModel(DialogId::RecordCommands, context, StrId::Record, 0)
{
    fileName = Memory().RecordFiles().MostRecent(true);
}

std::string DRecordCommandsDialogModel::Line() const
{
    // With log.txt, breakpoints and symbols checked, the line is "log.txt" BS; with no box checked
    // it ends in the blank.
    std::string line = GrQuoted(fileName) + " ";
    if (breakpoints)
        line += 'B';
    if (watches)
        line += 'W';
    if (symbols)
        line += 'S';
    return line;
}

int DRecordCommandsDialogModel::CheckFields()
{
    return CheckFileNameField(kFileField, fileName);
}

void DRecordCommandsDialogModel::RememberEntries()
{
    Memory().RecordFiles().Add(fileName);
}
