#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "front51/DSimPeripheral.h"

class DSimCpu;
class DSimMemory;

// What the simulator needs of the communications interface that owns it.
class DSimCoreClient {
public:
    virtual ~DSimCoreClient() = default;
    // The interface's running flag; read by the worker thread without the simulator's lock.
    virtual bool IsRunning() const = 0;
    // Posts a communications message (0 stopped, 1 run time in ms) to the user-interface thread; any thread.
    virtual void PostCommMessage(unsigned kind, long value) = 0;
    // Milliseconds since the run started; any thread.
    virtual unsigned RunTimeMs() const = 0;
    // Producer side of the console-output ring: false when the ring is full and the byte was not taken.
    // Called under the simulator's lock, by the worker or by the user-interface thread.
    virtual bool TrySaveTTYByte(char byte) = 0;
    // A message box on the user-interface thread.
    virtual void ShowMessage(const std::string& text) = 0;
};

// The processor-independent simulator: the one lock, the worker thread that runs the CPU in batches,
// the executing flag, the peripherals and the Output pane's owner. A communications interface owns one
// and forwards its operations; every operation below takes the lock.
class DSimCore final : public DSimPeripheralHost {
public:
    // Instructions per batch under the lock: bounds how long the user-interface thread waits for it.
    static constexpr int kBatchSize = 10;

    DSimCore(DSimMemory& memory, DSimCpu& cpu, DSimCoreClient& client);
    ~DSimCore() override;
    DSimCore(const DSimCore&) = delete;
    DSimCore& operator=(const DSimCore&) = delete;

    // Adds a peripheral (owned from now on) after its Attach succeeded; false when Attach refused.
    bool AddPeripheral(std::unique_ptr<DSimPeripheral> peripheral);

    // Marks the simulator open, resets CPU and peripherals and starts the worker thread. On a failed reset
    // the simulator is closed again and the reset's error returned.
    int Start();
    // Stops the worker and waits for it, frees the memory image, deletes the peripherals; 0.
    int Close();
    bool IsOpen() const { return m_open.load(); }

    // -11 when closed for all of these.
    int ReadMemory(unsigned page, unsigned address, unsigned char* dst, int count);
    int WriteMemory(unsigned page, unsigned address, const unsigned char* src, int count);
    int ReadRegisters(unsigned char* block, int size);
    int WriteRegisters(const unsigned char* block, int size);
    int ReadPort(unsigned port, unsigned char* value);
    int WritePort(unsigned port, unsigned char value);
    // Sets the executing flag and wakes the worker; the run goes on in the worker.
    int Run();
    // One instruction on the calling thread; posts "stopped" while the client still runs.
    int Step();
    // Clears the executing flag; the worker reports the stop once.
    int Stop();
    // CPU reset, then every peripheral's reset in list order; the CPU's result.
    int Reset();
    // A key for the Output pane's owner; nothing when there is none.
    int SendKeyHit(char key);
    // The consumer of the console-output ring made room: held output goes on.
    void NotifyTTYRoom();

    bool IsExecuting() const { return m_executing.load(); }
    // Bytes of console output held back because the ring was full.
    std::size_t HeldOutputCount();

    // Runs `action` under the simulator's lock, with the user-interface thread's priority.
    template <class Action> auto WithLock(Action&& action)
    {
        UiLock lock(*this);
        return action();
    }

    // DSimPeripheralHost.
    void SendTTYByte(char byte) override;
    void ClaimOutput(DSimPeripheral* peripheral) override;

private:
    // The lock as the user-interface thread takes it: while it waits, the worker does not take the lock
    // again, so the caller gets it after at most one batch.
    class UiLock {
    public:
        explicit UiLock(DSimCore& core);
        ~UiLock();
    private:
        DSimCore& m_core;
    };

    void WorkerLoop();
    void PulseWake();
    void WaitForWake(int timeoutMs);
    void GiveWayToUi();
    // Moves held output into the ring as far as it has room; true when nothing is held any more.
    bool FlushHeldOutput();

    DSimMemory& m_memory;
    DSimCpu& m_cpu;
    DSimCoreClient& m_client;

    std::atomic<bool> m_open{false};
    std::atomic<bool> m_workerFlag{false};   // the worker keeps running while set
    std::thread m_worker;                    // joined in Close: its end is the exit event

    std::mutex m_lock;                       // CPU, memory image, peripherals, held output
    std::atomic<bool> m_executing{false};    // written only under m_lock
    std::vector<std::unique_ptr<DSimPeripheral>> m_peripherals;   // guarded by m_lock
    DSimPeripheral* m_outputOwner = nullptr;                      // guarded by m_lock
    std::string m_heldOutput;                                     // guarded by m_lock

    // The wake event (auto-reset): a flag with a condition for blocking waits.
    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    std::atomic<bool> m_wakeSignalled{false};

    // User-interface callers waiting for m_lock, and the condition the worker waits on to let them in.
    std::atomic<int> m_uiWaiting{0};
    std::mutex m_handOffMutex;
    std::condition_variable m_handOffCondition;
};
