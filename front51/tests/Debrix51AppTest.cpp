/*
 * Checks what the 8051 application installs in the global model and how command lines reach it.
 * The command tests build a Front51Model, then a CMainFrame, and attach the application to the
 * frame before they interpret any line. Results are judged by the return code and by the state
 * left in DModel, the frame, the disassembler or the simulated memory.
 */
#include <gtest/gtest.h>

#include "Front51TestSupport.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/frame/CDebrixApp.h"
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
    // The register tests downcast this same object without a check, so its type is verified here.
    EXPECT_NE(dynamic_cast<DTargetRegs51*>(&DModel::Registers()), nullptr);
    EXPECT_NE(CurrentAssembler(), nullptr);
    EXPECT_NE(CurrentDisassembler(), nullptr);
    EXPECT_EQ(model.app.DefaultDCommName(), "8051 Simulator");
}

TEST(CDebrix51App, MsbFirstSetsTheByteOrderAfterTheBuiltInCommands)
{
    Front51Model model;
    // Both callbacks drop their text. The objects handed to the frame are declared before it and
    // so outlive it.
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    platform::SystemClock clock;
    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    // Counted before AttachFrame, so that the single command the application adds can be told from
    // the built-in ones.
    const int builtIn = frame.CommandTable().Count();
    model.app.AttachFrame(frame);
    ASSERT_EQ(frame.CommandTable().Count(), builtIn + 1);

    // The cases share one flag and depend on their order. No argument sets it, trailing blanks
    // alone clear it, and the two rejected lines must leave the true set by "msbfirst 1".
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

namespace {

TEST(CDebrix51App, AssembleAndCallSkipReachTheFrontEndThroughTheDispatcher)
{
    Front51Model model;
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    platform::SystemClock clock;
    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    model.app.AttachFrame(frame);

    EXPECT_EQ(frame.InterpretCommand("ASSEMBLE 1000 MOV A,#12"), 0);
    EXPECT_EQ(frame.InterpretCommand("ASM 1002 LCALL 2000"), 0);
    EXPECT_EQ(frame.InterpretCommand("ASM 1005 SETB EA"), 0);
    // Operands are hexadecimal and the LCALL target is stored high byte first: 74 12, then 12 20
    // 00, then D2 AF, where AF is the bit address of EA.
    EXPECT_EQ(model.comm.Get(0, 0x1000, 7), (std::vector<uint8_t>{0x74, 0x12, 0x12, 0x20, 0x00, 0xD2, 0xAF}));
    // 100 means 0x100, too large for a one-byte immediate, and the assemble address stays at the
    // refused line.
    EXPECT_EQ(frame.InterpretCommand("ASM 1007 MOV A,#100"), GrError::BadArgument);
    EXPECT_EQ(frame.AssembleAddress().Address(), 0x1007u);

    // Two data bytes follow each call of 2000: stepping over the call skips them.
    EXPECT_EQ(frame.InterpretCommand("CALLSKIP 2000 2"), 0);
    DDisassembler& dis = *CurrentDisassembler();
    // The three bytes of LCALL plus the two skipped give 5, and 0x1002 + 5 is 0x1007.
    ASSERT_EQ(dis.DisLine(DIS_STEP_OVER, MappedAddress(0, 0x1002)), 5);
    EXPECT_EQ(dis.NextAddress().Address(), 0x1007u);
}

}  // namespace
