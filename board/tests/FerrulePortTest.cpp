// A port that cannot be opened: every transfer fails with a text naming the port and the reason.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "FerruleTestSupport.h"
#include "board/ferrule.h"

namespace board::testing {
namespace {

// Runs the library without a board handed in by the test, so that FERRULE_PORT_DEVICE decides what
// it talks to.
class WithPortDevice : public ::testing::Test {
protected:
    void Use(const char* device)
    {
        // Set before the restart, so the fresh library cannot meet the value of an earlier test.
        setenv("FERRULE_PORT_DEVICE", device, 1);
        RestartLibrary(nullptr);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process: without this, later tests would inherit
        // the device.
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
    // Loading a file needs no port, so it works even with the device missing. The upload below
    // needs the image, as an empty buffer is refused with a different text.
    ASSERT_EQ(read_file(image.c_str()), 3);

    EXPECT_EQ(write_ram(), 0);
    EXPECT_STREQ(get_LastError(),
                 "error: can't open the parallel port at 378h to write the board's RAM: "
                 "/nonexistent/parport9: No such file or directory");
    // Moves the base from 378h to 278h, so the next texts show that the address is taken from the
    // current choice.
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
    // /dev/null exists and can be opened, so the refusal comes from the step after that: claiming
    // the port, which the device answers with "Inappropriate ioctl".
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
    // Refills the buffer from the board before it is saved, so the file compared below holds what
    // read_ram delivered.
    ASSERT_EQ(read_ram(300), 300) << get_LastError();
    const std::string back = m_scratch.Path("back.bin");
    ASSERT_EQ(write_file(back.c_str()), 300);
    EXPECT_EQ(ReadBytes(back), bytes);
    EXPECT_STREQ(get_LastError(), "");
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

// A board whose port stops answering after a number of data writes, like a cable pulled mid-transfer.
class FailingBoard : public board::SimulatedBoard {
public:
    explicit FailingBoard(uint64_t writesBeforeFailure) : m_writesLeft(writesBeforeFailure) {}
    // Passes writes on until the allowance is used up. From then on nothing reaches the simulated
    // board, and Fail is called only while no failure is recorded, so repeated writes do not
    // report it again.
    void WriteData(uint8_t value) override
    {
        if (m_writesLeft == 0) {
            if (!HasFailed())
                Fail("/dev/parport0: data write failed (No such device)");
            return;
        }
        --m_writesLeft;
        SimulatedBoard::WriteData(value);
    }
    // Counts the openings but does not renew m_writesLeft, so a reopened port fails again at its
    // first write.
    int Open(uint16_t base) override
    {
        ++opens;
        return SimulatedBoard::Open(base);
    }
    int opens = 0;

private:
    uint64_t m_writesLeft;
};

TEST(FerruleOnAFailingPort, ATransferThatLosesThePortReportsIt)
{
    ScratchFolder scratch;
    // 100 writes end inside the first of the 20 bytes: 1 for the hold, 3 address latches of 26
    // each make 79, and shifting out the byte would need 24 more, up to 103.
    FailingBoard board(100);
    RestartLibrary(&board);
    const std::string image = scratch.Path("image.bin");
    WriteBytes(image, RandomBytes(20, 9));
    ASSERT_EQ(read_file(image.c_str()), 20);
    EXPECT_EQ(write_ram(), 0);
    EXPECT_STREQ(get_LastError(),
                 "error: the parallel port at 378h failed to write the board's RAM: "
                 "/dev/parport0: data write failed (No such device)");
    EXPECT_EQ(read_ram(20), 0);
    // One opening for the upload and one for the read.
    EXPECT_EQ(board.opens, 2) << "the port is opened again after a failure";
    // The board is a local object, so the library is detached from it before it goes out of scope.
    RestartLibrary(nullptr);
}

// A pipe has no length to ask for: the bytes are read until its end, and more than 32 KB is refused.
struct PipeCase {
    const char* name;
    std::size_t byteCount;
    unsigned expectedResult;
    const char* expectedText;   // null: no error
};
// The last row is one byte over the limit. Its text can only say "more than 32768", since the full
// length is not known.
const PipeCase kPipeCases[] = {
    {"100 bytes", 100, 100, nullptr},
    {"32768 bytes", 32768, 32768, nullptr},
    {"32769 bytes", 32769, 0, "file (more than 32768 Bytes) > 32KB"},
};

TEST(FerruleFiles, AStreamOfUnknownLengthIsReadToItsEnd)
{
    for (const PipeCase& c : kPipeCases) {
        SCOPED_TRACE(c.name);
        RestartLibrary(nullptr);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // The pipe's 64 KB buffer takes every row without a reader.
        const Bytes bytes = RandomBytes(c.byteCount, 10);
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // The reader sees the end of the data only once the write end is closed; left open,
        // read_file would wait for more.
        close(ends[1]);
        // read_file takes a name, and /proc/self/fd gives the unnamed pipe one.
        const std::string name = "/proc/self/fd/" + std::to_string(ends[0]);
        EXPECT_EQ(read_file(name.c_str()), c.expectedResult);
        EXPECT_STREQ(get_LastError(), c.expectedText != nullptr ? c.expectedText : "");
        // A refused stream leaves no image to compare.
        if (c.expectedResult != 0) {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), LibraryInstance().Buffer().begin()));
        }
        close(ends[0]);
    }
    RestartLibrary(nullptr);
}

}  // namespace
}  // namespace board::testing
