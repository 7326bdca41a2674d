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

class SerialSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&m_profile); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore m_profile;
};

TEST_F(SerialSettingsTest, ThePluginFileExportsOneInterfaceWhateverTheProcessor)
{
    SetDCommFolder(DEBRIX_BIN_DIR);
    EXPECT_EQ(ListDComms("Default", 4),
              (std::vector<DCommEntry>{{"Default", "", 0}, {"Debrix Serial Protocol", "DComSerial.so", 0}}));
    EXPECT_EQ(ListDComms("Default", 99).size(), 2u);
    DCommHandle comm = MakeDCommHandle("DComSerial.so", 0, 4);
    ASSERT_TRUE(comm);
    EXPECT_EQ(comm->Validate(false), GrError::CannotInitComms);
    EXPECT_FALSE(MakeDCommHandle("DComSerial.so", 1, 4));
    std::string message;
    EXPECT_EQ(CheckDCommVersion("DComSerial.so", message), 0);
    SetDCommFolder("");
}

TEST_F(SerialSettingsTest, DefaultsWhenTheProfileHoldsNothing)
{
    DSerialSettings settings;
    settings.port = "changed";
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
        DSerialCommPage page(settings);
        EXPECT_EQ(page.rtsPosition, c.rtsPosition);
        EXPECT_EQ(page.dtrPosition, c.dtrPosition);
        EXPECT_EQ(page.parityPosition, c.parityPosition);
        EXPECT_EQ(page.stopBitsPosition, c.stopBitsPosition);
        DSerialSettings back;
        ASSERT_EQ(page.TakeValues(settings, back), 0);
        EXPECT_EQ(back, settings);  // a list without a selection keeps the stored value
    }
}

TEST_F(SerialSettingsTest, PageRefusesATimeoutAbove9999AndReadsTheBaudText)
{
    DSerialCommPage page{DSerialSettings{}};
    DSerialSettings result;
    page.timeoutMs = 10000;
    EXPECT_EQ(page.TakeValues(DSerialSettings{}, result), GrError::ValueTooLarge);
    page.timeoutMs = 9999;
    page.baudText = "fast";
    ASSERT_EQ(page.TakeValues(DSerialSettings{}, result), 0);
    EXPECT_EQ(result.baudRate, 0);
    page.baudText = "115200";
    EXPECT_EQ(page.BaudRate(), 115200);
}

TEST_F(SerialSettingsTest, ClosingThePageWithOkStoresItsValues)
{
    DSerialComm comm(4);
    std::unique_ptr<DCommSettingsPage> page = comm.CreateSettingsPage();
    auto* serialPage = dynamic_cast<DSerialCommPage*>(page.get());
    ASSERT_NE(serialPage, nullptr);
    serialPage->port = "/dev/ttyS3";
    serialPage->timeoutMs = 10000;
    EXPECT_EQ(comm.EndSettingsPage(page, 1), GrError::ValueTooLarge);
    ASSERT_NE(page, nullptr);  // stays open
    serialPage->timeoutMs = 300;
    EXPECT_EQ(comm.EndSettingsPage(page, 1), 1);
    EXPECT_EQ(page, nullptr);
    std::string port;
    ASSERT_TRUE(m_profile.ReadString("Target\\DComSerial", "Port", port));
    EXPECT_EQ(port, "/dev/ttyS3");

    // Cancel discards.
    page = comm.CreateSettingsPage();
    dynamic_cast<DSerialCommPage*>(page.get())->port = "/dev/ttyS9";
    EXPECT_EQ(comm.EndSettingsPage(page, 2), 2);
    ASSERT_TRUE(m_profile.ReadString("Target\\DComSerial", "Port", port));
    EXPECT_EQ(port, "/dev/ttyS3");
}

TEST_F(SerialSettingsTest, OpeningAPortThatDoesNotExistIsRefused)
{
    m_profile.WriteString("Target\\DComSerial", "Port", "/dev/no-such-serial-port");
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    DSerialComm comm(4);
    EXPECT_EQ(comm.Open(ui), GrError::CannotInitComms);
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.Validate(false), GrError::CannotInitComms);
}

}  // namespace
