#include "front51/DSimCore.h"

#include <chrono>

#include "front51/DSimCpu.h"
#include "front51/DSimMemory.h"

namespace {

constexpr int kNotOpen = -11;
constexpr unsigned kCommStopped = 0;
constexpr unsigned kCommRunTime = 1;
constexpr int kIdleWaitMs = 10000;
constexpr int kAfterStopWaitMs = 10;
// Held console output is retried at this interval when no room notice comes.
constexpr int kOutputRetryMs = 10;
// The clock is read once per this many batches: a run-time report is due at most once a second.
constexpr unsigned kBatchesPerClockCheck = 256;
constexpr int kLockSpinAttempts = 4000;

}  // namespace

DSimCore::UiLock::UiLock(DSimCore& core) : m_core(core)
{
    m_core.m_uiWaiting.fetch_add(1);
    // A batch holds the lock for well under a microsecond: trying a while is cheaper than sleeping on it.
    for (int attempt = 0; attempt < kLockSpinAttempts; ++attempt) {
        if (m_core.m_lock.try_lock())
            return;
    }
    m_core.m_lock.lock();
}

DSimCore::UiLock::~UiLock()
{
    m_core.m_lock.unlock();
    if (m_core.m_uiWaiting.fetch_sub(1) == 1) {
        { std::lock_guard<std::mutex> handOff(m_core.m_handOffMutex); }
        m_core.m_handOffCondition.notify_all();
    }
}

DSimCore::DSimCore(DSimMemory& memory, DSimCpu& cpu, DSimCoreClient& client)
    : m_memory(memory), m_cpu(cpu), m_client(client)
{
}

DSimCore::~DSimCore()
{
    Close();
}

bool DSimCore::AddPeripheral(std::unique_ptr<DSimPeripheral> peripheral)
{
    UiLock lock(*this);
    const bool attached = peripheral->Attach();
    m_peripherals.push_back(std::move(peripheral));
    return attached;
}

int DSimCore::Start()
{
    m_open.store(true);
    if (int rc = Reset(); rc != 0) {
        Close();
        return rc;
    }
    m_workerFlag.store(true);
    m_worker = std::thread([this] { WorkerLoop(); });
    return 0;
}

int DSimCore::Close()
{
    if (!m_open.load())
        return 0;
    if (m_workerFlag.exchange(false)) {
        PulseWake();
        { std::lock_guard<std::mutex> handOff(m_handOffMutex); }
        m_handOffCondition.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    UiLock lock(*this);
    m_executing.store(false);
    m_memory.Clear();
    m_peripherals.clear();   // a peripheral's destructor may release the Output pane through this host
    m_outputOwner = nullptr;
    m_heldOutput.clear();
    m_open.store(false);
    return 0;
}

int DSimCore::ReadMemory(unsigned page, unsigned address, unsigned char* dst, int count)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.ReadMemory(page, address, dst, count);
}

int DSimCore::WriteMemory(unsigned page, unsigned address, const unsigned char* src, int count)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.WriteMemory(page, address, src, count);
}

int DSimCore::ReadRegisters(unsigned char* block, int size)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.GetRegisterBlock(block, size);
}

int DSimCore::WriteRegisters(const unsigned char* block, int size)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.PutRegisterBlock(block, size);
}

int DSimCore::ReadPort(unsigned port, unsigned char* value)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.ReadPort(port, value);
}

int DSimCore::WritePort(unsigned port, unsigned char value)
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    return m_cpu.WritePort(port, value);
}

int DSimCore::Run()
{
    {
        UiLock lock(*this);
        if (!m_open.load())
            return kNotOpen;
        m_executing.store(true);
    }
    PulseWake();
    return 0;
}

int DSimCore::Step()
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    FlushHeldOutput();
    if (int rc = m_cpu.ExecuteInstruction(); rc != 0)
        return rc;
    if (m_client.IsRunning())
        m_client.PostCommMessage(kCommStopped, 0);
    return 0;
}

int DSimCore::Stop()
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    m_executing.store(false);
    return 0;
}

int DSimCore::Reset()
{
    UiLock lock(*this);
    if (!m_open.load())
        return kNotOpen;
    const int rc = m_cpu.ResetCpu();
    for (const auto& peripheral : m_peripherals)
        peripheral->Reset();
    return rc;
}

