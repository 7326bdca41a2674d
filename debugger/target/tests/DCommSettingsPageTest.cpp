// An interface's settings page as data: the typing and conversion rules of each kind of field, the
// check box that enables fields, and the checks every page gets for free.
#include "debugger/target/DCommSettingsPage.h"

#include <gtest/gtest.h>

#include <string>

#include "grlib/GrErrors.h"

namespace {

// Each case loads its start text with SetText and feeds the keys one at a time through TypeChar,
// whose result tells whether the key was taken. Text and value are compared after the last key.
// For "98" with backspace and 1, the backspace leaves "9" and the 1 makes "91", so the value is
// 0x91.
TEST(DCommSettingsFieldHex, TypingTakesHexDigitsUpToTheDigitCount)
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
        DCommSettingsField field = DCommSettingsField::MakeHex("&Tx Status Address", 2, 0);
        field.SetText(c.start);
        std::string refused;
        for (const char* key = c.keys; *key; ++key)
            refused += field.TypeChar(*key) ? '.' : 'x';
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(field.Text(), c.text);
        EXPECT_EQ(field.Value(), c.value);
    }
}

// SetValue pads with zeros to the digit count: 2 shows as "02", and 0xAB in a four-digit field as
// "00AB". SetText is looser than typing: it cuts the text to the digit count but leaves lower case
// and characters that are not hex digits as they are.
TEST(DCommSettingsFieldHex, ValuesShowWithTheDigitCountAndTextsConvert)
{
    DCommSettingsField field = DCommSettingsField::MakeHex("field", 2, 0);
    field.SetValue(0x98);
    EXPECT_EQ(field.Text(), "98");
    field.SetValue(2);
    EXPECT_EQ(field.Text(), "02");
    DCommSettingsField wide = DCommSettingsField::MakeHex("wide", 4, 0);
    wide.SetValue(0xAB);
    EXPECT_EQ(wide.Text(), "00AB");

    struct TextCase {
        const char* text;
        const char* kept;
        int value;
    };
    // Conversion reads hex digits from the left and stops at the first other character, so "4Z"
    // gives 4 while "Z1" and the empty text give 0. "123" is cut to "12" first and gives 0x12.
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

// An empty or malformed number gets the same ValueTooLarge as 10000, so the code alone does not
// tell the two apart.
TEST(DCommSettingsPage, NumbersAreCheckedAgainstTheirRangeOnlyWhileEnabled)
{
    struct Case {
        const char* name;
        const char* text;
        bool enabled;
        int result;
    };
    const Case cases[] = {
        {"the highest", "9999", true, 0},
        {"the lowest", "0", true, 0},
        {"one above", "10000", true, GrError::ValueTooLarge},
        {"negative", "-1", true, GrError::ValueTooLarge},
        {"no number", "1x", true, GrError::ValueTooLarge},
        {"empty", "", true, GrError::ValueTooLarge},
        {"disabled by its check box", "10000", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCommSettingsPage page;
        // Add returns the index of the new field. The box has to go in first, because the number
        // field needs that index for SetEnabledBy.
        const int box = page.Add(DCommSettingsField::MakeCheckBox("&Use", c.enabled));
        DCommSettingsField number = DCommSettingsField::MakeNumber("&Timeout (msec)", 1000, 0, 9999);
        number.SetEnabledBy(box);
        // The field moves into the page, so from here on it is reached through its index and no
        // longer through number.
        const int timeout = page.Add(std::move(number));
        page.Field(timeout).SetText(c.text);
        EXPECT_EQ(page.IsEnabled(timeout), c.enabled);
        EXPECT_EQ(page.CheckFields(), c.result);
        EXPECT_EQ(page.FailingField(), c.result == 0 ? -1 : timeout);
        EXPECT_EQ(page.ValidationMessage(), c.result == 0 ? "" : "Please enter an integer between 0 and 9999.");
    }
}

// The value of a choice is the index of its entry, counted from 0; -1 means no entry and shows an
// empty text. An editable choice keeps a typed text that matches nothing: "31250" stays, but its
// value is -1, so code that uses the value must expect that.
TEST(DCommSettingsPage, ChoicesShowTheirEntryAndTypedTextsFindIt)
{
    DCommSettingsField list = DCommSettingsField::MakeChoice("P&arity", {"None", "Odd", "Even"}, 2);
    EXPECT_EQ(list.Text(), "Even");
    list.SetValue(-1);
    EXPECT_EQ(list.Text(), "");
    DCommSettingsField baud = DCommSettingsField::MakeEditableChoice("&Baud Rate", {"9600", "19200"}, "19200");
    EXPECT_TRUE(baud.IsEditable());
    EXPECT_EQ(baud.Value(), 1);
    baud.SetText("31250");
    EXPECT_EQ(baud.Value(), -1);
    EXPECT_EQ(baud.Text(), "31250");
}

}  // namespace
