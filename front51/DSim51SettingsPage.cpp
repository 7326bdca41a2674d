#include "front51/DSim51SettingsPage.h"

#include "grlib/GrErrors.h"

namespace {

// Columns: label, the settings member behind the field; rows in field order from kTxStatusAddress.
struct HexFieldRow {
    const char* label;
    unsigned DSim51Settings::*member;
    bool isAddress;
};
constexpr HexFieldRow kHexFields[] = {
    {"&Tx Status Address", &DSim51Settings::txStatusAddress, true},
    {"Tx &Ready Mask", &DSim51Settings::txStatusMask, false},
    {"Tx &Data Address", &DSim51Settings::txDataAddress, true},
    {"Rx &Status Address", &DSim51Settings::rxStatusAddress, true},
    {"Rx Ready &Mask", &DSim51Settings::rxStatusMask, false},
    {"Rx D&ata Address", &DSim51Settings::rxDataAddress, true},
};
static_assert(std::size(kHexFields) == DSim51SettingsPage::kFieldCount - DSim51SettingsPage::kTxStatusAddress);

constexpr const char* kUseUartLabel = "&Use Simulated UART";
// A refused address says what the field takes: the UART is reached through the SFRs only.
constexpr const char* kSfrRangeText = "Please enter an SFR address between 80 and FF.";

const HexFieldRow& RowOf(int field)
{
    return kHexFields[field - DSim51SettingsPage::kTxStatusAddress];
}

}  // namespace

const char* DSim51SettingsPage::Label(int field)
{
    if (field == kUseSimUart)
        return kUseUartLabel;
    return field > kUseSimUart && field < kFieldCount ? RowOf(field).label : "";
}

std::unique_ptr<DCommSettingsPage> DSim51SettingsPage::Make(const DSim51Settings& settings)
{
    auto page = std::make_unique<DCommSettingsPage>();
    page->Add(DCommSettingsField::MakeCheckBox(kUseUartLabel, settings.useSimUart));
    for (int field = kTxStatusAddress; field < kFieldCount; ++field) {
        DCommSettingsField hex =
            DCommSettingsField::MakeHex(RowOf(field).label, kDigits, static_cast<int>(settings.*RowOf(field).member));
        hex.SetEnabledBy(kUseSimUart);
        page->Add(std::move(hex));
    }
    return page;
}

int DSim51SettingsPage::Store(DCommSettingsPage& page, DSim51Settings& settings)
{
    page.ClearRefusal();
    const bool useSimUart = page.Field(kUseSimUart).Checked();
    if (useSimUart) {
        // An address below the SFRs would make the next open fail: refuse it while it can be mended.
        for (int field = kTxStatusAddress; field < kFieldCount; ++field) {
            const int value = page.Field(field).Value();
            if (RowOf(field).isAddress && (value < 0x80 || value > 0xFF))
                return page.Refuse(field, GrError::IllegalValue, kSfrRangeText);
        }
    }
    settings.useSimUart = useSimUart;
    for (int field = kTxStatusAddress; field < kFieldCount; ++field)
        settings.*RowOf(field).member = static_cast<unsigned>(page.Field(field).Value());
    return 0;
}
