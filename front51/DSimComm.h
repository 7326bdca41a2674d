#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "debugger/target/DComm.h"
#include "front51/DSimCore.h"

namespace platform {
class Clock;
}

// A communications interface whose target is a simulator inside the debugger's process: the
// simulator's worker thread runs the CPU, every operation here takes the simulator's lock through
// its core, and the console output of the simulated program reaches the Output pane through the
// TTY ring. A processor's interface derives from it and supplies the simulator itself.
//
// Capabilities: single step, CALL, stop, reset and requests while running; no port I/O of its own.
// Breakpoint bytes are written through WriteMemory by the base algorithm.
class DSimComm : public DComm {
public:
    // The pause after the worker starts, before Open returns.
    static constexpr uint32_t kStartPauseMs = 200;

    ~DSimComm() override;

    // Closes first when open; starts the simulator (memory, peripherals, reset, worker) and then
    // pauses kStartPauseMs on the interface's clock.
    int Open(FrameUi& ui) override;
    // Stops the worker and waits for it, frees the memory and the peripherals. A run in progress
    // ends with it: nothing would ever report its stop.
    int Close() override;
    // After the TTY ring was emptied, console output that the simulator held back goes on.
    void ProcessMessage(unsigned kind, long value) override;
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override;
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override;
    int ReadRegisters(uint8_t* block, int size) override;
    int WriteRegisters(const uint8_t* block, int size) override;
    // -136: no ports of the simulator framework itself.
    int ReadPort(unsigned port, uint8_t* value) override;
    int WritePort(unsigned port, uint8_t value) override;
    int RunTarget(DCommCallback& callback) override;
    int SendKeyHit(char key) override;
    int FinishRunTarget(uint8_t* block, int size) override;
    // One instruction on the calling thread, reported like the end of a run; refused like a run.
    int StepOneInstruction(DCommCallback& callback) override;
    int StopTarget() override;
    int ResetTarget(CommandContext& frame) override;

    // The CPU executes instructions (distinct from the running state of a run).
    bool IsExecuting() { return Core().IsExecuting(); }

protected:
    DSimComm(int processorType, platform::Clock& clock);

    // The simulator's core: lock, worker, peripherals. Valid for the whole life of the object.
    virtual DSimCore& Core() = 0;
    // Sets up memory and peripherals from the interface's settings, resets the CPU and starts the
    // worker; 0 or the error (the simulator is then closed).
    virtual int StartSimulator() = 0;
    // Stops the worker and frees the memory and the peripherals.
    virtual int StopSimulator() = 0;

    // The side of this interface that the simulator's core calls.
    DSimCoreClient& CoreClient() { return m_client; }

    // -104 when the processor type that the target reported differs from the expected one.
    int CheckTargetType() const;

private:
    class Client final : public DSimCoreClient {
    public:
        explicit Client(DSimComm& comm) : m_comm(comm) {}
        bool IsRunning() const override { return m_comm.IsRunning(); }
        void PostCommMessage(unsigned kind, long value) override;
        unsigned RunTimeMs() const override;
        bool TrySaveTTYByte(char byte) override { return m_comm.TrySaveTTYByte(byte); }
        void ShowMessage(const std::string& text) override;

    private:
        DSimComm& m_comm;
    };

    // The producer side of the TTY ring that never drops: false when the ring is full. The core
    // calls it under its lock only, so there is one producer at a time.
    bool TrySaveTTYByte(char byte);

    // Posts the stop report when the run in progress is still owed one; true when it did.
    bool ReportStop();

    platform::Clock& m_clock;
    // Set when a run or step starts, cleared by the one stop report it gets: a stop that the worker
    // and StopTarget both see is reported once, and a run stopped before the worker ever executed
    // it is still reported.
    std::atomic<bool> m_stopOwed{false};
    Client m_client{*this};
};
