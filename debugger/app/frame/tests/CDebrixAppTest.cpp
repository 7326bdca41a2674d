/*
 * Exercises CDebrixApp through a front end that overrides just the model factory, so the rest of
 * what the tests see is the base class's own behaviour. The usual order is model, default
 * interface, frame, then open and synchronise; the tests stop at different stages or make one
 * fail. The model and the current profile are shared by the whole process, so the fixture installs
 * its own memory store and shuts the app down after each test.
 */
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

// A front end that supplies nothing but its model.
class MinimalFrontEnd : public CDebrixApp {
public:
    // A nonzero value makes the factory fail with that code before it builds anything.
    int result = 0;
    int MakeTargetModel() override
    {
        if (result != 0)
            return result;
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        auto regs = std::make_unique<DTargetRegs>(2);
        regs->Initialize();
        // This one register is what lets a test run "REGISTER A 7" successfully.
        regs->Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
        return 0;
    }
};

class CDebrixAppTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    MinimalFrontEnd app;

    void SetUp() override { GrProfileStore::SetCurrent(&profile); }
    void TearDown() override
    {
        // Runs while the memory store is still current. A frame made in the test body is already
        // destroyed by now.
        app.Shutdown();
        GrProfileStore::SetCurrent(nullptr);
    }
};

TEST_F(CDebrixAppTest, DefaultsAreTheDummyTargetAndNoExtraCommands)
{
    ASSERT_EQ(app.BuildTargetModel(), 0);
    EXPECT_EQ(app.DefaultDCommName(), "Dummy Target (memory simulation only)");
    ASSERT_EQ(app.CreateDefaultInterface(), 0);
    EXPECT_NE(dynamic_cast<DFakeComm*>(app.Interface()), nullptr);
    // The app and the model must hold the same interface object, not two of the same kind.
    EXPECT_EQ(&DModel::TargetComm(), app.Interface());

    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    app.AttachFrame(frame);
    EXPECT_EQ(frame.CommandTable().Count(), kBuiltInCommandCount);
}

TEST_F(CDebrixAppTest, AFailingModelFactoryEndsStartUpBeforeAnyInterface)
{
    app.result = GrError::OutOfMemory;
    EXPECT_EQ(app.BuildTargetModel(), GrError::OutOfMemory);
    EXPECT_FALSE(DModel::GoodModel());
    // With no model built, creating an interface has to fail as well and leave the app without
    // one.
    EXPECT_NE(app.CreateDefaultInterface(), 0);
    EXPECT_EQ(app.Interface(), nullptr);
}

TEST_F(CDebrixAppTest, QuietSynchronisationReadsStatusAndRegistersWithoutOutput)
{
    ASSERT_EQ(app.BuildTargetModel(), 0);
    ASSERT_EQ(app.CreateDefaultInterface(), 0);
    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    app.AttachFrame(frame);
    ASSERT_EQ(app.OpenAndSynchronise(frame, true), 0);
    EXPECT_EQ(DModel::TargetInfo().TargetBufferSize(), 16);
    EXPECT_EQ(DModel::TargetInfo().TargetName(), "Dummy Target (memory simulation only)");
    // The quiet form fills in the target's buffer size and name, as checked above, yet writes no
    // line to the Data pane.
    EXPECT_EQ(frame.DataText().GetLineCount(), 0);
    EXPECT_EQ(frame.InterpretCommand("REGISTER A 7"), 0);
    EXPECT_GT(ui.viewUpdates, 0);  // register changes reach the frame's views
}

TEST_F(CDebrixAppTest, SynchronisationAsCommandsPrintsTheVersionText)
{
    ASSERT_EQ(app.BuildTargetModel(), 0);
    ASSERT_EQ(app.CreateDefaultInterface(), 0);
    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    ASSERT_EQ(app.OpenAndSynchronise(frame, false), 0);
    std::string text;
    // The lines are joined so that the checks below depend on the text and not on which line holds
    // it.
    for (int i = 0; i < frame.DataText().GetLineCount(); ++i)
        text += frame.DataText().GetLine(i) + "\n";
    EXPECT_NE(text.find("Dummy Target (memory simulation only)"), std::string::npos);
    EXPECT_NE(text.find("Target type 8051.  Target buffer 16 bytes"), std::string::npos);
    EXPECT_NE(text.find("Breakpoint instruction: FF"), std::string::npos);
}

TEST_F(CDebrixAppTest, ServicesWithoutAnInterfaceReportIt)
{
    ASSERT_EQ(app.BuildTargetModel(), 0);
    // The frame's commands reach the model itself: VERSION reports the missing interface, and RADIX
    // changes the model's data conventions.
    CMainFrame frame(ui, app, clock);
    // The frame is built on the app under test here, not on a separate CLibraryApp, and no
    // interface was created.
    EXPECT_EQ(frame.InterpretCommand("VERSION"), GrError::CannotInitComms);
    EXPECT_EQ(frame.InterpretCommand("RADIX 10."), 0);
    EXPECT_EQ(DModel::DataInfo().Radix(), 10);
}

}  // namespace
