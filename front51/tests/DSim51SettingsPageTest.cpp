// The simulated UART's settings page as a field list: the check box that enables the two-digit
// hexadecimal fields, and what OK takes into the settings.
#include <gtest/gtest.h>

#include <string>

#include "front51/DSim51SettingsPage.h"
#include "grlib/GrErrors.h"

namespace {

TEST(DSim51SettingsPage, LoadShowsEverySettingInItsField)
{
    DSim51Settings settings;
    // Loading with the UART off makes the number fields start disabled, which lets the end of the
    // test switch them on.
    settings.useSimUart = false;
    // All six values differ, so two fields exchanged by mistake can't pass. The mask 0x02 also
    // shows that short numbers are padded to two digits.
    settings.txStatusAddress = 0x98;
    settings.txStatusMask = 0x02;
    settings.txDataAddress = 0x99;
    settings.rxStatusAddress = 0xC0;
    settings.rxStatusMask = 0x40;
    settings.rxDataAddress = 0xC1;
    std::unique_ptr<DCommSettingsPage> page = DSim51SettingsPage::Make(settings);
    ASSERT_EQ(page->fields.size(), static_cast<size_t>(DSim51SettingsPage::kFieldCount));
    EXPECT_FALSE(page->IsEnabled(DSim51SettingsPage::kTxStatusAddress));
    const char* expected[] = {"98", "02", "99", "C0", "40", "C1"};
    // Relies on the field numbering: the six hexadecimal fields are consecutive, start at
    // kTxStatusAddress and end just before kFieldCount, in the order of the expected texts.
    for (int field = DSim51SettingsPage::kTxStatusAddress; field < DSim51SettingsPage::kFieldCount; ++field) {
        const DCommSettingsField& hex = page->Field(field);
        EXPECT_EQ(hex.Text(), expected[field - DSim51SettingsPage::kTxStatusAddress]) << DSim51SettingsPage::Label(field);
        EXPECT_EQ(hex.GetKind(), DCommSettingsField::Kind::HexNumber);
        EXPECT_EQ(hex.Digits(), 2);
        EXPECT_EQ(hex.Label(), DSim51SettingsPage::Label(field));
    }
    EXPECT_STREQ(DSim51SettingsPage::Label(DSim51SettingsPage::kUseSimUart), "&Use Simulated UART");
    EXPECT_STREQ(DSim51SettingsPage::Label(DSim51SettingsPage::kTxStatusAddress), "&Tx Status Address");
    EXPECT_STREQ(DSim51SettingsPage::Label(DSim51SettingsPage::kRxDataAddress), "Rx D&ata Address");
    // Only the field on the page changes, not the settings it was made from, so the enabled state
    // must follow the check box as it stands now.
    page->Field(DSim51SettingsPage::kUseSimUart).SetValue(1);
    EXPECT_TRUE(page->IsEnabled(DSim51SettingsPage::kTxStatusAddress));
}

TEST(DSim51SettingsPage, StoreTakesTheFieldsAndRefusesAddressesOutsideTheSfrs)
{
    struct StoreCase {
        const char* name;
        bool useUart;
        int field;
        const char* text;
        int result;
        int failingField;
    };
    // An empty field counts as 0. That is acceptable for a mask but lies outside 80 to FF for an
    // address, and 7F misses the range by one. With the UART off, the addresses are not checked at
    // all.
    const StoreCase cases[] = {
        {"a cleared mask stores 0", true, DSim51SettingsPage::kRxStatusMask, "", 0, -1},
        {"an SFR address", true, DSim51SettingsPage::kTxDataAddress, "C8", 0, -1},
        {"internal RAM address refused", true, DSim51SettingsPage::kTxStatusAddress, "7F", GrError::IllegalValue,
         DSim51SettingsPage::kTxStatusAddress},
        {"cleared address refused", true, DSim51SettingsPage::kRxDataAddress, "", GrError::IllegalValue,
         DSim51SettingsPage::kRxDataAddress},
        {"no UART: any address", false, DSim51SettingsPage::kRxDataAddress, "", 0, -1},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DCommSettingsPage> page = DSim51SettingsPage::Make(DSim51Settings{});
        page->Field(DSim51SettingsPage::kUseSimUart).SetValue(c.useUart ? 1 : 0);
        page->Field(c.field).SetText(c.text);
        DSim51Settings settings;
        EXPECT_EQ(DSim51SettingsPage::Store(*page, settings), c.result);
        EXPECT_EQ(page->FailingField(), c.failingField);
        if (c.result != 0) {
            EXPECT_EQ(page->ValidationMessage(), "Please enter an SFR address between 80 and FF.");
            // A refused page must leave the caller's settings untouched, with no fields taken over
            // before the bad one was found.
            EXPECT_EQ(settings, DSim51Settings{});
            continue;
        }
        EXPECT_EQ(settings.useSimUart, c.useUart);
        DSim51Settings expected;
        expected.useSimUart = c.useUart;
        const unsigned value = static_cast<unsigned>(page->Field(c.field).Value());
        // Only fields from accepted cases need an entry, because refused ones have already left
        // the loop.
        switch (c.field) {
        case DSim51SettingsPage::kRxStatusMask: expected.rxStatusMask = value; break;
        case DSim51SettingsPage::kTxDataAddress: expected.txDataAddress = value; break;
        case DSim51SettingsPage::kRxDataAddress: expected.rxDataAddress = value; break;
        default: break;
        }
        // Comparing the whole structure also proves that the fields not edited kept their
        // defaults.
        EXPECT_EQ(settings, expected);
    }
}

}  // namespace
