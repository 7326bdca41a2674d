// The simulated UART's settings page as the engine holds it: typing into the two-digit hexadecimal
// fields, the check box that enables them, and what OK takes into the settings.
#include <gtest/gtest.h>

#include <string>

#include "front51/DSim51SettingsPage.h"
#include "grlib/GrErrors.h"

namespace {

TEST(DSimHexField, TypingTakesHexDigitsUpToTheDigitCount)
{
    struct TypingCase {
        const char* name;
        const char* start;   // the field's text before typing
        const char* keys;
        const char* text;    // the text after typing
        int value;
        const char* refused; // one character per key: 'x' refused (beep), '.' taken
    };
    const TypingCase cases[] = {
        {"two digits", "", "9F", "9F", 0x9F, ".."},
        {"lower case shows upper case", "", "ab", "AB", 0xAB, ".."},
        {"a letter beyond F is refused", "", "G", "", 0, "x"},
        {"a third digit cannot be typed", "98", "7", "98", 0x98, "x"},
        {"backspace, then a digit", "98", "\b1", "91", 0x91, ".."},
        {"backspace on an empty field", "", "\b", "", 0, "."},
        {"blank and sign are refused", "1", " -+", "1", 1, "xxx"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        DSimHexField field(2);
        field.SetText(c.start);
        std::string refused;
        for (const char* key = c.keys; *key; ++key)
            refused += field.TypeChar(*key) ? '.' : 'x';
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(field.Text(), c.text);
        EXPECT_EQ(field.Value(), c.value);
    }
}

TEST(DSimHexField, ValuesShowWithTheDigitCountAndTextsConvert)
{
    DSimHexField field(2);
    field.SetValue(0x98);
    EXPECT_EQ(field.Text(), "98");
    field.SetValue(2);
    EXPECT_EQ(field.Text(), "02");
    DSimHexField wide(4);
    wide.SetValue(0xAB);
    EXPECT_EQ(wide.Text(), "00AB");

    struct TextCase {
        const char* text;
        const char* kept;
        int value;
    };
    const TextCase texts[] = {
        {"", "", 0}, {"7f", "7f", 0x7F}, {"123", "12", 0x12}, {"Z1", "Z1", 0}, {"4Z", "4Z", 4},
    };
    for (const TextCase& t : texts) {
        SCOPED_TRACE(t.text);
        field.SetText(t.text);
        EXPECT_EQ(field.Text(), t.kept);
        EXPECT_EQ(field.Value(), t.value);
    }
}

TEST(DSim51SettingsPage, LoadShowsEverySettingInItsField)
{
    DSim51Settings settings;
    settings.useSimUart = false;
    settings.txStatusAddress = 0x98;
    settings.txStatusMask = 0x02;
    settings.txDataAddress = 0x99;
    settings.rxStatusAddress = 0xC0;
    settings.rxStatusMask = 0x40;
    settings.rxDataAddress = 0xC1;
    DSim51SettingsPage page;
    page.Load(settings);
    EXPECT_FALSE(page.EditsEnabled());
    const char* expected[] = {"98", "02", "99", "C0", "40", "C1"};
    for (int field = 0; field < DSim51SettingsPage::kFieldCount; ++field)
        EXPECT_EQ(page.fields[static_cast<size_t>(field)].Text(), expected[field]) << DSim51SettingsPage::Label(field);
    EXPECT_STREQ(DSim51SettingsPage::Label(DSim51SettingsPage::kTxStatusAddress), "&Tx Status Address");
    EXPECT_STREQ(DSim51SettingsPage::Label(DSim51SettingsPage::kRxDataAddress), "Rx D&ata Address");
    page.useSimUart = true;
    EXPECT_TRUE(page.EditsEnabled());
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
        DSim51SettingsPage page;
        page.Load(DSim51Settings{});
        page.useSimUart = c.useUart;
        page.fields[static_cast<size_t>(c.field)].SetText(c.text);
        DSim51Settings settings;
        EXPECT_EQ(page.Store(settings), c.result);
        EXPECT_EQ(page.failingField, c.failingField);
        if (c.result != 0) {
            EXPECT_EQ(settings, DSim51Settings{});
            continue;
        }
        EXPECT_EQ(settings.useSimUart, c.useUart);
        DSim51Settings expected;
        expected.useSimUart = c.useUart;
        const unsigned value = page.fields[static_cast<size_t>(c.field)].Value();
        switch (c.field) {
        case DSim51SettingsPage::kRxStatusMask: expected.rxStatusMask = value; break;
        case DSim51SettingsPage::kTxDataAddress: expected.txDataAddress = value; break;
        case DSim51SettingsPage::kRxDataAddress: expected.rxDataAddress = value; break;
        default: break;
        }
        EXPECT_EQ(settings, expected);
    }
}

}  // namespace
