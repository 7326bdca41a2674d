/*
 * Drives the communication interface through a TestComm, whose memory and failures the tests set,
 * and a HeadlessFrameUi that holds posted messages until they are pumped. The usual path is to
 * start a run with a callback, post messages or terminal bytes, pump, and look at what the
 * callback recorded. A stop message ends the run, and later messages then find no receiver. Other
 * tests cover breakpoint writing, where entry and memory exchange bytes, and the traffic log with
 * the window that observes it.
 */
#include <gtest/gtest.h>

#include "TargetTestSupport.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "grlib/GrErrors.h"

namespace {

// The frame is declared before the interface and so is destroyed after it, which matters because
// the interface posts its messages to the frame it was opened with.
class DCommTest : public ::testing::Test {
protected:
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    TestComm comm;
    RecordingCallback callback;

    void SetUp() override { comm.Open(ui); }
};

// Before setting, the entry holds the breakpoint instruction; SetBreakpoints replaces it with the
// original byte found in memory. The same entry must therefore be passed again to remove the
// breakpoint.
BreakPointTableEntry Entry(uint32_t address, uint8_t instruction)
{
    BreakPointTableEntry entry;
    entry.address = MappedAddress(0, address);
    entry.bytes[0] = instruction;
    return entry;
}

TEST_F(DCommTest, MessagesReachTheCallbackOnlyWhenPumped)
{
    ASSERT_EQ(comm.RunTarget(callback), 0);
    comm.PostMessageA(CM_RUN_TIME, 1234);
    comm.PostMessageA(CM_ECHO, 5);  // a plug-in's own kind: the base ignores it
    comm.PostMessageA(CM_STOPPED, 0);
    EXPECT_TRUE(callback.runTimes.empty());
    EXPECT_EQ(callback.stops, 0);

    // The count covers every message taken from the queue, including the CM_ECHO that has no
    // effect, hence 3.
    EXPECT_EQ(ui.PumpPosted(), 3);
    EXPECT_EQ(callback.runTimes, std::vector<unsigned>{1234});
    EXPECT_EQ(callback.stops, 1);
    EXPECT_FALSE(comm.IsRunning());

    // A stop that arrives when no run is in progress reaches nobody.
    comm.PostMessageA(CM_STOPPED, 0);
    ui.PumpPosted();
    EXPECT_EQ(callback.stops, 1);
}

// The message is still queued when its interface is destroyed. The pump takes it out and counts
// it, but it must touch neither the destroyed object nor the callback of its run.
TEST_F(DCommTest, MessagePostedBeforeTheInterfaceWentDoesNothing)
{
    auto doomed = std::make_unique<TestComm>();
    doomed->Open(ui);
    doomed->RunTarget(callback);
    doomed->PostMessageA(CM_RUN_TIME, 7);
    doomed.reset();
    EXPECT_EQ(ui.PumpPosted(), 1);
    EXPECT_TRUE(callback.runTimes.empty());
}

TEST_F(DCommTest, RequestsAreRefusedWhileClosedOrRunning)
{
    TestComm closed;
    closed.SetOpen(false);
    EXPECT_EQ(closed.Validate(false), GrError::CannotInitComms);
    EXPECT_FALSE(closed.CommOK());

    EXPECT_TRUE(comm.CommOK());
    comm.RunTarget(callback);
    EXPECT_EQ(comm.SetCursor(), 1);
    EXPECT_FALSE(comm.CommOK());
    EXPECT_FALSE(comm.RunCommOK());
    // Talking while running lifts the refusal of CommOK only; Validate(true) still answers
    // TargetRunning.
    comm.SetTalkWhileRunning(true);
    EXPECT_TRUE(comm.CommOK());
    EXPECT_EQ(comm.Validate(true), GrError::TargetRunning);
    comm.SetNotRunning();
    EXPECT_TRUE(comm.RunCommOK());
    EXPECT_EQ(comm.CurrentCallback(), nullptr);
}

TEST_F(DCommTest, OptionalOperationsAnswerNotSupported)
{
    MappedAddress at;
    uint8_t reply[256];
    int replyLength = 0;
    EXPECT_EQ(comm.SetDTR(true), GrError::NotSupported);
    EXPECT_EQ(comm.SetRTS(true), GrError::NotSupported);
    EXPECT_EQ(comm.SetBreak(true), GrError::NotSupported);
    EXPECT_EQ(comm.StepOneInstruction(callback), GrError::NotSupported);
    EXPECT_EQ(comm.StopTarget(), GrError::NotSupported);
    EXPECT_EQ(comm.SendCustom(1, reply, 0, reply, replyLength), GrError::NotSupported);
    BreakPointTableEntry entry = Entry(0x10, 0xA5);
    // Set beforehand so that the check below shows the call clearing it: the answer is 0 and the
    // entry is no longer marked as a hardware breakpoint.
    entry.hardware = true;
    EXPECT_EQ(comm.TestForHardwareBreakpoint(entry, 0), 0);
    EXPECT_FALSE(entry.hardware);
}

// Only the byte that finds the ring empty posts a message; the second joins the ring while that
// message waits. One pump then delivers both, and the bar in the recorded text marks the end of a
// batch.
TEST_F(DCommTest, TwoBytesIntoAnEmptyRingMakeOneMessageAndOneBatch)
{
    comm.RunTarget(callback);
    comm.SaveTTY_Byte('h');
    comm.SaveTTY_Byte('i');
    EXPECT_EQ(ui.PumpPosted(), 1);
    EXPECT_EQ(callback.ttyBytes, "hi|");
}

// If the first byte stayed in the ring, the later run would receive "xy|" instead of "y|".
TEST_F(DCommTest, BytesWithoutARunAreDropped)
{
    comm.SaveTTY_Byte('x');
    ui.PumpPosted();
    comm.RunTarget(callback);
    comm.SaveTTY_Byte('y');
    ui.PumpPosted();
    EXPECT_EQ(callback.ttyBytes, "y|");
}

// The ring holds one byte less than kTtySize. With kTtySize + 100 bytes sent and no pump between
// them, the last 101 are lost.
TEST_F(DCommTest, FullRingDropsTheNewestBytesAndKeepsWhatItHolds)
{
    comm.RunTarget(callback);
    const int total = DComm::kTtySize + 100;
    for (int i = 0; i < total; ++i)
        comm.SaveTTY_Byte(static_cast<char>('a' + i % 26));
    ui.PumpPosted();
    const std::string& got = callback.ttyBytes;
    // The kept bytes, plus one for the bar that ends the single batch.
    ASSERT_EQ(got.size(), static_cast<size_t>(DComm::kTtySize - 1 + 1));
    for (int i = 0; i < DComm::kTtySize - 1; ++i)
        ASSERT_EQ(got[static_cast<size_t>(i)], static_cast<char>('a' + i % 26)) << "byte " << i;
    EXPECT_EQ(got.back(), '|');

    // The ring works on after an overflow.
    callback.ttyBytes.clear();
    comm.SaveTTY_Byte('z');
    ui.PumpPosted();
    EXPECT_EQ(callback.ttyBytes, "z|");
}

// With OwnBreakBytes on, the interface's own writer is tried first. NotSupported switches that
// setting off, and the same call carries on with the base writer, so the breakpoint is still set
// and 1 is returned. The counter staying at 1 through the removal shows that the own writer is not
// asked a second time.
TEST_F(DCommTest, OwnBreakpointWriterAnsweringNotSupportedFallsBackForGood)
{
    comm.OwnBreakBytes(true);
    comm.memory[0x20] = 0x11;
    BreakPointTableEntry entry = Entry(0x20, 0xA5);
    EXPECT_EQ(comm.SetBreakpoints(&entry, 1, true), 1);
    EXPECT_EQ(comm.ownBreakWrites, 1);
    EXPECT_FALSE(comm.OwnsBreakBytes());
    EXPECT_EQ(comm.memory[0x20], 0xA5);
    EXPECT_EQ(entry.bytes[0], 0x11);

    EXPECT_EQ(comm.SetBreakpoints(&entry, 1, false), 1);
    EXPECT_EQ(comm.ownBreakWrites, 1);
    EXPECT_EQ(comm.memory[0x20], 0x11);
}

// The result is the number of entries completed, not an error code. When 0x31 fails the result is
// 1: the first entry has received its original 0x01, while the second keeps 0xA5. A caller can
// tell from the count which entries now hold original bytes.
TEST_F(DCommTest, BaseBreakpointWriterStopsAtTheFailingEntry)
{
    struct Case {
        const char* name;
        // Addresses at which the target misbehaves; -1 matches none. An ignored write shows up
        // only when the memory is read back.
        int failReadAt;
        int ignoreWriteAt;
        int done;
    };
    const Case cases[] = {
        {"all three written", -1, -1, 3},
        {"read-back mismatch at the second", -1, 0x31, 1},
        {"original bytes of the second unreadable", 0x31, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestComm target;
        target.memory[0x30] = 0x01;
        target.memory[0x31] = 0x02;
        target.memory[0x32] = 0x03;
        target.failReadAt = c.failReadAt;
        target.ignoreWriteAt = c.ignoreWriteAt;
        BreakPointTableEntry entries[] = {Entry(0x30, 0xA5), Entry(0x31, 0xA5), Entry(0x32, 0xA5)};
        EXPECT_EQ(target.SetBreakpoints(entries, 3, true), c.done);
        EXPECT_EQ(entries[0].bytes[0], 0x01);
        if (c.done < 3)
            EXPECT_EQ(entries[1].bytes[0], 0xA5);  // still its breakpoint instruction
        else
            EXPECT_EQ(entries[1].bytes[0], 0x02);
    }
}

// A new log counts as receiving, so a label and line break appear only when the direction differs
// from the last one. The second ShowDirection(true) therefore adds nothing.
TEST_F(DCommTest, TrafficDisplayLabelsDirectionsOnlyWhenTheyChange)
{
    comm.ShowDirection(false);
    comm.ShowHex(0x10);
    EXPECT_EQ(comm.TrafficLog(), nullptr);  // nothing kept while the display is off

    comm.SetShow(true);
    comm.ShowDirection(false);  // the first receive after creation carries no label
    comm.ShowHex(0x99);
    comm.ShowDirection(true);
    comm.ShowHex(0x01);
    comm.ShowHex(0x02);
    comm.ShowHex(0x03);
    comm.ShowDirection(true);
    comm.ShowDirection(false);
    comm.ShowHex(0x06);
    ASSERT_NE(comm.TrafficLog(), nullptr);
    EXPECT_EQ(comm.TrafficLog()->Text(), " 99\r\nTx:  01 02 03\r\nRx:  06");

    comm.RunTarget(callback);
    comm.PostMessageA(CM_STOPPED, 0);
    ui.PumpPosted();
    EXPECT_EQ(comm.TrafficLog()->Text(), " 99\r\nTx:  01 02 03\r\nRx:  06\r\nTarget Stop ");

    // Closing also switches the display off and takes the log away from the interface, so a
    // pointer obtained from TrafficLog() must not be kept across this.
    comm.TrafficLog()->CloseByUser();
    EXPECT_FALSE(comm.GetShow());
    EXPECT_EQ(comm.TrafficLog(), nullptr);
}

// A byte takes three characters, a blank and two digits. After the four characters of the label,
// 24 bytes fill 72 more; the 25th, 0x18, goes to a new line indented by three blanks.
TEST(DShowCommDialogModel, HexBytesWrapAfterTwentyFourOnALine)
{
    DShowCommDialogModel log;
    log.ShowText("\r\nTx: ");
    for (int i = 0; i < 25; ++i)
        log.ShowHex(static_cast<unsigned char>(i));
    const std::string& text = log.Text();
    const size_t wrap = text.find("\r\n   ", 2);
    ASSERT_NE(wrap, std::string::npos);
    EXPECT_EQ(text.substr(wrap), "\r\n    18");
    EXPECT_EQ(text.substr(2, wrap - 2).size(), 4u + 24u * 3u);
}

// 66 blocks of 1000 and the last 6 characters make 66006. The expected size allows for one trim:
// kLostCount characters go, and the 11 of the kLostText marker take their place at the front. A
// change to the limits may call for another number of blocks.
TEST(DShowCommDialogModel, LongTextLosesItsOldestHalfAndKeepsTheNewest)
{
    DShowCommDialogModel log;
    const std::string block(1000, 'a');
    for (int i = 0; i < 66; ++i)
        log.ShowText(block);
    log.ShowText("newest");
    const std::string& text = log.Text();
    EXPECT_EQ(text.rfind(DShowCommDialogModel::kLostText, 0), 0u);
    EXPECT_LE(text.size(), DShowCommDialogModel::kTrimAbove + 1000);
    EXPECT_EQ(text.substr(text.size() - 6), "newest");
    EXPECT_EQ(text.size(), 66000u + 6u - DShowCommDialogModel::kLostCount + 11u);

    log.CloseByUser();
    EXPECT_FALSE(log.ShowText("more"));
}

// A frame whose window for the traffic display counts what the log tells it.
class TrafficWindowFrame : public HeadlessFrameUi, public DShowCommDialogModel::Observer {
public:
    TrafficWindowFrame() : HeadlessFrameUi([](const std::string&) {}, [](const std::string&) {}) {}
    void ShowTrafficWindow(DShowCommDialogModel& log) override
    {
        ++opened;
        // Registering here, before the first text is written, is what lets the opening label
        // already count as a change.
        log.SetObserver(this);
    }
    void TrafficChanged() override { ++changes; }
    void TrafficGone() override { ++gone; }

    int opened = 0;
    int changes = 0;
    int gone = 0;
};

// The first two changes are the label and the byte, the third is Clear. SetShow(false) tells the
// window that the log is gone; CloseByUser detaches it without that call, so gone stays at 1.
TEST(DCommTrafficWindow, OpensOnTheFirstTrafficFollowsEveryChangeAndLearnsWhenTheLogGoes)
{
    // Declared before the interface so that it is destroyed later, as the log holds the frame as
    // its observer.
    TrafficWindowFrame frame;
    TestComm comm;
    comm.Open(frame);
    comm.SetShow(true);
    EXPECT_EQ(frame.opened, 0);  // no traffic yet: no window
    comm.ShowDirection(true);
    comm.ShowHex(0x41);
    EXPECT_EQ(frame.opened, 1);
    EXPECT_EQ(frame.changes, 2);
    comm.TrafficLog()->Clear();
    EXPECT_EQ(frame.changes, 3);
    EXPECT_EQ(frame.gone, 0);
    comm.SetShow(false);
    EXPECT_EQ(frame.gone, 1);

    // Closed by the user: the window is detached at once, and new traffic opens no other.
    comm.SetShow(true);
    comm.ShowHex(0x42);
    EXPECT_EQ(frame.opened, 2);
    comm.TrafficLog()->CloseByUser();
    comm.ShowHex(0x43);
    EXPECT_EQ(frame.opened, 2);
    EXPECT_EQ(frame.gone, 1);
    EXPECT_FALSE(comm.GetShow());
}

}  // namespace
