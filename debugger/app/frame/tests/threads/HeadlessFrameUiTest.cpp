/*
 * Exercises HeadlessFrameUi with callbacks that collect or discard what reaches a sink. Two paths
 * are covered: messages posted by some thread, which run when the test pumps, and text in watched
 * GrTextLines stores, which reaches the pane sink at CommandFinished or FlushPanes, or ahead of an
 * error or question. CommandFinished leaves an unfinished line open, while FlushPanes also ends it
 * with a newline. One test runs real commands through CMainFrame over an in-memory profile.
 */
#include "debugger/core/HeadlessFrameUi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"

namespace {

TEST(HeadlessFrameUi, PostsFromOtherThreadsRunOnlyWhenPumped)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                ui.PostMessage([&] { ++ran; });
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    // The posters are joined first, so all 4 x 250 messages are queued before the pump and the
    // count is exact. Zero here shows that posting alone runs nothing.
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(ui.PumpPosted(), 1000);
    EXPECT_EQ(ran.load(), 1000);
}

TEST(HeadlessFrameUi, MessagePostedWhilePumpingWaitsForTheNextPump)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    int order = 0;
    // The inner message is queued while the first pump is running. That pump returns 1 and leaves
    // order at 1, so a message that posts another cannot keep a pump from ending.
    ui.PostMessage([&] {
        order = 1;
        ui.PostMessage([&] { order = 2; });
    });
    EXPECT_EQ(ui.PumpPosted(), 1);
    EXPECT_EQ(order, 1);
    EXPECT_EQ(ui.PumpPosted(), 1);
    EXPECT_EQ(order, 2);
}

TEST(HeadlessFrameUi, PaneTextAndErrorBoxesGoToTheirSinks)
{
    GrMemoryProfileStore profile;
    // The current profile is a global pointer to this local object, so it is set before the app
    // and frame are built and cleared at the end of the test.
    GrProfileStore::SetCurrent(&profile);
    std::string panes;
    std::string errors;
    HeadlessFrameUi ui([&](const std::string& text) { panes += text; }, [&](const std::string& text) { errors += text; });
    CLibraryApp app;
    ASSERT_EQ(app.BuildTargetModel(), 0);
    {
        CMainFrame frame(ui, app, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        frame.InterpretCommand("ECHO one");
        // The hex escape ends at the t, which is no hex digit, so one byte of value 2 precedes the
        // text. It must not show up in the pane output.
        frame.InterpretCommand(std::string("ECHO \x02two").c_str());
        frame.InterpretCommand("RADIX 3");
        ui.FlushPanes();
        EXPECT_EQ(frame.InterpretCommand("QUIT"), -8);
    }
    EXPECT_EQ(panes, "one\ntwo\n");
    EXPECT_EQ(errors, "Illegal value\r\n\r\nCommand was:\r\nRADIX 3\n");
    EXPECT_TRUE(ui.CloseRequested());
    GrProfileStore::SetCurrent(nullptr);
}

TEST(HeadlessFrameUi, WaitForMessageReturnsOnceAMessageIsPosted)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    std::atomic<bool> waiting{false};
    std::thread poster([&] {
        // The poster holds back until the flag is set just before the wait, so the post may land
        // shortly before the wait or during it; either order must end it.
        while (!waiting.load())
            std::this_thread::yield();
        ui.PostMessage([] {});
    });
    waiting.store(true);
    // Ten minutes: a wait that only ends with its time would hold the test far past its limit.
    EXPECT_TRUE(ui.WaitForMessage(600000));
    poster.join();
    // The wait leaves the message in the queue; the pump is what runs it.
    EXPECT_EQ(ui.PumpPosted(), 1);
    // A message already waiting ends the wait at once.
    ui.PostMessage([] {});
    EXPECT_TRUE(ui.WaitForMessage(600000));
    EXPECT_EQ(ui.PumpPosted(), 1);
}

// Two stores written in turn, as a command's Data text and a program's Output text arrive.
class PaneOrder : public ::testing::Test {
protected:
    std::string out;
    int flushes = 0;
    // The sinks write to out and flushes through this, so both are declared before ui and outlive
    // it.
    HeadlessFrameUi ui{[this](const std::string& text) { out += text; }, [](const std::string&) {},
                       [this] { ++flushes; }};
    GrTextLines data;
    GrTextLines output;
    void SetUp() override
    {
        ui.WatchStore(data);
        ui.WatchStore(output);
    }
};

