#include "front51/DSim51SettingsPage.h"

#include <cstdio>

#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"

namespace {

// The settings member behind each field, in field order.
constexpr unsigned DSim51Settings::*kFieldMembers[DSim51SettingsPage::kFieldCount] = {
    &DSim51Settings::txStatusAddress, &DSim51Settings::txStatusMask,  &DSim51Settings::txDataAddress,
    &DSim51Settings::rxStatusAddress, &DSim51Settings::rxStatusMask, &DSim51Settings::rxDataAddress,
};

constexpr const char* kLabels[DSim51SettingsPage::kFieldCount] = {
    "&Tx Status Address", "Tx &Ready Mask", "Tx &Data Address", "Rx &Status Address", "Rx Ready &Mask", "Rx D&ata Address",
};

bool IsAddressField(int field)
{
    return field == DSim51SettingsPage::kTxStatusAddress || field == DSim51SettingsPage::kTxDataAddress ||
           field == DSim51SettingsPage::kRxStatusAddress || field == DSim51SettingsPage::kRxDataAddress;
}

}  // namespace

void DSimHexField::SetValue(int value)
{
    m_value = value;
    char text[32];
    std::snprintf(text, sizeof text, "%0*X", m_digits, static_cast<unsigned>(value));
    m_text = text;
}

bool DSimHexField::TypeChar(char c)
{
    if (c == '\b') {
        if (!m_text.empty())
            SetText(m_text.substr(0, m_text.size() - 1));
        return true;
    }
    if (GrHexDigitValue(c) < 0 || static_cast<int>(m_text.size()) >= m_digits)
        return false;
    SetText(m_text + static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
    return true;
}

void DSimHexField::SetText(const std::string& text)
{
    m_text = text.substr(0, static_cast<size_t>(m_digits));
    int value = 0;
    for (char c : m_text) {
        const int digit = GrHexDigitValue(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    m_value = value;
}

const char* DSim51SettingsPage::Label(int field)
{
    return field >= 0 && field < kFieldCount ? kLabels[field] : "";
}

DSim51SettingsPage::DSim51SettingsPage()
{
    fields.fill(DSimHexField(kDigits));
}

void DSim51SettingsPage::Load(const DSim51Settings& settings)
{
    useSimUart = settings.useSimUart;
    for (int field = 0; field < kFieldCount; ++field)
        fields[static_cast<size_t>(field)].SetValue(static_cast<int>(settings.*kFieldMembers[field]));
    failingField = -1;
}

int DSim51SettingsPage::Store(DSim51Settings& settings)
{
    failingField = -1;
    if (useSimUart) {
        // An address below the SFRs would make the next open fail: refuse it while it can be mended.
        for (int field = 0; field < kFieldCount; ++field) {
            const int value = fields[static_cast<size_t>(field)].Value();
            if (IsAddressField(field) && (value < 0x80 || value > 0xFF)) {
                failingField = field;
                return GrError::IllegalValue;
            }
        }
    }
    settings.useSimUart = useSimUart;
    for (int field = 0; field < kFieldCount; ++field)
        settings.*kFieldMembers[field] = static_cast<unsigned>(fields[static_cast<size_t>(field)].Value());
    return 0;
}
