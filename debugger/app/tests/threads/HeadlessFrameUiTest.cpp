/*
 * Checks the frame interface that works without a window: posted messages wait until PumpPosted
 * runs them and returns how many ran, and pane text and error boxes go to the callbacks given to
 * the constructor.
 */
#include "debugger/core/HeadlessFrameUi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "debugger/app/CDebrixApp.h"
#include "debugger/app/CMainFrame.h"
#include "grlib/GrProfileStore.h"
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
    // All posters are joined by now, so a count still at 0 shows that posting alone runs nothing.
    // The pump then owes 4 * 250 = 1000 calls.
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(ui.PumpPosted(), 1000);
    EXPECT_EQ(ran.load(), 1000);
}

TEST(HeadlessFrameUi, MessagePostedWhilePumpingWaitsForTheNextPump)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    int order = 0;
    ui.PostMessage([&] {
        order = 1;
        // Posted while the pump is running. If the same pump also ran it, the first call would
        // return 2 and order would already be 2.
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
    GrProfileStore::SetCurrent(&profile);
    std::string panes;
    std::string errors;
    HeadlessFrameUi ui([&](const std::string& text) { panes += text; }, [&](const std::string& text) { errors += text; });
    CLibraryApp app;
    ASSERT_EQ(app.BuildTargetModel(), 0);
    {
        // The inner scope destroys the frame while ui, app and the current profile still exist.
        CMainFrame frame(ui, app, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        frame.InterpretCommand("ECHO one");
        // The leading byte 2 is not expected in the pane, which gets just `two` and a line end.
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

}  // namespace
