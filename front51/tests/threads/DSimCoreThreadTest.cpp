// The simulator's worker thread against user-interface calls: reads, writes and stop while it runs, and
// console output through a ring that a slow consumer empties.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Sim51TestSupport.h"
#include "front51/DSim51Simulator.h"

namespace {

using sim51test::RecordingClient;
using namespace std::chrono_literals;

// Runs the simulator's worker thread against calls from the test's thread and checks that memory,
// stops and UART output stay consistent. Each test opens a simulator with a RecordingClient, loads
// a program at address 0, marks the client as running and calls Run. It then polls with WaitUntil,
// since the worker reports its stops as messages that the client counts. Output goes through the
// client's ring: whoever drains it must call NotifyTTYRoom so that bytes held back by the core can
// follow.
constexpr unsigned kStopped = 0;
constexpr unsigned kRunTime = 1;

// Polls until `condition` holds; false after `limit` (a safety net, not a measure of speed).
template <class Condition> bool WaitUntil(Condition condition, std::chrono::seconds limit = 20s)
{
    // Taken once before the loop. The condition is tested before the time, so one that already
    // holds succeeds at once.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(200us);
    }
    return true;
}

void Load(DSim51Simulator& simulator, const std::vector<std::uint8_t>& program)
{
    // A fatal failure here leaves only Load, not the test that called it.
    ASSERT_EQ(simulator.Core().WriteMemory(DSim51Cpu::kPageCode, 0, program.data(), static_cast<int>(program.size())),
              0);
}

// INC 30h; MOV A,40h; MOV 41h,A; SJMP back: counts, and copies what the user-interface thread writes.
const std::vector<std::uint8_t> kCopyLoop = {0x05, 0x30, 0xE5, 0x40, 0xF5, 0x41, 0x80, 0xF8};

TEST(DSimCoreThreads, ReadsWritesAndStopWhileTheWorkerRuns)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    Load(simulator, kCopyLoop);
    // Stops are posted only while the client counts as running, so this comes before Run.
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Run(), 0);

    for (unsigned value = 1; value <= 50; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        ASSERT_EQ(simulator.Core().WriteMemory(DSim51Cpu::kPageData, 0x40, &byte, 1), 0);
        // The value must travel through the running program: written to 40h here, copied by the
        // CPU, read back at 41h.
        ASSERT_TRUE(WaitUntil([&] {
            unsigned char copy = 0;
            simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x41, &copy, 1);
            return copy == value;
        })) << "the running program did not see the write of " << value;
        unsigned char block[19] = {};
        ASSERT_EQ(simulator.Core().ReadRegisters(block, 19), 0);
        const unsigned pc = block[16] | (block[17] << 8);
        EXPECT_LT(pc, kCopyLoop.size());
        // The loop's four instructions are two bytes each and start at 0, 2, 4 and 6, so an odd PC
        // would mean a read in the middle of an instruction.
        EXPECT_EQ(pc % 2, 0u);   // always between two instructions
    }
    unsigned char counterBefore = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x30, &counterBefore, 1);

    ASSERT_EQ(simulator.Core().Stop(), 0);
    ASSERT_TRUE(WaitUntil([&] { return client.CountMessages(kStopped) == 1; }));
    EXPECT_FALSE(simulator.Core().IsExecuting());
    unsigned char counter = 0, counterLater = 0;
    simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x30, &counter, 1);
    // Gives a worker that is still executing time to move the counter and a second stop message
    // time to arrive.
    std::this_thread::sleep_for(30ms);
    simulator.Core().ReadMemory(DSim51Cpu::kPageData, 0x30, &counterLater, 1);
    EXPECT_EQ(counter, counterLater) << "the CPU went on after the stop";
    EXPECT_EQ(client.CountMessages(kStopped), 1) << "the stop is reported once";
    client.SetRunning(false);
    EXPECT_EQ(simulator.Close(), 0);
}

TEST(DSimCoreThreads, BreakpointEndsTheRunWithOneStopMessage)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    // MOV R7,#0; loop: DJNZ R7,loop; breakpoint
    Load(simulator, {0x7F, 0x00, 0xDF, 0xFE, DSim51Cpu::kBreakpointOpcode});
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Run(), 0);
    ASSERT_TRUE(WaitUntil([&] { return client.CountMessages(kStopped) == 1; }));
    unsigned char block[19] = {};
    ASSERT_EQ(simulator.Core().ReadRegisters(block, 19), 0);
    // R7 starts at 0, so DJNZ runs 256 times before it falls through from address 2 to 4.
    EXPECT_EQ(block[16], 4);   // PC on the breakpoint byte
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(client.CountMessages(kRunTime), 0) << "a run shorter than a second reports no run time";
    client.SetRunning(false);
}

TEST(DSimCoreThreads, LongRunReportsItsRunningTime)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    Load(simulator, {0x80, 0xFE});   // SJMP $
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Run(), 0);
    // The program never ends by itself, so the run lasts until the periodic message has come.
    EXPECT_TRUE(WaitUntil([&] { return client.CountMessages(kRunTime) >= 1; }));
    EXPECT_EQ(client.CountMessages(kStopped), 0);
    simulator.Core().Stop();
    EXPECT_TRUE(WaitUntil([&] { return client.CountMessages(kStopped) == 1; }));
    client.SetRunning(false);
}

