#include <gtest/gtest.h>

#include <thread>

#include "../TargetTestSupport.h"
#include "debugger/core/HeadlessFrameUi.h"

namespace {

// The target's console output crosses from an interface thread to the user-interface thread through
// the TTY ring and posted messages only.
TEST(DCommThreads, TtyBytesFromAnotherThreadArriveCompleteAndInOrder)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    TestComm comm;
    comm.Open(ui);
    RecordingCallback callback;
    ASSERT_EQ(comm.RunTarget(callback), 0);

    constexpr int kTotal = 10000;
    constexpr int kBurst = 97;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int sent = 0; sent < kTotal;) {
            for (int i = 0; i < kBurst && sent < kTotal; ++i, ++sent)
                comm.SaveTTY_Byte(static_cast<char>('A' + sent % 26));
            std::this_thread::yield();
        }
        done.store(true);
    });

    std::string received;
    auto collect = [&] {
        ui.PumpPosted();
        for (char c : callback.ttyBytes) {
            if (c != '|')
                received += c;
        }
        callback.ttyBytes.clear();
    };
    while (!done.load())
        collect();
    producer.join();
    collect();
    collect();  // a message posted by the last byte may wait for the next pump

    ASSERT_EQ(received.size(), static_cast<size_t>(kTotal));
    for (int i = 0; i < kTotal; ++i)
        ASSERT_EQ(received[static_cast<size_t>(i)], static_cast<char>('A' + i % 26)) << "byte " << i;
}

}  // namespace
