// The serial interface's settings in the profile and its settings page's values; the exports the
// debugger looks up.
#include <gtest/gtest.h>

#include <string>

#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DCommFactory.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "plugins/serial/DSerialComm.h"
#include "plugins/serial/DSerialSettings.h"


namespace {

// Checks how the serial settings move between a DSerialSettings value, the profile section and the
// fields of the settings page. An in-memory profile is made the current store around each test, so
// RegistryData and DSerialComm read and write that one. Page tests either call Make, edit fields
// and call TakeValues, or go through CreateSettingsPage and EndSettingsPage, which also writes the
// profile on OK. Two tests leave this path: one looks up the plugin's exports, the other opens a
// port that does not exist.
class SerialSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_profile); }
    // The store is only pointed to, so it is withdrawn before m_profile is destroyed with the
    // fixture.
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_profile;
};

TEST_F(SerialSettingsTest, ThePluginFileExportsOneInterfaceWhateverTheProcessor)
{
    // The calls below name the plugin by its bare file name, so the folder has to be set before
    // them.
    SetDCommFolder(DEBRIX_BIN_DIR);
    // Compared as a whole list: order counts, with the "Default" entry ahead of the plugin's.
    EXPECT_EQ(ListDComms("Default", 4),
              (std::vector<DCommEntry>{{"Default", "", 0}, {"Debrix Serial Protocol", "DComSerial.so", 0}}));
    EXPECT_EQ(ListDComms("Default", 99).size(), 2u);
    DCommHandle comm = MakeDCommHandle("DComSerial.so", 0, 4);
    ASSERT_TRUE(comm);
    EXPECT_EQ(comm->Validate(false), GrError::CannotInitComms);
    // The file exports a single interface at index 0, so index 1 gives an empty handle.
    EXPECT_FALSE(MakeDCommHandle("DComSerial.so", 1, 4));
    std::string message;
    EXPECT_EQ(CheckDCommVersion("DComSerial.so", message), 0);
    SetDCommFolder("");
}

TEST_F(SerialSettingsTest, DefaultsWhenTheProfileHoldsNothing)
{
    DSerialSettings settings;
    settings.port = "changed";
    // Puts every member back to its initializer, so the changed port cannot reach the comparison
    // below.
    settings = DSerialSettings{};
    settings.RegistryData(false);
    EXPECT_EQ(settings, DSerialSettings{});
    EXPECT_EQ(settings.port, "COM1");
    EXPECT_EQ(settings.baudRate, 19200);
    EXPECT_EQ(settings.timeoutMs, 1000);
    EXPECT_FALSE(settings.waitForEcho);
}

TEST_F(SerialSettingsTest, StoresUnderItsSectionAndKeys)
{
    DSerialSettings settings;
    // Each value differs from its default (57600 against 19200, 250 against 1000), so a member
    // that is not stored or not loaded shows up in the final comparison.
    settings.port = "/dev/ttyUSB0";
    settings.baudRate = 57600;
    settings.timeoutMs = 250;
    settings.waitForEcho = true;
    settings.rts = 3;
    settings.dtr = 1;
    settings.parity = 2;
    settings.stopBits = 2;
    settings.RegistryData(true);
    struct Key {
        const char* name;
        int value;
    };
    // The keys are read by name because a round trip alone would pass even if storing and loading
    // shared the same misspelt key. The port's text is covered by the comparison at the end.
    for (const Key& key : {Key{"Baud Rate", 57600}, Key{"Timeout msec", 250}, Key{"Wait For Echo", 1}, Key{"RTS", 3},
                           Key{"DTR", 1}, Key{"Parity", 2}, Key{"Stop bits", 2}}) {
        SCOPED_TRACE(key.name);
        int value = -1;
        ASSERT_TRUE(m_profile.ReadInteger("Target\\DComSerial", key.name, value));
        EXPECT_EQ(value, key.value);
    }
    DSerialSettings loaded;
    loaded.RegistryData(false);
    EXPECT_EQ(loaded, settings);
}

