/*
 * Checks that GrSerial can be used from several threads: calls on one thread end a Receive or Send
 * blocked on another, and traffic can flow both ways at once. Each test opens the port on the
 * slave end of a pseudo-terminal and plays the far end through PtyPair. The blocking call runs in
 * std::async while the test thread wakes it, then judges it by its result and by the time it took.
 */
#include "platform/GrSerial.h"

#include "platform/tests/PtyPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::MillisecondsSince;
using testing::PtyPair;

// Long enough that a wait ending early can only have been woken.
constexpr int kLongTimeoutMs = 20000;

class GrSerialThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here, like a failed assertion below, keeps the test body from running, so tests
        // can take an open port for granted.
        if (!pty.IsOpen())
            GTEST_SKIP() << "no pseudo-terminal available on this machine";
        ASSERT_EQ(port.Open(pty.SlaveName().c_str(), 115200, kLongTimeoutMs, kDtrOff, kRtsOff, kParityNone,
                            kStopBitsOne),
                  0);
    }

    // Declared before the port, so it is destroyed after it and the terminal outlives its user.
    PtyPair pty;
    GrSerial port;
};

// What a blocking call returned and how long it took, timed on its own thread so that delays in
// collecting the future don't count.
struct Outcome {
    int result;
    long long elapsedMs;
};

// Runs 'wake' on this thread, repeating it until the operation on the other thread ends: the first call
// may come before the operation has begun to wait.
Outcome WakeUntilDone(std::future<Outcome>& operation, const std::function<void()>& wake)
{
    // At most 200 waits of 50 ms, about 10 s. If no wake worked, get() still blocks until the
    // operation ends by itself, and the caller's time check then fails.
    for (int attempt = 0; attempt < 200; ++attempt) {
        wake();
        if (operation.wait_for(50ms) == std::future_status::ready)
            break;
    }
    return operation.get();
}

TEST_F(GrSerialThreads, SynchronizeReadFlushAndCloseEndAWaitingReceive)
{
    struct WakeCase {
        const char* name;
        std::function<void(GrSerial&)> wake;
        bool isStillOpen;
    };
    const WakeCase cases[] = {
        {"SynchronizeRead", [](GrSerial& p) { p.SynchronizeRead(); }, true},
        {"Flush", [](GrSerial& p) { p.Flush(); }, true},
        {"Close", [](GrSerial& p) { p.Close(); }, false},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!port.IsOpen()) {
            ASSERT_EQ(port.Open(pty.SlaveName().c_str(), 115200, kLongTimeoutMs, kDtrOff, kRtsOff, kParityNone,
                                kStopBitsOne),
                      0);
        }
        // Declared before the future, whose destructor waits for the thread, so the captured
        // reference stays valid even when an assertion leaves the loop early.
        std::atomic<bool> isReceiving{false};
        std::future<Outcome> receive = std::async(std::launch::async, [&] {
            std::uint8_t buffer[16];
            const auto start = std::chrono::steady_clock::now();
            isReceiving = true;
            const int result = port.Receive(buffer, sizeof buffer);
            return Outcome{result, MillisecondsSince(start)};
        });
        while (!isReceiving)
            std::this_thread::yield();
        std::this_thread::sleep_for(100ms);  // lets the receive reach its wait; the wake repeats if it had not
        const Outcome outcome = WakeUntilDone(receive, [&] { c.wake(port); });
        // A woken receive reports 0 bytes, not an error, even when Close ended it.
        EXPECT_EQ(outcome.result, 0);
        // The limit is 10000 ms, half the port's timeout; a receive woken at the first attempt
        // takes little more than the 100 ms sleep.
        EXPECT_LT(outcome.elapsedMs, kLongTimeoutMs / 2);
        EXPECT_EQ(port.IsOpen(), c.isStillOpen);
    }
}

TEST_F(GrSerialThreads, ReceiveAfterAWakeStillGetsLaterBytes)
{
    std::future<int> receive = std::async(std::launch::async, [&] {
        std::uint8_t buffer[16];
        // A woken receive returns 0; a reader loops, as the receive thread of the protocol does.
        for (;;) {
            const int got = port.Receive(buffer, sizeof buffer);
            // A negative result is handed back too, so an error fails the comparison with 0xA5
            // instead of looping on.
            if (got != 0)
                return got > 0 ? buffer[0] : got;
        }
    });
    // Twenty wakes 2 ms apart can fall both during a wait and between two calls; none may cost the
    // byte that follows.
    for (int i = 0; i < 20; ++i) {
        port.SynchronizeRead();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(pty.WriteAll({0xA5}));
    ASSERT_EQ(receive.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(receive.get(), 0xA5);
}

TEST_F(GrSerialThreads, FlushAndCloseEndASendThatCannotGoOn)
{
    struct WakeCase {
        const char* name;
        std::function<void(GrSerial&)> wake;
    };
    const WakeCase cases[] = {
        {"Flush", [](GrSerial& p) { p.Flush(); }},
        {"Close", [](GrSerial& p) { p.Close(); }},
    };
    // Far more than the line's queues hold while nobody reads the other end.
    const std::vector<std::uint8_t> bytes(4 * 1024 * 1024, 0x5A);
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!port.IsOpen()) {
            ASSERT_EQ(port.Open(pty.SlaveName().c_str(), 115200, 100, kDtrOff, kRtsOff, kParityNone, kStopBitsOne),
                      0);
        }
        std::future<Outcome> send = std::async(std::launch::async, [&] {
            const auto start = std::chrono::steady_clock::now();
            const int result = port.Send(bytes.data(), static_cast<int>(bytes.size()));
            return Outcome{result, MillisecondsSince(start)};
        });
        // Gives the send time to fill the queues and block before the first wake.
        std::this_thread::sleep_for(100ms);
        const Outcome outcome = WakeUntilDone(send, [&] { c.wake(port); });
        // Unlike a woken receive, a send cut short is an error, since not all its bytes went out.
        EXPECT_EQ(outcome.result, kSerialError);
        EXPECT_LT(outcome.elapsedMs, kWriteTimeoutMs);
    }
}

TEST_F(GrSerialThreads, SendsAndReceivesAtTheSameTime)
{
    constexpr std::size_t kByteCount = 64 * 1024;
    std::vector<std::uint8_t> toPort(kByteCount);
    std::vector<std::uint8_t> fromPort(kByteCount);
    for (std::size_t i = 0; i < kByteCount; ++i) {
        // Odd steps make each pattern run through all 256 byte values, control characters
        // included, before repeating. The two differ from the start (1, 8, 15 against 3, 16, 29),
        // so mixed-up directions would show.
        toPort[i] = static_cast<std::uint8_t>(i * 7 + 1);
        fromPort[i] = static_cast<std::uint8_t>(i * 13 + 3);
    }

    std::future<std::vector<std::uint8_t>> received = std::async(std::launch::async, [&] {
        std::vector<std::uint8_t> bytes;
        std::uint8_t buffer[1000];
        while (bytes.size() < kByteCount) {
            const int got = port.Receive(buffer, sizeof buffer);
            // A timeout or error ends the loop with a short vector, which fails the comparison
            // below rather than hanging.
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
        }
        return bytes;
    });
    // The far end has to be drained while the port sends, or the queues could fill and block Send.
    std::future<std::vector<std::uint8_t>> farEndReceived =
        std::async(std::launch::async, [&] { return pty.Read(kByteCount); });
    std::future<int> sent = std::async(std::launch::async, [&] {
        int result = 0;
        // 65536 is a multiple of 1024, so the 64 blocks end exactly at the end of the vector.
        for (std::size_t at = 0; at < kByteCount && result == 0; at += 1024)
            result = port.Send(fromPort.data() + at, 1024);
        return result;
    });
    ASSERT_TRUE(pty.WriteAll(toPort));

    EXPECT_EQ(sent.get(), 0);
    // Compared as a bool, so a mismatch doesn't print the vectors.
    EXPECT_EQ(farEndReceived.get() == fromPort, true);
    EXPECT_EQ(received.get() == toPort, true);
}

}  // namespace
}  // namespace platform
