// A port that cannot be opened: every transfer fails with a text naming the port and the reason.
#include <cstdlib>

#include "FerruleTestSupport.h"
#include "board/ferrule.h"

namespace board::testing {
namespace {

class WithPortDevice : public ::testing::Test {
protected:
    void Use(const char* device)
    {
        setenv("FERRULE_PORT_DEVICE", device, 1);
        RestartLibrary(nullptr);
    }
    void TearDown() override
    {
        unsetenv("FERRULE_PORT_DEVICE");
        RestartLibrary(nullptr);
    }
    ScratchFolder m_scratch;
};

TEST_F(WithPortDevice, AMissingDeviceFailsEveryTransferWithItsText)
{
    Use("/nonexistent/parport9");
    const std::string image = m_scratch.Path("image.bin");
    WriteBytes(image, {1, 2, 3});
    ASSERT_EQ(read_file(image.c_str()), 3);

    EXPECT_EQ(write_ram(), 0);
    EXPECT_STREQ(get_LastError(),
                 "error: can't open the parallel port at 378h to write the board's RAM: "
                 "/nonexistent/parport9: No such file or directory");
    set_Port(0);
    EXPECT_EQ(read_ram(3), 0);
    EXPECT_STREQ(get_LastError(),
                 "error: can't open the parallel port at 278h to read the board's RAM: "
                 "/nonexistent/parport9: No such file or directory");
    EXPECT_EQ(get_bufsize(), 3) << "a failed read leaves the image as it was";
    reset();
    EXPECT_STREQ(get_LastError(),
                 "error: can't open the parallel port at 278h to reset the board: "
                 "/nonexistent/parport9: No such file or directory");
}

TEST_F(WithPortDevice, ADeviceThatIsNoParallelPortIsRefused)
{
    Use("/dev/null");
    reset();
    EXPECT_STREQ(get_LastError(),
                 "error: can't open the parallel port at 378h to reset the board: "
                 "/dev/null: not a parallel port that can be claimed exclusively (Inappropriate ioctl for device)");
}

TEST_F(WithPortDevice, SimSelectsTheSimulatedBoard)
{
    Use("sim");
    const std::string image = m_scratch.Path("image.bin");
    const Bytes bytes = RandomBytes(300, 8);
    WriteBytes(image, bytes);
    ASSERT_EQ(read_file(image.c_str()), 300);
    ASSERT_EQ(write_ram(), 300) << get_LastError();
    ASSERT_EQ(read_ram(300), 300) << get_LastError();
    const std::string back = m_scratch.Path("back.bin");
    ASSERT_EQ(write_file(back.c_str()), 300);
    EXPECT_EQ(ReadBytes(back), bytes);
    EXPECT_STREQ(get_LastError(), "");
}

}  // namespace
}  // namespace board::testing