TEST_F(SerialSettingsTest, PageShowsListPositionsAndGivesValuesBack)
{
    struct Case {
        const char* name;
        int rts, dtr, parity, stopBits;
        int rtsPosition, dtrPosition, parityPosition, stopBitsPosition;
    };
    // The first four numbers are stored values, the last four the list positions that show them.
    // The two differ where values have gaps: RTS 3 sits at position 2 and stop bits 2 at position
    // 1. Parity 3 has no entry, hence position -1.
    const Case cases[] = {
        {"defaults", 0, 0, 0, 0, 0, 0, 0, 0},
        {"RTS during transmission, two stop bits", 3, 1, 2, 2, 2, 1, 2, 1},
        {"parity mark is not in the list", 1, 0, 3, 0, 1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DSerialSettings settings;
        settings.rts = c.rts;
        settings.dtr = c.dtr;
        settings.parity = c.parity;
        settings.stopBits = c.stopBits;
        std::unique_ptr<DCommSettingsPage> page = DSerialCommPage::Make(settings, {"COM1"});
        EXPECT_EQ(page->Field(DSerialCommPage::kRts).Value(), c.rtsPosition);
        EXPECT_EQ(page->Field(DSerialCommPage::kDtr).Value(), c.dtrPosition);
        EXPECT_EQ(page->Field(DSerialCommPage::kParity).Value(), c.parityPosition);
        EXPECT_EQ(page->Field(DSerialCommPage::kStopBits).Value(), c.stopBitsPosition);
        DSerialSettings back;
        // `settings` is also passed as the previous values: in the mark case the parity list has
        // no selection, so the 3 in `back` can only come from there.
        ASSERT_EQ(DSerialCommPage::TakeValues(*page, settings, back), 0);
        EXPECT_EQ(back, settings);  // a list without a selection keeps the stored value
    }
}

TEST_F(SerialSettingsTest, PageRefusesATimeoutAbove9999AndReadsTheBaudText)
{
    // With no ports listed, the default COM1 is still added as the stored port, so the port is not
    // empty and the timeout is what gets refused.
    std::unique_ptr<DCommSettingsPage> page = DSerialCommPage::Make(DSerialSettings{}, {});
    DSerialSettings result;
    page->Field(DSerialCommPage::kTimeout).SetValue(10000);
    EXPECT_EQ(DSerialCommPage::TakeValues(*page, DSerialSettings{}, result), GrError::ValueTooLarge);
    EXPECT_EQ(page->FailingField(), DSerialCommPage::kTimeout);
    EXPECT_EQ(page->ValidationMessage(), "Please enter an integer between 0 and 9999.");
    // The highest accepted value, set on the page that was just refused: a refusal does not stop
    // the same page from being taken later.
    page->Field(DSerialCommPage::kTimeout).SetValue(9999);
    page->Field(DSerialCommPage::kBaudRate).SetText("fast");
    ASSERT_EQ(DSerialCommPage::TakeValues(*page, DSerialSettings{}, result), 0);
    // "fast" is not a decimal number, so BaudRate gives 0, and TakeValues passes that on without
    // refusing the page.
    EXPECT_EQ(result.baudRate, 0);
    EXPECT_EQ(result.timeoutMs, 9999);
    EXPECT_EQ(DSerialCommPage::BaudRate("115200"), 115200);
}

TEST_F(SerialSettingsTest, ClosingThePageWithOkStoresItsValues)
{
    DSerialComm comm(4);
    std::unique_ptr<DCommSettingsPage> page = comm.CreateSettingsPage();
    ASSERT_NE(page, nullptr);
    // Replaces the whole field with a one-entry list, entry 0 selected, so the result does not
    // depend on the ports of the machine running the test.
    page->Field(DSerialCommPage::kPort) = DCommSettingsField::MakeChoice("&Port", {"/dev/ttyS3"}, 0);
    page->Field(DSerialCommPage::kTimeout).SetValue(10000);
    // The second argument is the closing button, 1 for OK and 2 for Cancel. A refused OK returns
    // the error and leaves the page with the caller; an accepted one returns the button and
    // empties the pointer.
    EXPECT_EQ(comm.EndSettingsPage(page, 1), GrError::ValueTooLarge);
    ASSERT_NE(page, nullptr);  // stays open
    page->Field(DSerialCommPage::kTimeout).SetValue(300);
    EXPECT_EQ(comm.EndSettingsPage(page, 1), 1);
    EXPECT_EQ(page, nullptr);
    std::string port;
    ASSERT_TRUE(m_profile.ReadString("Target\\DComSerial", "Port", port));
    EXPECT_EQ(port, "/dev/ttyS3");

    // Cancel discards.
    page = comm.CreateSettingsPage();
    page->Field(DSerialCommPage::kPort) = DCommSettingsField::MakeChoice("&Port", {"/dev/ttyS9"}, 0);
    EXPECT_EQ(comm.EndSettingsPage(page, 2), 2);
    ASSERT_TRUE(m_profile.ReadString("Target\\DComSerial", "Port", port));
    // Still the port stored by the earlier OK.
    EXPECT_EQ(port, "/dev/ttyS3");
}

TEST_F(SerialSettingsTest, PageListsItsFieldsAndKeepsAPortTheMachineDoesNotList)
{
    DSerialSettings settings;
    settings.port = "/dev/ttyUSB7";
    settings.baudRate = 31250;
    std::unique_ptr<DCommSettingsPage> page = DSerialCommPage::Make(settings, {"/dev/ttyS0", "/dev/ttyS1"});
    ASSERT_EQ(page->fields.size(), static_cast<size_t>(DSerialCommPage::kFieldCount));
    const DCommSettingsField& port = page->Field(DSerialCommPage::kPort);
    // The stored port is not among the two passed in, so it is appended as the third entry.
    EXPECT_EQ(port.Choices(), (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB7"}));
    EXPECT_EQ(port.Text(), "/dev/ttyUSB7");
    const DCommSettingsField& baud = page->Field(DSerialCommPage::kBaudRate);
    EXPECT_TRUE(baud.IsEditable());
    EXPECT_EQ(baud.Text(), "31250");
    ASSERT_EQ(baud.Choices().size(), 16u);
    EXPECT_EQ(baud.Choices()[10], "19200");  // before 14400, as the list has always had it
    EXPECT_EQ(page->Field(DSerialCommPage::kRts).Choices(),
              (std::vector<std::string>{"Off", "On", "On during transmission"}));
    EXPECT_EQ(page->Field(DSerialCommPage::kWaitForEcho).Group(), "Special Settings");
    EXPECT_EQ(page->Field(DSerialCommPage::kTimeout).Label(), "&Timeout (msec)");
    DSerialSettings back;
    ASSERT_EQ(DSerialCommPage::TakeValues(*page, settings, back), 0);
    EXPECT_EQ(back, settings);
}

// The port list also takes a typed name, kept as typed: a pseudo-terminal or a by-id link the
// machine's list does not show. A name of nothing but blanks names no port: OK is refused there.
TEST_F(SerialSettingsTest, PortTakesATypedNameAndRefusesAnEmptyOne)
{
    struct Case {
        const char* typed;
        int result;
    };
    const Case cases[] = {
        {"/dev/pts/3", 0},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A9X1-if00-port0", 0},
        {"/dev/ttyS1", 0},   // an entry of the list, typed
        {"", GrError::OperandMissing},
        {"  \t", GrError::OperandMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new page for each case, so the failing field of one cannot carry over to the next.
        std::unique_ptr<DCommSettingsPage> page = DSerialCommPage::Make(DSerialSettings{}, {"/dev/ttyS0", "/dev/ttyS1"});
        DCommSettingsField& port = page->Field(DSerialCommPage::kPort);
        EXPECT_TRUE(port.IsEditable());
        port.SetText(c.typed);
        DSerialSettings previous;
        // Differs from every typed name, so a matching result must have come from the page and not
        // from the previous settings.
        previous.port = "/dev/ttyUSB0";
        DSerialSettings result = previous;
        result.baudRate = 1;   // untouched when refused
        ASSERT_EQ(DSerialCommPage::TakeValues(*page, previous, result), c.result);
        if (c.result == 0) {
            EXPECT_EQ(result.port, c.typed);
            EXPECT_EQ(page->FailingField(), -1);
        } else {
            EXPECT_EQ(result.baudRate, 1);
            EXPECT_EQ(page->FailingField(), DSerialCommPage::kPort);
            EXPECT_EQ(page->ValidationMessage(), DSerialCommPage::kPortMissingMessage);
        }
    }
}

// A typed name goes through the page to the profile and comes back on the next page.
TEST_F(SerialSettingsTest, ATypedPortIsStoredAndShownAgain)
{
    DSerialComm comm(4);
    std::unique_ptr<DCommSettingsPage> page = comm.CreateSettingsPage();
    page->Field(DSerialCommPage::kPort).SetText("/dev/no-such-pty-typed");
    ASSERT_EQ(comm.EndSettingsPage(page, 1), 1);
    std::string port;
    ASSERT_TRUE(m_profile.ReadString("Target\\DComSerial", "Port", port));
    EXPECT_EQ(port, "/dev/no-such-pty-typed");
    // The next page shows it again.
    page = comm.CreateSettingsPage();
    EXPECT_EQ(page->Field(DSerialCommPage::kPort).Text(), "/dev/no-such-pty-typed");
    // Closed with Cancel, which leaves the profile as it is.
    comm.EndSettingsPage(page, 2);
}

TEST_F(SerialSettingsTest, OpeningAPortThatDoesNotExistIsRefused)
{
    // Written before the interface is constructed, so the name is in place whenever the settings
    // are loaded.
    m_profile.WriteString("Target\\DComSerial", "Port", "/dev/no-such-serial-port");
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    DSerialComm comm(4);
    EXPECT_EQ(comm.Open(ui), GrError::CannotInitComms);
    // A failed Open leaves the interface closed, and Validate then answers as it does for one that
    // was never opened.
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.Validate(false), GrError::CannotInitComms);
}

}  // namespace
