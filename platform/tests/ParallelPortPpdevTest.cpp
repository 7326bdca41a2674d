// The ppdev port: which device serves a base, and the texts when a device is missing or is no parallel port.
#include <gtest/gtest.h>

#include "platform/ParallelPortPpdev.h"

namespace platform {
namespace {

struct DeviceCase {
    const char* name;
    uint16_t base;
    const char* device;
};
// The device number does not follow the order of the addresses: 0x278 lies below 0x378 yet gives
// parport1.
const DeviceCase kDeviceCases[] = {
    {"first port", 0x378, "/dev/parport0"},
    {"second port", 0x278, "/dev/parport1"},
    {"monochrome-card port", 0x3BC, "/dev/parport2"},
    {"not a parallel-port base", 0x3F8, ""},
};

TEST(PpdevParallelPort, PicksTheDeviceByBase)
{
    for (const DeviceCase& c : kDeviceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PpdevParallelPort::DeviceForBase(c.base), c.device);
    }
}

struct OpenFailureCase {
    const char* name;
    const char* deviceOverride;
    uint16_t base;
    const char* expectedText;
};
// The rows fail at different stages: the path does not exist, /dev/null opens but rejects the
// port's ioctl, and 0x3F8 has no device to try. The system reasons are the C library's wording for
// ENOENT and ENOTTY, so another library or locale would change these texts.
const OpenFailureCase kOpenFailureCases[] = {
    {"no such device", "/nonexistent/parport9", 0x378, "/nonexistent/parport9: No such file or directory"},
    {"not a parallel port", "/dev/null", 0x378,
     "/dev/null: not a parallel port that can be claimed exclusively (Inappropriate ioctl for device)"},
    {"no device for the base", "", 0x3F8, "no parallel-port device for the base 3F8h"},
};

TEST(PpdevParallelPort, OpenFailsWithAText)
{
    for (const OpenFailureCase& c : kOpenFailureCases) {
        SCOPED_TRACE(c.name);
        // A new port for each row, so a failure kept from one cannot satisfy the checks of the
        // next.
        PpdevParallelPort port(c.deviceOverride);
        EXPECT_LT(port.Open(c.base), 0);
        EXPECT_FALSE(port.IsOpen());
        EXPECT_TRUE(port.HasFailed());
        EXPECT_EQ(port.ErrorText(), c.expectedText);
    }
}

TEST(PpdevParallelPort, AccessWithoutOpenIsAFailureNotASilentNoOp)
{
    PpdevParallelPort port("/nonexistent/parport9");
    // The failure shows in the port's state afterwards; its text names no path, since Open was
    // never called.
    port.WriteData(0xC8);
    EXPECT_TRUE(port.HasFailed());
    EXPECT_EQ(port.ErrorText(), "the parallel port is not open");
}

}  // namespace
}  // namespace platform
