/*
 * Checks which device names ListSerialPorts picks and in what order, without looking at the
 * machine's real devices. A test builds a FakeDeviceTree in the temporary folder, adds empty files
 * as devices and type files as UART descriptions, then hands both folder paths to the listing and
 * compares the full paths it returns. The tree has to stay alive until the listing is done,
 * because its destructor deletes the folders.
 */
#include "platform/SerialPortList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A device folder and a tty description folder made of plain files, as the listing sees them.
class FakeDeviceTree {
public:
    // Process id and test name keep trees of parallel runs apart. The test name exists only while
    // a test runs, so a tree has to be built inside a test body.
    FakeDeviceTree()
        : m_root(fs::temp_directory_path() / ("GrSerialPortListTest-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_root);
        fs::create_directories(DeviceFolder());
        fs::create_directories(TtyClassFolder());
    }
    ~FakeDeviceTree() { fs::remove_all(m_root); }

    std::string DeviceFolder() const { return (m_root / "dev").string(); }
    std::string TtyClassFolder() const { return (m_root / "class-tty").string(); }

    void AddDevice(const std::string& name) { std::ofstream(fs::path(DeviceFolder()) / name); }
    void DescribeUart(const std::string& name, const std::string& typeText)
    {
        // A device that never gets this call has no type file at all, which the listing treats
        // differently from a type of 0.
        fs::create_directories(fs::path(TtyClassFolder()) / name);
        std::ofstream(fs::path(TtyClassFolder()) / name / "type") << typeText;
    }

private:
    fs::path m_root;
};

TEST(SerialPortList, ListsSerialDevicesByKindAndNumber)
{
    FakeDeviceTree tree;
    // Added out of order on purpose: sorted as text, ttyS10 would come before ttyS2. ttyUSB and
    // ttySx have a known prefix but no number.
    for (const char* name : {"ttyS10", "ttyS2", "ttyS1", "ttyS0", "ttyUSB1", "ttyUSB0", "ttyACM0", "tty0", "tty",
                             "lp0", "ttyUSB", "ttySx", "console", "ttyprintk"})
        tree.AddDevice(name);
    tree.DescribeUart("ttyS0", "4\n");   // a 16550A
    tree.DescribeUart("ttyS1", "0\n");   // listed by the kernel, no UART behind it
    tree.DescribeUart("ttyS10", "4\n");
    // ttyS2 has no description: kept, since nothing says it is absent.

    const std::string dev = tree.DeviceFolder() + "/";
    const std::vector<std::string> expected = {dev + "ttyS0",   dev + "ttyS2",   dev + "ttyS10",
                                               dev + "ttyUSB0", dev + "ttyUSB1", dev + "ttyACM0"};
    EXPECT_EQ(ListSerialPorts(tree.DeviceFolder(), tree.TtyClassFolder()), expected);
}

TEST(SerialPortList, OffersTenNamesWhenTheMachineHasNoSerialPort)
{
    FakeDeviceTree tree;
    tree.AddDevice("ttyS0");
    // Type 0 rules out the sole ttyS device and lp0 is no serial port, so nothing real remains and
    // the fallback names appear, ttyS0 among them.
    tree.DescribeUart("ttyS0", "0");
    tree.AddDevice("lp0");

    const std::vector<std::string> ports = ListSerialPorts(tree.DeviceFolder(), tree.TtyClassFolder());
    ASSERT_EQ(ports.size(), static_cast<size_t>(kFallbackPortCount));
    EXPECT_EQ(ports.front(), tree.DeviceFolder() + "/ttyS0");
    EXPECT_EQ(ports.back(), tree.DeviceFolder() + "/ttyS9");
}

}  // namespace
}  // namespace platform
