/*
 * Keeps each settings field as plain data and holds its edit text and its number together. For
 * numbers, hexadecimal fields and lists, setting the value rewrites the text and setting the text
 * parses the value again; typed characters go through the text path as well. A page refers to its
 * fields by index, both for the check box that enables a field and for the field that was refused.
 * CheckFields judges number fields by their text, and the first refusal stays on the page until
 * ClearRefusal or the next check.
 */
#include "debugger/target/DCommSettingsPage.h"

#include <cstdio>
#include <cstdlib>

#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"

DCommSettingsField DCommSettingsField::MakeText(std::string label, std::string text)
{
    DCommSettingsField field(Kind::Text, std::move(label));
    field.m_text = std::move(text);
    return field;
}

DCommSettingsField DCommSettingsField::MakeNumber(std::string label, int value, int minimum, int maximum)
{
    // The starting value is not clamped: 12 in a field of 0 to 9 is shown as 12 and refused only
    // by CheckFields.
    DCommSettingsField field(Kind::Number, std::move(label));
    field.m_minimum = minimum;
    field.m_maximum = maximum;
    field.SetValue(value);
    return field;
}

DCommSettingsField DCommSettingsField::MakeHex(std::string label, int digits, int value)
{
    DCommSettingsField field(Kind::HexNumber, std::move(label));
    // The digit count must be set before SetValue, which pads to it: 4 digits and the value 0x1F
    // give "001F".
    field.m_digits = digits;
    field.SetValue(value);
    return field;
}

DCommSettingsField DCommSettingsField::MakeChoice(std::string label, std::vector<std::string> choices, int position)
{
    DCommSettingsField field(Kind::Choice, std::move(label));
    // The entries must be in place before SetValue looks up the position's text.
    field.m_choices = std::move(choices);
    field.SetValue(position);
    return field;
}

DCommSettingsField DCommSettingsField::MakeEditableChoice(std::string label, std::vector<std::string> choices,
                                                          std::string text)
{
    DCommSettingsField field(Kind::Choice, std::move(label));
    field.m_choices = std::move(choices);
    field.m_editable = true;
    field.SetText(text);
    return field;
}

DCommSettingsField DCommSettingsField::MakeCheckBox(std::string label, bool checked)
{
    DCommSettingsField field(Kind::CheckBox, std::move(label));
    field.m_value = checked ? 1 : 0;
    return field;
}

void DCommSettingsField::SetValue(int value)
{
    m_value = value;
    switch (m_kind) {
    case Kind::HexNumber: {
        char text[32];
        // The width is a minimum: with 2 digits, 0x1FF still shows as "1FF". A negative value
        // prints as its unsigned pattern, -1 as "FFFFFFFF".
        std::snprintf(text, sizeof text, "%0*X", m_digits, static_cast<unsigned>(value));
        m_text = text;
        break;
    }
    case Kind::Number:
        m_text = std::to_string(value);
        break;
    case Kind::Choice:
        // A position outside the list, -1 included, shows as empty text, while the number itself
        // is kept.
        m_text = value >= 0 && value < static_cast<int>(m_choices.size()) ? m_choices[static_cast<size_t>(value)]
                                                                           : std::string();
        break;
    case Kind::CheckBox:
        m_value = value != 0 ? 1 : 0;
        break;
    case Kind::Text:
        break;
    }
}

void DCommSettingsField::SetText(const std::string& text)
{
    switch (m_kind) {
    case Kind::HexNumber: {
        // The cut comes before the parse, so text and value agree on length: "12345" in a 4-digit
        // field becomes "1234" and 0x1234. Parsing stops at the first other character, so "12G4"
        // stays as text but has the value 0x12.
        m_text = text.substr(0, static_cast<size_t>(m_digits));
        int value = 0;
        for (char c : m_text) {
            const int digit = GrHexDigitValue(c);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        m_value = value;
        break;
    }
    case Kind::Number:
        m_text = text;
        // Takes the leading number only: "12ab" gives 12 and "" gives 0. The value therefore can't
        // tell whether the text was valid, which is why CheckFields parses the text itself.
        m_value = std::atoi(text.c_str());
        break;
    case Kind::Choice:
        // A typed text selects the entry it equals, if any.
        m_text = text;
        m_value = -1;
        for (size_t i = 0; i < m_choices.size(); ++i) {
            // The search runs to the end, so among equal entries the last one is selected.
            if (m_choices[i] == text)
                m_value = static_cast<int>(i);
        }
        break;
    case Kind::Text:
    case Kind::CheckBox:
        m_text = text;
        break;
    }
}

bool DCommSettingsField::TypeChar(char c)
{
    // Outside hexadecimal fields every character is taken, even a letter in a number field;
    // CheckFields catches that later. A backspace on empty text also counts as taken.
    if (m_kind != Kind::HexNumber) {
        if (c == '\b') {
            if (!m_text.empty())
                SetText(m_text.substr(0, m_text.size() - 1));
            return true;
        }
        SetText(m_text + c);
        return true;
    }
    if (c == '\b') {
        if (!m_text.empty())
            SetText(m_text.substr(0, m_text.size() - 1));
        return true;
    }
    if (GrHexDigitValue(c) < 0 || static_cast<int>(m_text.size()) >= m_digits)
        return false;
    // Lower-case digits are stored in upper case, to match what SetValue writes.
    SetText(m_text + static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
    return true;
}

int DCommSettingsPage::Add(DCommSettingsField field)
{
    fields.push_back(std::move(field));
    return static_cast<int>(fields.size()) - 1;
}

bool DCommSettingsPage::IsEnabled(int index) const
{
    // Looks at the enabling box alone, not at whether that box is itself enabled. A bad index
    // throws std::out_of_range from Field.
    const int by = Field(index).EnabledBy();
    return by < 0 || Field(by).Checked();
}

int DCommSettingsPage::CheckFields()
{
    ClearRefusal();
    for (int index = 0; index < static_cast<int>(fields.size()); ++index) {
        const DCommSettingsField& field = Field(index);
        // Being hidden does not exempt a number from the check; an unchecked enabling box does.
        if (field.GetKind() != DCommSettingsField::Kind::Number || !IsEnabled(index))
            continue;
        // A text that is no whole number in range gets the range message, as an integer edit does.
        char* end = nullptr;
        // Leading blanks and a sign pass, but the number must reach the end of the text: " 12" is
        // accepted, "12x" and "12 " are refused.
        const long value = std::strtol(field.Text().c_str(), &end, 10);
        const bool isNumber = !field.Text().empty() && end != nullptr && *end == '\0';
        if (!isNumber || value < field.Minimum() || value > field.Maximum()) {
            return Refuse(index, GrError::ValueTooLarge,
                          GrFormat("Please enter an integer between %d and %d.", {field.Minimum(), field.Maximum()}));
        }
    }
    return 0;
}

int DCommSettingsPage::Refuse(int index, int code, std::string message)
{
    m_failingField = index;
    m_validationMessage = message.empty() ? GrErrorMessage(code, "") : std::move(message);
    return code;
}

void DCommSettingsPage::ClearRefusal()
{
    m_failingField = -1;
    m_validationMessage.clear();
}