TEST_F(PaneOrder, TextGoesOutInTheOrderItWasWritten)
{
    // ECHO a, then a step whose program prints a line: "a" was written first.
    data.NewLine(-1);
    data.Append("a");
    ui.CommandFinished();
    EXPECT_EQ(out, "a");
    EXPECT_EQ(flushes, 1);
    output.Print("hello\n");
    ui.CommandFinished();
    // The open line "a" gets its newline only now, because text from the other store follows it.
    EXPECT_EQ(out, "a\nhello\n");
    data.NewLine(-1);
    data.Append("b");
    ui.FlushPanes();
    // The line "hello" was already ended, so "b" needs no extra newline before it; the last
    // newline comes from FlushPanes.
    EXPECT_EQ(out, "a\nhello\nb\n");
}

TEST_F(PaneOrder, ALineWrittenInPartsReadsAsOneLine)
{
    output.Print("Hello ");
    ui.CommandFinished();
    ui.CommandFinished();  // nothing new: nothing written, nothing flushed
    EXPECT_EQ(flushes, 1);
    output.Print("world\nnext");
    ui.CommandFinished();
    EXPECT_EQ(out, "Hello world\nnext");
    // Another store's text ends the open line first; the rest of that line follows on its own.
    data.NewLine(-1);
    data.Append("x");
    data.NewLine(-1);
    output.Print(" line\n");
    ui.FlushPanes();
    EXPECT_EQ(out, "Hello world\nnext\nx\n line\n");
}

TEST_F(PaneOrder, EveryLineGoesOutThoughTheStoreKeepsOnlyItsLimit)
{
    // The store keeps three lines and nothing is written out during the loop, so the early lines
    // have left the store by the time of the flush and must still reach the sink.
    data.SetLimits(3, 0);
    for (int i = 0; i < 10; ++i)
        data.Print(("line " + std::to_string(i) + "\n").c_str());
    ui.FlushPanes();
    std::string expected;
    for (int i = 0; i < 10; ++i)
        expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(data.GetLineCount(), 3);
    // A cleared store starts afresh; colour bytes are no text.
    out.clear();
    data.Append("gone");
    ui.CommandFinished();
    // CommandFinished left "gone" open, so the text after the clear has to end that line before it
    // starts its own.
    data.Clear();
    data.Append(std::string("\x02new"));
    ui.FlushPanes();
    EXPECT_EQ(out, "gone\nnew\n");
}

TEST(HeadlessFrameUi, ErrorAndQuestionTextNeverContinueAnUnfinishedPaneLine)
{
    // One stream for all three, as a terminal shows them.
    std::string shown;
    // The tag is added once per sink call. The expected texts therefore show the newline that ends
    // "Hello " as a call of its own, even where the part was still unwritten when the error came.
    HeadlessFrameUi ui([&](const std::string& text) { shown += "[pane]" + text; },
                       [&](const std::string& text) { shown += "[error]" + text; });
    ui.SetQuestionSink([&](const std::string& text) { shown += "[question]" + text; });
    GrTextLines data;
    ui.WatchStore(data);
    struct Case {
        const char* name;
        bool lineWrittenBefore;  // the part was written out at the end of an earlier command
        std::function<void()> other;
        const char* expected;
    };
    const Case cases[] = {
        {"error after a written part", true, [&] { ui.ErrorMessage("Bad"); },
         "[pane]Hello [pane]\n[error]Bad\n[pane]world\n"},
        {"error while the part is unwritten", false, [&] { ui.ErrorMessage("Bad"); },
         "[pane]Hello [pane]\n[error]Bad\n[pane]world\n"},
        {"question after a written part", true, [&] { ui.AskYesNo("Go on?"); },
         "[pane]Hello [pane]\n[question]Go on? -- answered No\n[pane]world\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        data.Clear();
        data.Print("Hello ");
        if (c.lineWrittenBefore)
            ui.CommandFinished();
        c.other();
        data.Print("world\n");
        ui.FlushPanes();
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(HeadlessFrameUi, QuestionsAreAnsweredAndReported)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    EXPECT_FALSE(ui.AskYesNo("Go on?"));  // no sink: answered No, quietly
    std::string asked;
    ui.SetQuestionSink([&](const std::string& text) { asked += text; });
    EXPECT_FALSE(ui.AskYesNo("Go on?"));
    ui.SetAnswerYes(true);
    EXPECT_TRUE(ui.AskYesNo("Really?"));
    // The first question was asked before the sink was set, so only the later two are recorded.
    EXPECT_EQ(asked, "Go on? -- answered No\nReally? -- answered Yes\n");
}

}  // namespace
