/*
 * Drives the run control commands, such as GO, STEP, CALL, HALT and RESET, against a small target
 * whose memory, program counter and run count the tests can inspect. A command that starts the
 * target returns while it still runs; Pump() then delivers the stop, and only after that are the
 * program counter and the run count final. Breakpoints are BRK bytes written into target memory
 * for the length of a run, so most tests end by checking that run control is idle and that the
 * program's own bytes are back. The last group makes a run, a removal or a call fail and checks
 * that nothing is left half done.
 */
#include "RunControlFixture.h"

#include <cstdio>

#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/commands/RunCommands.h"
#include "debugger/symbols/DSourceManager.h"
#include "grlib/GrErrors.h"

using namespace runcontrol_test;
using namespace runcontrol_test::tiny;

namespace {

class RunCommands : public RunControlFixture {};

TEST_F(RunCommands, GoFromABreakpointStepsFirstThenRunsToTheNextBreakpoint)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> breakpoints;
        uint32_t stopsAt;
        int runs;  // the step, then the run (unless the step landed on a breakpoint)
    };
    // A breakpoint under the program counter is first stepped over. From 100 the step reaches 101,
    // then a second run goes on to 103; if 101 has a breakpoint itself, the second run is left
    // out. Without a breakpoint at 100 there is no step and one run suffices.
    const Case cases[] = {
        {"next breakpoint further on", {0x100, 0x103}, 0x103, 2},
        {"the step lands on a breakpoint", {0x100, 0x101}, 0x101, 1},
        {"no breakpoint at the start", {0x102}, 0x102, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(0x100, {NOP, NOP, NOP, NOP, HALT});
        // The fixture lives through all the cases, so the breakpoints of the case before have to
        // go, and the run count is set back for the same reason.
        ASSERT_EQ(Run("B -"), 0);
        for (const uint32_t at : c.breakpoints)
            ASSERT_EQ(DModel::BreakTable().Insert(MappedAddress(0, at), *frame), 0);
        comm->runs = 0;
        SetPC(0x100);
        EXPECT_EQ(Run("GO"), 0);
        EXPECT_TRUE(comm->IsRunning());
        Pump();
        EXPECT_EQ(PC(), c.stopsAt);
        EXPECT_EQ(comm->runs, c.runs);
        EXPECT_TRUE(Idle());
        // The breakpoints stay in the table after the stop; only their bytes have left the
        // target's memory.
        EXPECT_FALSE(DModel::BreakTable().IsInserted());
        EXPECT_TRUE(MemoryClean());
        EXPECT_TRUE(ui.errorBoxes.empty());
    }
}

TEST_F(RunCommands, GoWithAnAddressStartsThere)
{
    Load(0x100, {NOP, NOP, NOP, NOP, HALT});
    ASSERT_EQ(Run("B 104"), 0);
    // The program counter starts away from the program, so a stop at 104 shows that GO took its
    // start from the argument.
    SetPC(0);
    EXPECT_EQ(Run("GO 102"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x104u);
    EXPECT_EQ(comm->state, kStateBreakpoint);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(RunCommands, StepInSourceModeStopsAtTheNextLine)
{
    // Line 10 spans three instructions, line 11 begins at 0x103.
    Load(0x100, {NOP, NOP, NOP, NOP, HALT});
    const std::string path = ::testing::TempDir() + "runctl_main.c";
    std::string text;
    for (int line = 1; line <= 12; ++line)
        text += "x = " + std::to_string(line) + ";\n";
    WriteTextFile(path, text);
    DSourceManager& source = DModel::SourceManager();
    ASSERT_EQ(source.BeginFile(path.c_str(), true, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(source.AddLine(10, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(source.AddLine(11, MappedAddress(0, 0x103)), 0);
    // The source pane shows the file, source lines only.
    frame->SourceText().ShowAddress(MappedAddress(0, 0x100), 20);
    // The size of a step depends on what the source pane shows, so the mode is asserted before
    // each STEP.
    ASSERT_EQ(frame->SourceText().GetMode(), DSourceLines::kSourceOnly);
    SetPC(0x100);
    EXPECT_EQ(Run("STEP"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x103u);
    EXPECT_EQ(comm->runs, 3);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());

    // Outside source mode the same step is one instruction.
    frame->SourceText().SetPreferredMode(DSourceLines::kDisassemblyOnly, 0, 20);
    ASSERT_EQ(frame->SourceText().GetMode(), DSourceLines::kDisassemblyOnly);
    SetPC(0x100);
    EXPECT_EQ(Run("STEP"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x101u);
    std::remove(path.c_str());
}

TEST_F(RunCommands, StopInAnotherFilesFunctionMakesThatFunctionTheScope)
{
    // main in runctl_a.c at 100..10F, helper in runctl_b.c at 110..11F; the scope starts in main.
    Load(0x100, std::vector<uint8_t>(0x1F, NOP));
    DSourceManager& source = DModel::SourceManager();
    const std::string fileA = ::testing::TempDir() + "runctl_a.c";
    const std::string fileB = ::testing::TempDir() + "runctl_b.c";
    WriteTextFile(fileA, "void main(void) {}\n");
    WriteTextFile(fileB, "void helper(void) {}\n");
    ASSERT_EQ(source.BeginFile(fileA.c_str(), true, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(source.BeginFunction("main", true, true, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(source.AddLine(1, MappedAddress(0, 0x100)), 0);
    ASSERT_EQ(source.EndFunction(true, MappedAddress(0, 0x10F)), 0);
    ASSERT_EQ(source.EndFile(true, MappedAddress(0, 0x10F)), 0);
    ASSERT_EQ(source.BeginFile(fileB.c_str(), true, MappedAddress(0, 0x110)), 0);
    ASSERT_EQ(source.BeginFunction("helper", true, true, MappedAddress(0, 0x110)), 0);
    ASSERT_EQ(source.AddLine(1, MappedAddress(0, 0x110)), 0);
    ASSERT_EQ(source.EndFunction(true, MappedAddress(0, 0x11F)), 0);
    ASSERT_EQ(source.EndFile(true, MappedAddress(0, 0x11F)), 0);
    // The scope is put on main before the run, so that a different file and function afterwards
    // can only come from the stop.
    source.SetScopeFromAddress(MappedAddress(0, 0x100));
    const int mainFunction = source.CurrentFunction();
    const int fileOfMain = source.CurrentFile();
    // Without a valid index here, the comparison with the function after the stop would hold for
    // the wrong reason.
    ASSERT_GE(mainFunction, 0);

    // 114 lies inside helper but has no line record of its own; the nearest one is at 110. The
    // function must therefore be found from the range 110..11F, not from an exact address.
    ASSERT_EQ(Run("B 114"), 0);
    SetPC(0x100);
    EXPECT_EQ(Run("GO"), 0);
    Pump();
    ASSERT_EQ(PC(), 0x114u);
    EXPECT_NE(source.CurrentFile(), fileOfMain);
    EXPECT_GE(source.CurrentFunction(), 0);
    EXPECT_NE(source.CurrentFunction(), mainFunction);
    // The source pane shows the stop in helper's file.
    EXPECT_NE(frame->SourceText().GetMode(), DSourceLines::kDisassemblyOnly);
    EXPECT_TRUE(MemoryClean());
    std::remove(fileA.c_str());
    std::remove(fileB.c_str());
}

TEST_F(RunCommands, StepIntoFollowsACallAndNextRunsOverIt)
{
    struct Case {
        const char* command;
        uint32_t stopsAt;
    };
    // The three-byte CALL at 100 goes to 200 and its return address is 103, so the two possible
    // stops tell stepping in from running over.
    const Case cases[] = {
        {"STEP", 0x200},
        {"NEXT", 0x103},
        {"ISTEP", 0x200},  // no single step of its own: breakpoints as for STEP
        {"N", 0x103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Load(0x100, {CALL, 0x02, 0x00, NOP, HALT});
        Load(0x200, {NOP, NOP, RET});
        // A step that stops at 200 has not reached the RET, so its return address would still be
        // on the stack when the next case begins.
        comm->stack.clear();
        SetPC(0x100);
        EXPECT_EQ(Run(c.command), 0);
        Pump();
        EXPECT_EQ(PC(), c.stopsAt);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(MemoryClean());
    }
}

TEST_F(RunCommands, ConditionalBranchGetsABreakpointOnBothWays)
{
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        Load(0x100, {BR, 0x10, NOP});
        comm->branchTaken = taken;
        SetPC(0x100);
        EXPECT_EQ(Run("STEP"), 0);
        Pump();
        // The branch is two bytes long and its displacement counts from the instruction after it:
        // 102 when not taken, 102 + 10 = 112 when taken. STEP cannot know which way it goes, so
        // both addresses need a breakpoint.
        EXPECT_EQ(PC(), taken ? 0x112u : 0x102u);
        EXPECT_TRUE(MemoryClean());
    }
}

TEST_F(RunCommands, StepBreakpointsMustNotOverlapOrCoverTheInstruction)
{
    struct Case {
        const char* name;
        // Signed, counted from 102: 0xFF is -1 and leads to 101, 0xFD is -3 and leads to 0FF.
        uint8_t displacement;  // of the branch at 100; the next instruction is at 102
        int result;
    };
    // With a three-byte breakpoint instruction.
    const Case cases[] = {
        {"far enough", 0x10, 0},
        {"same as the next address", 0x00, 0},
        {"alternate just above", 0x01, GrError::OverlapsPreviousBreakpoint},
        {"alternate just below", 0xFF, GrError::OverlapsNextBreakpoint},
        {"alternate covers the branch", 0xFD, GrError::OverlapsPcInstruction},
    };
    // With three bytes each, the breakpoint at 102 fills 102..104. A target of 112 is clear of it,
    // and a target of 102 shares it. A target of 103 would fill 103..105 and one of 101 would fill
    // 101..103, both overlapping it, while 0FF would fill 0FF..101 and overwrite the branch that
    // is about to run.
    comm->SetBreakLength(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(0x100, {BR, c.displacement, NOP, NOP, NOP});
        SetPC(0x100);
        comm->runs = 0;
        EXPECT_EQ(Run("STEP"), c.result);
        Pump();
        // A refused step must be turned down before the target starts, so the run count stays at 0
        // and no breakpoint byte remains.
        EXPECT_EQ(comm->runs, c.result == 0 ? 1 : 0);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(MemoryClean());
    }
}

TEST_F(RunCommands, StepCarriedOutByTheDisassemblerRunsNothing)
{
    Load(0x100, {SELF, SELF, SELF, NOP});
    comm->state = kStateBreakpoint;  // as after an earlier step: repeating goes on from there
    SetPC(0x100);
    // The first number is the delay and the second the count: two SELF instructions of one byte
    // each take the program counter from 100 to 102.
    EXPECT_EQ(Run("STEP 0 2"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x102u);
    EXPECT_EQ(comm->runs, 0);
    EXPECT_TRUE(Idle());
}

TEST_F(RunCommands, ErrorAfterTheStopIsShownInABox)
{
    Load(0x100, {NOP, NOP, NOP});
    ASSERT_EQ(Run("B 102"), 0);
    SetPC(0x100);
    // GO has to come before writes to 102 are ignored, because the breakpoint must go in properly
    // for its removal to be what fails.
    ASSERT_EQ(Run("GO"), 0);
    // The breakpoint's bytes cannot be put back: the command has returned, the stop reports it.
    comm->ignoreWriteAt = 0x102;
    Pump();
    EXPECT_TRUE(Idle());
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("at address 0102."), std::string::npos) << ui.errorBoxes[0];
}

TEST_F(RunCommands, BreakpointsInARunningTargetThatCannotTalkStay)
{
    // NOP at 100 and a jump at 101 back to 100 make a loop that never ends; 300 is outside it, so
    // the target runs until it is halted.
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    ASSERT_EQ(Run("B 300"), 0);
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    // The bytes at 300 cannot be restored while the target does not talk. Dropping the table entry
    // anyway would leave a BRK in memory that nothing remembers, so both forms of deletion are
    // refused and the count stays at 1.
    EXPECT_EQ(Run("B - 300"), GrError::TargetRunning);
    EXPECT_EQ(Run("B -"), GrError::TargetRunning);
    EXPECT_EQ(DModel::BreakTable().Count(), 1);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(RunCommands, StepWithACountRepeatsThatManyTimes)
{
    Load(0x100, {NOP, NOP, NOP, NOP, NOP, HALT});
    SetPC(0x100);
    EXPECT_EQ(Run("NEXT 0 3"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x103u);
    EXPECT_EQ(comm->runs, 3);
    // A delay of 0 skips the pause altogether instead of sleeping for zero milliseconds.
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());

    // With a delay each finished step pauses for it.
    SetPC(0x100);
    EXPECT_EQ(Run("STEP 250 2"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x102u);
    // Two entries for two steps, so the pause follows the last step as well.
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{250, 250}));
}

TEST_F(RunCommands, StepRefusesBadNumbersBeforeItStarts)
{
    Load(0x100, {NOP, NOP});
    SetPC(0x100);
    EXPECT_EQ(Run("STEP x"), GrError::OperandMissing);
    EXPECT_EQ(comm->runs, 0);
    // A delay or count past 32 bits is no small number: STEP 4294967297 is no 1 ms animation.
    EXPECT_EQ(Run("STEP 4294967297"), GrError::ValueTooLarge);
    // Cut to 32 bits, 4294967298 would become 2 and the command would quietly take two steps; the
    // number has to be refused before it is narrowed.
    EXPECT_EQ(Run("STEP 0 4294967298"), GrError::ValueTooLarge);
    EXPECT_EQ(comm->runs, 0);
    // A refused STEP must not leave the step callback busy, as the plain STEP below has to be able
    // to start.
    EXPECT_FALSE(TheStepCallback().IsBusy());
    EXPECT_EQ(Run("STEP"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x101u);
}

TEST_F(RunCommands, HaltEndsAnAnimatedStepAfterTheStepInProgress)
{
    // An endless loop: STEP 500 would repeat until stopped.
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    EXPECT_EQ(Run("STEP 500"), 0);
    // A delay without a count repeats without end, so the messages are pumped a fixed number of
    // times. Each round finishes one step and records one sleep.
    for (int i = 0; i < 5; ++i)
        ui.PumpMessages();
    EXPECT_TRUE(TheStepCallback().IsBusy());
    EXPECT_EQ(clock.sleeps.size(), 5u);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(comm->IsRunning());  // only asked to stop after this step
    // The step in progress still reaches its own breakpoint; its stop then sees the request and
    // ends the sequence instead of starting another step.
    Pump();
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
    EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(RunCommands, SecondHaltStopsASteppingSequenceAtOnce)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    EXPECT_EQ(Run("STEP 500"), 0);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(comm->IsRunning());
    // This HALT does not wait for the step in progress: the target is idle and the step
    // breakpoints are out before any message is pumped.
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
    Pump();  // the stop notice that comes late is ignored
    EXPECT_TRUE(Idle());
}

TEST_F(RunCommands, HaltStopsARunAndTakesTheBreakpointsOut)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    Load(0x300, {NOP});
    ASSERT_EQ(Run("B 300"), 0);
    SetPC(0x100);
    EXPECT_EQ(Run("GO"), 0);
    // Pumping finds no stop, since the loop never comes to 300.
    Pump();
    EXPECT_TRUE(comm->IsRunning());
    // Proves that the breakpoint really was in memory, so that the clean memory after HALT means
    // it was taken out.
    EXPECT_EQ(comm->memory[0x300], BRK);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(Idle());
    EXPECT_FALSE(DModel::BreakTable().IsInserted());
    EXPECT_TRUE(MemoryClean());
    EXPECT_EQ(Run("HALT"), 0);  // nothing runs: nothing to do
}

TEST_F(RunCommands, HaltWithoutAStopAsksWhetherTheTargetStopped)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    // When the target cannot be stopped from here, HALT has to rely on the user. The answer no
    // leaves it marked as running, and yes makes run control treat it as stopped; HALT returns 0
    // either way.
    comm->SetHasStop(false);
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    ui.yesNoAnswer = false;
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(comm->IsRunning());
    ui.yesNoAnswer = true;
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_TRUE(Idle());
}

TEST_F(RunCommands, SecondRunWhileRunningIsRefused)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    for (const char* line : {"GO", "STEP", "NEXT", "ISTEP"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), GrError::TargetRunning);
    }
    // Only the first GO reached the target; the refused commands were turned down before asking it
    // to run.
    EXPECT_EQ(comm->runs, 1);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(Idle());
}

TEST_F(RunCommands, CallRunsTheFunctionAndPutsTheProgramCounterBack)
{
    Load(0x100, {NOP});
    Load(0x200, {NOP, NOP, RET});
    Load(0x3000, {BRK});
    SetPC(0x100);
    // Calls the function at 200 with 3000 as its return address. The RET leads to the BRK loaded
    // at 3000, whose stop ends the call and puts the program counter back to 100.
    EXPECT_EQ(Run("CALL 200 3000"), 0);
    EXPECT_TRUE(CallInProgress());
    Pump();
    EXPECT_EQ(PC(), 0x100u);
    EXPECT_EQ(comm->state, kStateBreakpoint);
    EXPECT_FALSE(CallInProgress());
    // The return address given to CALL is kept in the target information after the call has ended.
    EXPECT_EQ(DModel::TargetInfo().CallAddress().Address(), 0x3000u);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
}

TEST_F(RunCommands, CallPlacesTheBreakpointInstructionInRamOrAsks)
{
    Load(0x100, {NOP});
    Load(0x200, {RET});
    SetPC(0x100);
    // RAM at 4000 takes the instruction: it is placed there and stays, as the call needs it.
    EXPECT_EQ(Run("CALL 200 4000"), 0);
    Pump();
    EXPECT_EQ(comm->memory[0x4000], BRK);
    EXPECT_EQ(PC(), 0x100u);

    // Memory that does not take it: the dialog asks; with no dialog the call is cancelled.
    comm->ignoreWriteAt = 0x5000;
    EXPECT_EQ(Run("CALL 200 5000"), 0);
    EXPECT_FALSE(CallInProgress());
    // The count is still that of the first CALL: the cancelled one never started the target, and
    // cancelling counts as success, not as an error.
    EXPECT_EQ(comm->runs, 1);
    EXPECT_EQ(Run("FCALL 200 4000"), GrError::NotSupported);  // this front end pushes no far address
}

TEST_F(RunCommands, WaitForStopReturnsOnceTheTargetStopped)
{
    Load(0x100, {NOP, NOP, HALT});
    SetPC(0x100);
    EXPECT_EQ(Run("WAITFORSTOP"), 0);  // stopped: at once
    EXPECT_TRUE(clock.sleeps.empty());

    ASSERT_EQ(Run("GO"), 0);
    EXPECT_TRUE(comm->IsRunning());
    // There is no Pump() here, so the command has to process messages itself while it waits;
    // otherwise the stop would never be noticed and the question would come up.
    EXPECT_EQ(Run("WFS 5"), 0);  // the stop notice arrives while it waits
    EXPECT_FALSE(comm->IsRunning());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(RunCommands, WaitForStopAsksWhenTheTimeIsUp)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    ui.yesNoAnswer = false;
    // A wait of 0 is over at once, so the question comes without a single sleep. Answering no ends
    // the command with 0 and leaves the target running.
    EXPECT_EQ(Run("WAITFORSTOP 0"), 0);
    EXPECT_EQ(ui.questions, (std::vector<std::string>{"Target is still running.  Do you want to continue waiting?"}));
    EXPECT_TRUE(clock.sleeps.empty());

    EXPECT_EQ(Run("WAITFORSTOP 1"), 0);
    // A wait of 1 is made up of ten sleeps before the question is asked again.
    EXPECT_EQ(clock.sleeps.size(), 10u);
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_TRUE(comm->IsRunning());
    EXPECT_EQ(Run("HALT"), 0);
}

TEST_F(RunCommands, RunTimeIsRoundedUpToATenth)
{
    struct Case {
        unsigned ms;
        const char* text;
    };
    // Tenths are rounded up, never to the nearest: 1200 ms is exactly 12 tenths, 1201 ms already
    // counts as 13, 999 ms fills up to 10 and 0 stays 0.
    const Case cases[] = {
        {1200, "Run time: 1.2 seconds"},
        {1201, "Run time: 1.3 seconds"},
        {0, "Run time: 0.0 seconds"},
        {999, "Run time: 1.0 seconds"},
    };
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        comm->ProcessMessage(CM_RUN_TIME, static_cast<long>(c.ms));
        ASSERT_FALSE(ui.statusTexts.empty());
        EXPECT_EQ(ui.statusTexts.back(), c.text);
    }
    EXPECT_EQ(Run("HALT"), 0);
}

TEST_F(RunCommands, TargetOutputGoesToTheOutputPane)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    for (const char c : std::string("hi\n"))
        TheGoCallback().ShowTTY_Byte(c);
    TheGoCallback().ShowTTY_Byte(0);
    // The line holds neither the newline nor the zero byte sent after it.
    EXPECT_EQ(frame->OutputText().GetLine(0), "hi");
    EXPECT_EQ(Run("HALT"), 0);
}

TEST_F(RunCommands, ResetStopsTheTargetAndSynchronises)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    Load(0x300, {NOP});
    ASSERT_EQ(Run("B 300"), 0);
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    EXPECT_EQ(Run("RESET"), 0);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(PC(), 0u);
    EXPECT_TRUE(MemoryClean());
    // RESET takes the breakpoint's bytes out of memory but keeps its entry, so the user's
    // breakpoint is still set for the next run.
    EXPECT_EQ(DModel::BreakTable().Count(), 1);
}

TEST_F(RunCommands, PortAndLineCommands)
{
    EXPECT_EQ(Run("IN 41"), 0);
    EXPECT_EQ(frame->DataText().GetLine(frame->DataText().GetLineCount() - 1), "Input from 0041 is 42");
    EXPECT_EQ(Run("OUT 90 1234"), 0);
    // A port takes one byte, so only the low byte 34 of 1234 is written.
    EXPECT_EQ(comm->portWrites, (std::vector<std::pair<unsigned, uint8_t>>{{0x90, 0x34}}));
    struct Case {
        const char* line;
        int result;
    };
    // BRK 1 and DTR 0 have valid arguments and get as far as the interface, which declines them.
    // The other rows fail on their arguments: a missing one differs from a digit that is not
    // allowed.
    const Case cases[] = {
        {"BRK 1", GrError::NotSupported},  // the interface's own answer
        {"DTR 0", GrError::NotSupported},
        {"RTS", GrError::OperandMissing},
        {"RTS 2", GrError::IllegalDigit},
        {"OUT 90", GrError::OperandMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.result);
    }
}

// The faults below each leave no breakpoint byte in the program.

TEST_F(RunCommands, TemporaryBreakpointGoesWhenItsRunDoesNotStart)
{
    struct Case {
        const char* name;
        const char* line;
        int runResult;
        int result;
    };
    // The first case fails while the address is parsed, before the target is asked; in the second
    // the target itself turns the run down. The temporary breakpoint belongs to that one run and
    // must go in both.
    const Case cases[] = {
        {"bad start address", "GO zz", 0, GrError::NoSuchSymbol},
        {"the target refuses to run", "GO", GrError::NotASimulator, GrError::NotASimulator},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(0x100, {NOP, NOP, NOP, HALT});
        SetPC(0x100);
        ASSERT_EQ(SetTemporary(MappedAddress(0, 0x102)), 0);
        EXPECT_TRUE(DModel::BreakTable().TemporaryInUse());
        comm->runResult = c.runResult;
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_FALSE(DModel::BreakTable().TemporaryInUse());
        EXPECT_TRUE(MemoryClean());
        // The target accepts runs again, so the GO below tests what the failed one left behind.
        comm->runResult = 0;
        // The next run is an ordinary one: to the halt, not to 102.
        EXPECT_EQ(Run("GO"), 0);
        Pump();
        EXPECT_EQ(PC(), 0x103u);
        EXPECT_EQ(comm->state, kStateHalted);
    }
}

TEST_F(RunCommands, TemporaryBreakpointRunInsertsOnlyIt)
{
    Load(0x100, {NOP, NOP, NOP, NOP, HALT});
    ASSERT_EQ(Run("B 103"), 0);
    SetPC(0x100);
    ASSERT_EQ(SetTemporary(MappedAddress(0, 0x101)), 0);
    EXPECT_EQ(Run("GO"), 0);
    // The user's breakpoint at 103 stays out of memory during this run, although it is in the
    // table; the temporary one at 101 is the only one written.
    EXPECT_EQ(comm->memory[0x103], NOP);
    Pump();
    EXPECT_EQ(PC(), 0x101u);
    EXPECT_FALSE(DModel::BreakTable().TemporaryInUse());
    EXPECT_TRUE(MemoryClean());
    EXPECT_EQ(Run("GO"), 0);  // the user's breakpoint is back
    Pump();
    EXPECT_EQ(PC(), 0x103u);
}

TEST_F(RunCommands, BreakpointSetWhileOnlyTheTemporaryOneIsInIsCheckedAndTakenOut)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    Load(0x200, {NOP});
    // Setting a breakpoint during a run needs a target whose memory can be reached while it runs.
    comm->SetTalkWhileRunning(true);
    SetPC(0x100);
    ASSERT_EQ(SetTemporary(MappedAddress(0, 0x300)), 0);
    ASSERT_EQ(Run("GO"), 0);
    EXPECT_EQ(comm->memory[0x300], BRK);
    EXPECT_EQ(Run("B 200"), 0);
    // The new breakpoint is accepted into the table, but its byte must not stay in memory during a
    // run meant for the temporary one alone.
    EXPECT_EQ(comm->memory[0x200], NOP);
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(MemoryClean());
    // The one entry left is the user's at 200; the temporary breakpoint has gone with its run.
    EXPECT_EQ(DModel::BreakTable().Count(), 1);
}

TEST_F(RunCommands, StepBreakpointsGoWhenTheTargetRefusesToRun)
{
    Load(0x100, {BR, 0x10, NOP});
    SetPC(0x100);
    // The refusal comes after the step breakpoints for 102 and 112 are due, so STEP has to clear
    // them itself: no stop will follow that could do it.
    comm->runResult = GrError::NotASimulator;
    EXPECT_EQ(Run("STEP"), GrError::NotASimulator);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
    comm->runResult = 0;
    EXPECT_EQ(Run("STEP"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x102u);
}

TEST_F(RunCommands, ResetDuringAStepTakesTheStepBreakpointsOut)
{
    // The branch gives the step two breakpoints, at 102 and 112, and both must disappear on RESET,
    // not just the one the target would have reached.
    Load(0x100, {BR, 0x10, NOP, JMP, 0x01, 0x03});
    SetPC(0x100);
    ASSERT_EQ(Run("STEP 500"), 0);
    EXPECT_EQ(comm->memory[0x102], BRK);
    EXPECT_EQ(comm->memory[0x112], BRK);
    EXPECT_EQ(Run("RESET"), 0);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
    Pump();  // the stop notice of the cut-off step is ignored
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(RunCommands, GoWithABadArgumentLeavesRunControlUsable)
{
    Load(0x100, {NOP, NOP, HALT});
    SetPC(0x100);
    EXPECT_EQ(Run("GO nowhere"), GrError::NoSuchSymbol);
    // A start address that cannot be resolved must leave no run marked as in progress, or the next
    // GO would be refused.
    EXPECT_TRUE(Idle());
    EXPECT_EQ(Run("GO"), 0);
    Pump();
    EXPECT_EQ(PC(), 0x102u);
}

TEST_F(RunCommands, RemovalThatCannotRestoreKeepsTheBreakpointAndSaysSo)
{
    Load(0x100, {NOP, JMP, 0x01, 0x00});
    Load(0x300, {NOP});
    comm->SetTalkWhileRunning(true);
    ASSERT_EQ(Run("B 300"), 0);
    SetPC(0x100);
    ASSERT_EQ(Run("GO"), 0);
    comm->ignoreWriteAt = 0x300;
    // The BRK is still at 300 after the failed write, so the entry has to stay: it is the record
    // from which the original byte can be restored later.
    EXPECT_EQ(Run("B - 300"), GrError::BreakpointUpdateFailedAt);
    EXPECT_EQ(frame->MessageArgument(), "0300");
    EXPECT_EQ(DModel::BreakTable().Count(), 1);
    // Deleting by number goes through the same failure and must keep the entry too.
    EXPECT_EQ(Run("B -#1"), GrError::BreakpointUpdateFailedAt);
    EXPECT_EQ(DModel::BreakTable().Count(), 1);
    // With -1 no address is ignored any more, so the same deletion now succeeds while the target
    // is still running.
    comm->ignoreWriteAt = -1;
    EXPECT_EQ(Run("B -#1"), 0);
    EXPECT_EQ(DModel::BreakTable().Count(), 0);
    EXPECT_TRUE(MemoryClean());
    EXPECT_EQ(Run("HALT"), 0);
    EXPECT_TRUE(MemoryClean());
}

TEST_F(RunCommands, CallWhoseRunDoesNotStartEndsTheCall)
{
    Load(0x100, {NOP});
    Load(0x200, {RET});
    Load(0x3000, {BRK});
    SetPC(0x100);
    comm->runResult = GrError::NotASimulator;
    EXPECT_EQ(Run("CALL 200 3000"), GrError::NotASimulator);
    // No stop will come to end this call, so CALL has to end it itself when the run is refused.
    EXPECT_FALSE(CallInProgress());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(MemoryClean());
}

}  // namespace