TEST(DSimCoreThreads, StepPostsStoppedWhileRunning)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    Load(simulator, {0x00, 0x00});
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Step(), 0);
    EXPECT_EQ(client.CountMessages(kStopped), 1);
    client.SetRunning(false);
    ASSERT_EQ(simulator.Core().Step(), 0);
    // The count stays at 1: a step made while the client is not running posts no stop, yet it does
    // execute, as PC 2 shows.
    EXPECT_EQ(client.CountMessages(kStopped), 1);
    unsigned char block[19] = {};
    simulator.Core().ReadRegisters(block, 19);
    EXPECT_EQ(block[16], 2);
}

TEST(DSimCoreThreads, CloseWhileRunningEndsTheWorker)
{
    RecordingClient client;
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    Load(simulator, {0x80, 0xFE});   // SJMP $
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Run(), 0);
    // No Stop comes first, so Close has to end the worker while it is executing.
    EXPECT_EQ(simulator.Close(), 0);
    unsigned char byte = 0;
    EXPECT_EQ(simulator.Core().ReadMemory(DSim51Cpu::kPageCode, 0, &byte, 1), -11);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);   // memory starts zero-filled again
    ASSERT_EQ(simulator.Core().ReadMemory(DSim51Cpu::kPageCode, 0, &byte, 1), 0);
    EXPECT_EQ(byte, 0);
}

// 200 rounds of 256 bytes written to SBUF back to back, without waiting for TI, then a breakpoint.
const std::vector<std::uint8_t> kFlood = {
    0x7E, 0xC8,         // MOV R6,#200
    0x74, 0x00,         // MOV A,#0
    0x7F, 0x00,         // outer: MOV R7,#0
    0xF5, 0x99,         // inner: MOV SBUF,A
    0x04,               // INC A
    0xDF, 0xFB,         // DJNZ R7,inner
    0xDE, 0xF7,         // DJNZ R6,outer
    DSim51Cpu::kBreakpointOpcode,
};

TEST(DSimCoreThreads, UartBytesArriveCompleteAndInOrderThroughASlowConsumer)
{
    // The flood is 200 x 256 = 51200 bytes, which is 200 times the size of this ring.
    RecordingClient client(256);   // a small ring, so that the program fills it many times
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    Load(simulator, kFlood);
    client.SetRunning(true);
    std::string received;
    std::atomic<bool> consuming{true};
    // Until the join below, `received` belongs to this thread alone; the main thread only polls
    // the message count.
    std::thread consumer([&] {
        while (consuming.load()) {
            received += client.DrainTTY();
            // Must follow each drain: it tells the core that there is room for the output it holds
            // back.
            simulator.Core().NotifyTTYRoom();
            std::this_thread::sleep_for(100us);
        }
    });
    ASSERT_EQ(simulator.Core().Run(), 0);
    const bool stopped = WaitUntil([&] { return client.CountMessages(kStopped) == 1; }, 60s);
    // The consumer is stopped and joined before any assertion can leave the test, because
    // destroying a joinable std::thread ends the process.
    consuming.store(false);
    consumer.join();
    ASSERT_TRUE(stopped);
    // Fetches what arrived after the consumer's last pass. Reading `received` here needs no lock,
    // as the thread has been joined.
    received += client.DrainTTY();
    ASSERT_EQ(received.size(), 200u * 256u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        // A is never reset between rounds and wraps after 255, so byte i is the low byte of i:
        // byte 256 is 0 again. A lost or swapped byte shows at its first position.
        if (static_cast<unsigned char>(received[i]) != (i & 0xFF)) {
            FAIL() << "byte " << i << " is " << unsigned(static_cast<unsigned char>(received[i]));
        }
    }
    EXPECT_EQ(simulator.Core().HeldOutputCount(), 0u);
    client.SetRunning(false);
}

TEST(DSimCoreThreads, LastByteShowsWithoutAnotherOneFollowing)
{
    // Smaller than the text, so the last three of the seven bytes do not fit until the ring is
    // drained.
    RecordingClient client(4);
    DSim51Simulator simulator(client);
    ASSERT_EQ(simulator.Open(DSim51Settings{}), 0);
    // Seven bytes "prompt>" into a ring of four, then the program spins without writing more.
    Load(simulator, {0x75, 0x99, 'p', 0x75, 0x99, 'r', 0x75, 0x99, 'o', 0x75, 0x99, 'm', 0x75, 0x99, 'p',
                     0x75, 0x99, 't', 0x75, 0x99, '>', 0x80, 0xFE});
    client.SetRunning(true);
    ASSERT_EQ(simulator.Core().Run(), 0);
    std::string received;
    // The condition also does the consuming. The program writes nothing after '>', so the rest
    // must come out on the strength of NotifyTTYRoom alone.
    ASSERT_TRUE(WaitUntil([&] {
        received += client.DrainTTY();
        simulator.Core().NotifyTTYRoom();
        return received.size() >= 7;
    }));
    EXPECT_EQ(received, "prompt>");
    simulator.Core().Stop();
    client.SetRunning(false);
}

}  // namespace
