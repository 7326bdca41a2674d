// The lock-key reader: without a display it is unavailable and reads nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/LockKeys.h"

namespace {

TEST(LockKeyReader, WithoutADisplayItIsUnavailableAndReadsNothing)
{
    const char* saved = std::getenv("DISPLAY");
    const std::string savedDisplay = saved ? saved : "";
    unsetenv("DISPLAY");
    {
        platform::LockKeyReader reader;
        EXPECT_FALSE(reader.IsAvailable());
        platform::LockKeyState state{true, false, true};
        EXPECT_FALSE(reader.Read(state));
        EXPECT_EQ(state, (platform::LockKeyState{true, false, true}));
    }
    {
        // A display that does not exist is no display either.
        setenv("DISPLAY", ":4711", 1);
        platform::LockKeyReader reader;
        EXPECT_FALSE(reader.IsAvailable());
    }
    if (saved)
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace
