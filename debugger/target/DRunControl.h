#pragma once
#include "debugger/target/BreakPointTableEntry.h"
#include "debugger/target/DComm.h"
#include "debugger/core/MappedAddress.h"

class CommandContext;
class GrTextLines;

// Run control: the two callbacks that a run or step hands to the interface. DStepCallback drives
// STEP, NEXT and ISTEP; DGoCallback drives GO and CALL. Each reads the registers at the stop, takes
// out the breakpoints it put in, decides whether to go on, and at the end refreshes the panes and
// reports an error. Everything here runs on the user-interface thread: the interface's stop notice
// reaches TargetStopped through the posted communications message.
class DStepCallback : public DCommCallback {
public:
    // What the sequence does at each step.
    enum Kind { kStepInto = 1, kStepOver = 2, kInstructionStep = 3 };

    void ShowTTY_Byte(char c) override;
    // Status bar "Run time: %u.%u seconds", rounded up to a tenth.
    void ShowRunTime(unsigned milliseconds) override;
    int TargetStopped(DComm& comm) override;
    void EndRun(int error) override;
    // A stepping sequence ends after the step in progress: false when already asked (the second
    // HALT then stops the target at once).
    virtual bool RequestHalt();

    // Busy while this object drives a run or step, or the interface has a callback of a run.
    bool IsBusy() const;
    // False when this or the other callback is busy or the interface runs; otherwise takes the frame
    // and kind and becomes busy.
    bool Begin(CommandContext& frame, int kind);
    // Delay in ms between repeated steps (0: none); count of steps (0: no count).
    void SetRepeat(int delayMs, int count);
    // Back to idle; the step breakpoints must be out by now.
    void Clear();
    // Starts one step: the target's own single step for ISTEP, else one or two temporary breakpoints
    // where the instruction at the program counter can go next. 0 once the target runs (or a
    // simulated step has already been reported), else the error with nothing left in memory.
    int Step();
    // The stop after a step: 0 done, 1 another step runs, negative an error. `go`: the first step of
    // a run, which never repeats.
    int AfterStep(DComm& comm, bool go);
    // Takes the step breakpoints out of memory when they are in: 0, -137 or -138.
    int RemoveStepBreakpoints();

    int Kind() const { return m_kind; }
    int StepBreakpointCount() const { return m_stepCount; }
    CommandContext* Frame() const { return m_pFrame; }

protected:
    bool m_busy = false;
    bool m_haltRequested = false;
    CommandContext* m_pFrame = nullptr;
    GrTextLines* m_pOutput = nullptr;
    int m_kind = kStepInto;
    // Step breakpoints in target memory: 0, 1 or 2.
    int m_stepCount = 0;
    BreakPointTableEntry m_stepEntries[2];
    int m_delayMs = 0;
    // Remaining steps; 0 = no count.
    int m_repeat = 0;
};

class DGoCallback : public DStepCallback {
public:
    int TargetStopped(DComm& comm) override;
    bool RequestHalt() override { return false; }
    // Starts the run from `address`; with stepFirst one step without breakpoints comes first (a
    // breakpoint is at the start or covers it). 0 once running, else the error with nothing left in
    // memory.
    int Start(const MappedAddress& address, bool stepFirst);

private:
    bool m_stepFirst = false;
    MappedAddress m_startAddress;
};

// The run state of one debugging session, owned by the target model (DModel::RunState): the one step
// callback, the one go callback and the CALL in progress.
struct DRunState {
    DStepCallback step;
    DGoCallback go;
    // CALL: the execution address before the call, given back when the function returns to the call
    // address.
    bool callInProgress = false;
    MappedAddress callReturnPC;
};

// The current model's callbacks: only while DModel::GoodModel().
DStepCallback& TheStepCallback();
DGoCallback& TheGoCallback();
// True when `callback` is one of the two of the current model.
bool IsRunControlCallback(const DCommCallback* callback);

// The current model's CALL in progress; nothing happens, and none is in progress, without a model.
void BeginCall(const MappedAddress& returnPC);
void CancelCall();
bool CallInProgress();
// When a call is in progress and the execution address is the call address: the execution address
// goes back to where it was before the call and the call ends; true then.
bool RestoreAfterCall();
