#pragma once
#include <array>
#include <string>

#include "debugger/target/DComm.h"
#include "front51/DSim51Settings.h"

// The value behind a hexadecimal edit field of a fixed number of digits: what typing may put in,
// and the number its text stands for.
class DSimHexField {
public:
    explicit DSimHexField(int digits = 2) : m_digits(digits) {}

    int Digits() const { return m_digits; }
    int Value() const { return m_value; }
    const std::string& Text() const { return m_text; }
    // Stores the value and shows it with the field's digit count ("%0*X").
    void SetValue(int value);
    // A typed character: a hexadecimal digit while the text has room, or a backspace ('\b'), is
    // taken; anything else is refused (the field then beeps). True when taken.
    bool TypeChar(char c);
    // The text as the edit now holds it (after a paste, say): cut to the digit count, and its
    // leading hexadecimal digits become the value (0 when it holds none).
    void SetText(const std::string& text);

private:
    int m_digits;
    int m_value = 0;
    std::string m_text;
};

// The simulated UART's settings page: whether the UART is used and the six addresses and masks
// through which the program reaches it. The window that shows the page draws these values.
class DSim51SettingsPage : public DCommSettingsPage {
public:
    enum Field { kTxStatusAddress, kTxStatusMask, kTxDataAddress, kRxStatusAddress, kRxStatusMask, kRxDataAddress };
    static constexpr int kFieldCount = 6;
    static constexpr int kDigits = 2;

    // The label of each field, in field order.
    static const char* Label(int field);
    static constexpr const char* kUseUartLabel = "&Use Simulated UART";

    DSim51SettingsPage();

    // Fills the check box and the six fields from the settings.
    void Load(const DSim51Settings& settings);
    // Takes the check box and the six fields into the settings. With the UART in use, an address
    // outside the SFRs (0x80..0xFF) is refused with -27 and `failingField` names it; the settings are
    // then unchanged. 0 otherwise.
    int Store(DSim51Settings& settings);

    // The six edits are enabled only while the check box is checked.
    bool EditsEnabled() const { return useSimUart; }

    bool useSimUart = true;
    std::array<DSimHexField, kFieldCount> fields;
    // After a refused Store: the field to put the focus on; -1 otherwise.
    int failingField = -1;
};
