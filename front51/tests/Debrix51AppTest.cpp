#include <gtest/gtest.h>

#include "Front51TestSupport.h"
#include "debugger/app/CMainFrame.h"
#include "debugger/app/HeadlessFrameUi.h"
#include "debugger/app/ModelAppServices.h"
#include "debugger/target/DAssembler.h"
#include "debugger/target/DDisassembler.h"
#include "front51/DTargetRegs51.h"
#include "platform/Clock.h"

using front51test::Front51Model;

namespace {

TEST(CDebrix51App, BuildsThe8051TargetModel)
{
    Front51Model model;
    ASSERT_TRUE(DModel::GoodModel());
    EXPECT_EQ(DModel::Model().ProcessorType(), 4);
    EXPECT_EQ(DModel::TargetInfo().ProcessorType(), 4);
    EXPECT_TRUE(DModel::DataInfo().MsbFirst());
    EXPECT_EQ(DModel::DataInfo().framePointer, "SP");
    EXPECT_EQ(DModel::DataInfo().smallPointerSize, 1);
    EXPECT_FALSE(DModel::DataInfo().MotorolaS2Format());
    EXPECT_NE(dynamic_cast<DTargetRegs51*>(&DModel::Registers()), nullptr);
    EXPECT_NE(CurrentAssembler(), nullptr);
    EXPECT_NE(CurrentDisassembler(), nullptr);
    EXPECT_EQ(model.app.DefaultDCommName(), "8051 Simulator");
}

TEST(CDebrix51App, MsbFirstSetsTheByteOrderAfterTheBuiltInCommands)
{
    Front51Model model;
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    platform::SystemClock clock;
    ModelAppServices services;
    CMainFrame frame(ui, services, clock);
    const int builtIn = frame.CommandTable().Count();
    model.app.AttachFrame(frame);
    ASSERT_EQ(frame.CommandTable().Count(), builtIn + 1);

    const struct {
        const char* line;
        int result;
        bool msbFirst;
    } cases[] = {
        {"MSBFIRST", 0, true},
        {"MSBFIRST 0", 0, false},
        {"MSBFIRST   ", 0, false},
        {"msbfirst 1", 0, true},
        {"MSBFIRST 2", GrError::IllegalDigit, true},
        {"MSBFIRST x", GrError::OperandMissing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(frame.InterpretCommand(c.line), c.result);
        EXPECT_EQ(DModel::DataInfo().MsbFirst(), c.msbFirst);
    }
}

}  // namespace
