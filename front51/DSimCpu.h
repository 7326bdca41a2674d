#pragma once

// How a batch of instructions ended.
enum class DSimBatchEnd {
    Completed,    // all instructions of the batch ran
    Breakpoint,   // the breakpoint byte was fetched: the run is over, PC stays on it
    Paused,       // a pause was requested (console output waits for room): the run goes on later
};

// The processor side of the simulator, driven by DSimCore under its lock. One subclass per processor.
class DSimCpu {
public:
    virtual ~DSimCpu() = default;

    // The raw register block of the front end; -104 when size is too small.
    virtual int GetRegisterBlock(unsigned char* block, int size) = 0;
    virtual int PutRegisterBlock(const unsigned char* block, int size) = 0;
    // One instruction; a breakpoint byte leaves PC on it. 0 or an error code.
    virtual int ExecuteInstruction() = 0;
    virtual int ResetCpu() = 0;
    // Up to maxCount instructions back to back; the run loop's fast path.
    virtual DSimBatchEnd ExecuteBatch(int maxCount) = 0;
    // Ends the current batch after the instruction in progress.
    virtual void RequestPause() = 0;

    // The debugger's memory access by page; 0 or an error code.
    virtual int ReadMemory(unsigned page, unsigned address, unsigned char* dst, int count) = 0;
    virtual int WriteMemory(unsigned page, unsigned address, const unsigned char* src, int count) = 0;
    virtual int ReadPort(unsigned port, unsigned char* value) = 0;
    virtual int WritePort(unsigned port, unsigned char value) = 0;
};
