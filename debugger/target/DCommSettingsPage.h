#pragma once
#include <memory>
#include <string>
#include <vector>

// One field of an interface's settings page, as data: what the window shows, what typing may put in
// and what the interface reads back. The window draws a field by its kind; the interface fills the
// fields from its profile section (DComm::CreateSettingsPage) and reads them when the page closes
// with OK (DComm::EndSettingsPage).
class DCommSettingsField {
public:
    enum class Kind {
        Text,       // an edit field: Text()
        Number,     // a decimal edit field: Text(), accepted within [Minimum(), Maximum()]
        HexNumber,  // a hexadecimal edit field of Digits() digits: Text() and its Value()
        Choice,     // a drop-down list: Value() is the position (-1: none); editable: Text() as typed
        CheckBox,   // Value() 1 checked, 0 not
    };

    static DCommSettingsField MakeText(std::string label, std::string text);
    static DCommSettingsField MakeNumber(std::string label, int value, int minimum, int maximum);
    static DCommSettingsField MakeHex(std::string label, int digits, int value);
    // `position` -1 selects nothing. An editable list also takes any typed text.
    static DCommSettingsField MakeChoice(std::string label, std::vector<std::string> choices, int position);
    static DCommSettingsField MakeEditableChoice(std::string label, std::vector<std::string> choices,
                                                 std::string text);
    static DCommSettingsField MakeCheckBox(std::string label, bool checked);

    Kind GetKind() const { return m_kind; }
    // With its '&' mnemonic.
    const std::string& Label() const { return m_label; }
    const std::vector<std::string>& Choices() const { return m_choices; }
    bool IsEditable() const { return m_editable; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Digits() const { return m_digits; }

    const std::string& Text() const { return m_text; }
    int Value() const { return m_value; }
    bool Checked() const { return m_value != 0; }
    // Stores the value and shows it: a hexadecimal field as "%0*X" with its digit count, a number in
    // decimal, a list's position with its entry's text.
    void SetValue(int value);
    // The text as the edit now holds it (after a paste, say). A hexadecimal field keeps its digit
    // count and its leading hexadecimal digits become the value (0 when it holds none).
    void SetText(const std::string& text);
    // A typed character. A hexadecimal field takes a hexadecimal digit while the text has room, or a
    // backspace ('\b'); anything else is refused (the field then beeps). True when taken.
    bool TypeChar(char c);

    // The field shows only while the check box at this index is checked (-1: always enabled).
    int EnabledBy() const { return m_enabledBy; }
    void SetEnabledBy(int checkBoxIndex) { m_enabledBy = checkBoxIndex; }
    // A hidden field keeps its value but is not shown.
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // The title of the group box the field sits in; empty: none.
    const std::string& Group() const { return m_group; }
    void SetGroup(std::string group) { m_group = std::move(group); }

private:
    DCommSettingsField(Kind kind, std::string label) : m_kind(kind), m_label(std::move(label)) {}

    Kind m_kind;
    std::string m_label;
    std::vector<std::string> m_choices;
    bool m_editable = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_digits = 0;
    std::string m_text;
    int m_value = 0;
    int m_enabledBy = -1;
    bool m_hidden = false;
    std::string m_group;
};

// An interface's settings page: a text beside the fields and the fields in tab order. Every
// interface describes its page with this one class, so the engine and the windows never need to know
// which interface made it; the plug-ins stay free of windows.
class DCommSettingsPage final {
public:
    // Static text shown beside the fields; paragraphs separated by blank lines.
    std::string description;
    std::vector<DCommSettingsField> fields;

    // Appends the field: its index.
    int Add(DCommSettingsField field);
    DCommSettingsField& Field(int index) { return fields.at(static_cast<size_t>(index)); }
    const DCommSettingsField& Field(int index) const { return fields.at(static_cast<size_t>(index)); }
    // False while the check box that enables the field is not checked.
    bool IsEnabled(int index) const;

    // Checks what the kinds promise: every enabled number within its range. 0, or -29 with the
    // failing field and message set ("Please enter an integer between 0 and 9999.").
    int CheckFields();
    // Marks the refused field: the focus goes there and the window shows `message` (empty: the
    // text of `code`). Returns `code`.
    int Refuse(int index, int code, std::string message = {});
    // After a refused OK: the field to put the focus on, -1 otherwise; the message to show.
    int FailingField() const { return m_failingField; }
    const std::string& ValidationMessage() const { return m_validationMessage; }
    void ClearRefusal();

private:
    int m_failingField = -1;
    std::string m_validationMessage;
};