int DSimCore::SendKeyHit(char key)
{
    UiLock lock(*this);
    if (m_outputOwner)
        m_outputOwner->KeyHit(key);
    return 0;
}

void DSimCore::NotifyTTYRoom()
{
    {
        UiLock lock(*this);
        FlushHeldOutput();
    }
    PulseWake();
}

std::size_t DSimCore::HeldOutputCount()
{
    UiLock lock(*this);
    return m_heldOutput.size();
}

void DSimCore::SendTTYByte(char byte)
{
    // Output that finds the ring full is held, in order, and the CPU pauses after this instruction until
    // the ring has room: a program that writes faster than the Output pane reads loses nothing.
    if (m_heldOutput.empty() && m_client.TrySaveTTYByte(byte))
        return;
    m_heldOutput.push_back(byte);
    m_cpu.RequestPause();
}

void DSimCore::ClaimOutput(DSimPeripheral* peripheral)
{
    if (m_outputOwner && peripheral && peripheral != m_outputOwner) {
        m_client.ShowMessage("Only one peripheral can access Output Window");
        return;
    }
    m_outputOwner = peripheral;
}

bool DSimCore::FlushHeldOutput()
{
    std::size_t taken = 0;
    while (taken < m_heldOutput.size() && m_client.TrySaveTTYByte(m_heldOutput[taken]))
        ++taken;
    m_heldOutput.erase(0, taken);
    return m_heldOutput.empty();
}

void DSimCore::PulseWake()
{
    {
        std::lock_guard<std::mutex> guard(m_wakeMutex);
        m_wakeSignalled.store(true);
    }
    m_wakeCondition.notify_one();
}

void DSimCore::WaitForWake(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_wakeMutex);
    m_wakeCondition.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_wakeSignalled.load(); });
    m_wakeSignalled.store(false);
}

void DSimCore::GiveWayToUi()
{
    if (m_uiWaiting.load() == 0)
        return;
    std::unique_lock<std::mutex> guard(m_handOffMutex);
    m_handOffCondition.wait(guard, [this] { return m_uiWaiting.load() == 0 || !m_workerFlag.load(); });
}

void DSimCore::WorkerLoop()
{
    using Clock = std::chrono::steady_clock;
    auto lastReport = Clock::now();
    bool wasExecuting = false;
    int waitMs = kIdleWaitMs;
    unsigned batchesSinceClockCheck = 0;
    while (m_workerFlag.load()) {
        if (m_client.IsRunning()) {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_heldOutput.empty() && !FlushHeldOutput()) {
                // The ring is still full: wait for the consumer's room notice before the CPU goes on.
                lock.unlock();
                WaitForWake(kOutputRetryMs);
                continue;
            }
            if (m_executing.load(std::memory_order_relaxed)) {
                if (m_cpu.ExecuteBatch(kBatchSize) == DSimBatchEnd::Breakpoint)
                    m_executing.store(false);
                if (++batchesSinceClockCheck >= kBatchesPerClockCheck || !m_executing.load()) {
                    batchesSinceClockCheck = 0;
                    const auto now = Clock::now();
                    if (now - lastReport > std::chrono::milliseconds(1000)) {
                        m_client.PostCommMessage(kCommRunTime, static_cast<long>(m_client.RunTimeMs()));
                        lastReport = now;
                    }
                }
                wasExecuting = true;
                waitMs = 0;
            } else if (wasExecuting) {
                wasExecuting = false;
                m_client.PostCommMessage(kCommStopped, 0);
                waitMs = kAfterStopWaitMs;
            }
        } else {
            // A run that the interface ended by itself (HALT, RESET) needs no stop report: one kept for
            // later would end the next step or run the moment it starts.
            wasExecuting = false;
            waitMs = kIdleWaitMs;
        }
        if (waitMs == 0) {
            // The wait of 0 ms between batches: take a pending wake without blocking, and let a waiting
            // user-interface call have the lock before the next batch.
            if (m_wakeSignalled.load(std::memory_order_relaxed))
                m_wakeSignalled.store(false);
            GiveWayToUi();
        } else {
            WaitForWake(waitMs);
        }
    }
}
