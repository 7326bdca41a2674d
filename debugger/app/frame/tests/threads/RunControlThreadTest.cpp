// Runs whose stop is posted from the interface's own thread, as the simulator and the serial
// interface do; the headless frame delivers it when the user-interface thread pumps.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DRunControl.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Used both as the model's break instruction and as the byte the worker scans for; the two must
// agree or a run would pass its breakpoint.
constexpr uint8_t kBreak = 0xA5;

// A target whose run happens on a thread of its own: it "executes" to the first breakpoint byte,
// or, with no breakpoint ahead, waits until StopTarget. Memory is only read by that thread while
// the user-interface thread leaves it alone (the target runs), and the pc is handed over through
// the posted stop message.
class ThreadedComm : public DComm {
public:
    // Filled with zeros, which differ from kBreak, so a run with no breakpoint set finds nothing
    // to stop at.
    std::vector<uint8_t> memory = std::vector<uint8_t>(0x10000, 0);
    uint32_t pc = 0;
    // Why the last run ended: 1 at a breakpoint byte, 2 after StopTarget. The debugger sees it as
    // the STATE register.
    int state = 0;

    ThreadedComm() : DComm(4) { m_hasStop = true; }
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~ThreadedComm() override { Join(); }
    int Open(FrameUi& ui) override
    {
        m_open = true;
        return DComm::Open(ui);
    }
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override
    {
        page.reset();
        return status;
    }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        // Addresses wrap at 64 KB: two bytes read from 0xFFFF come from 0xFFFF and 0x0000.
        for (int i = 0; i < count; ++i)
            destination[i] = memory[(address.Address() + i) & 0xFFFF];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        for (int i = 0; i < count; ++i)
            memory[(address.Address() + i) & 0xFFFF] = source[i];
        return 0;
    }
    int ReadRegisters(uint8_t* block, int size) override
    {
        // The offsets must match those in ThreadRegs: PC in bytes 1 and 2, low byte first, and
        // STATE in byte 3. A pc of 0x150 becomes 0x50, 0x01. Byte 0, register A, is left as the
        // caller passed it.
        if (size >= 4) {
            block[1] = static_cast<uint8_t>(pc);
            block[2] = static_cast<uint8_t>(pc >> 8);
            block[3] = static_cast<uint8_t>(state);
        }
        return 0;
    }
    int WriteRegisters(const uint8_t* block, int size) override
    {
        // Only the pc is taken back; state is set by the run alone.
        if (size >= 4)
            pc = block[1] | (block[2] << 8);
        return 0;
    }
    int ReadPort(unsigned, uint8_t* value) override
    {
        *value = 0;
        return 0;
    }
    int WritePort(unsigned, uint8_t) override { return 0; }
    int RunTarget(DCommCallback& callback) override
    {
        // Assigning to a joinable std::thread would end the program, so an earlier worker is
        // joined first. With no worker alive, the stop flag can then be reset without the lock.
        Join();
        DComm::RunTarget(callback);
        m_stopRequested = false;
        m_worker = std::thread([this] {
            uint32_t at = pc;
            // The scan starts at the byte under pc and ends before 0xFFFF, so a break byte in the
            // last cell does not count. With pc 0 and a breakpoint at 0x150 it leaves at = 0x150.
            while (at < 0xFFFF && memory[at] != kBreak)
                ++at;
            if (at < 0xFFFF) {
                pc = at;
                state = 1;
            } else {
                std::unique_lock<std::mutex> lock(m_lock);
                // The condition is checked before sleeping, so a StopTarget that came first is not
                // missed. pc keeps its value on this path.
                m_wake.wait(lock, [this] { return m_stopRequested; });
                state = 2;
            }
            // Posted only after pc and state are final, since the stop message is what leads the
            // other thread to read them.
            PostMessageA(CM_RUN_TIME, 1200);
            PostMessageA(CM_STOPPED, 0);
        });
        return 0;
    }
    int FinishRunTarget(uint8_t* block, int size) override
    {
        // Joining before the read makes the worker's last writes to pc and state visible to this
        // thread.
        Join();
        ReadRegisters(block, size);
        return DComm::FinishRunTarget(block, size);
    }
    int StopTarget() override
    {
        {
            // The lock is held for the flag alone. The worker needs it to leave its wait, so
            // joining inside this scope would deadlock.
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopRequested = true;
        }
        m_wake.notify_all();
        Join();
        return 0;
    }

private:
    // Waits for the worker but does not ask it to stop: with no breakpoint ahead, StopTarget must
    // set the flag first.
    void Join()
    {
        if (m_worker.joinable())
            m_worker.join();
    }
    std::thread m_worker;
    // Guards m_stopRequested while a worker is running.
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopRequested = false;
};

class ThreadRegs : public DTargetRegs {
public:
    ThreadRegs() : DTargetRegs(4) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        // The second argument is the offset in the register block that ReadRegisters fills: A at
        // 0, the two-byte PC at 1, STATE at 3.
        Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 1, 0xFFFF, true, true));
        m_stateIndex = Add(std::make_unique<DTargetRegister>("STATE", 3, 0xFF, false, false));
        return 0;
    }
};

class RunControlThreads : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    std::string paneText;
    std::string errorText;
    HeadlessFrameUi ui{[this](const std::string& text) { paneText += text; },
                       [this](const std::string& text) { errorText += text; }};
    std::unique_ptr<ThreadedComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        auto regs = std::make_unique<ThreadRegs>();
        ASSERT_EQ(regs->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        const uint8_t breakInstruction[1] = {kBreak};
        info->SetBreakInstruction(breakInstruction, 1);
        // The model takes over info, data info and registers, but gets only a plain pointer to
        // comm, which the fixture keeps owning.
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
        comm = std::make_unique<ThreadedComm>();
        ASSERT_EQ(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, platform::TheSystemClock());
    }
    void TearDown() override
    {
        // Taken down from user to used: the frame first, then the model that holds the pointer to
        // comm, then comm itself, and the profile pointer last.
        frame.reset();
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }
    uint32_t PC() const
    {
        // Asks the model's registers instead of comm->pc, so the tests see the address the
        // debugger took over from the stop.
        MappedAddress exe;
        DModel::Registers().GetExeAddress(exe);
        return exe.Address();
    }
};

TEST_F(RunControlThreads, StopPostedFromTheTargetThreadEndsTheRun)
{
    // Copied before the breakpoint is set; equality at the end shows that the break byte was taken
    // out of memory again.
    const std::vector<uint8_t> image = comm->memory;
    ASSERT_EQ(frame->InterpretCommand("B 150"), 0);
    ASSERT_EQ(frame->InterpretCommand("GO"), 0);
    // The wait pumps the frame's messages: the stop arrives on this thread.
    ASSERT_EQ(frame->InterpretCommand("WAITFORSTOP 10"), 0);
    ui.PumpPosted();
    EXPECT_FALSE(comm->IsRunning());
    EXPECT_FALSE(TheGoCallback().IsBusy());
    EXPECT_EQ(PC(), 0x150u);
    EXPECT_EQ(comm->memory, image);
    // This is the 1200 the worker posted as CM_RUN_TIME, shown in seconds.
    EXPECT_EQ(ui.StatusText(), "Run time: 1.2 seconds");
    EXPECT_EQ(errorText, "");
}

TEST_F(RunControlThreads, StopNoticeAfterHaltIsIgnored)
{
    const std::vector<uint8_t> image = comm->memory;
    ASSERT_EQ(frame->InterpretCommand("GO"), 0);
    // No breakpoint is set, so the worker sleeps until StopTarget. That call joins it, which means
    // its two messages are already posted when it returns.
    ASSERT_EQ(frame->InterpretCommand("HALT"), 0);
    EXPECT_FALSE(comm->IsRunning());
    EXPECT_FALSE(TheGoCallback().IsBusy());
    ui.PumpPosted();  // the thread's stop notice: nobody runs any more
    EXPECT_FALSE(TheGoCallback().IsBusy());
    EXPECT_EQ(comm->memory, image);
    ASSERT_EQ(frame->InterpretCommand("B 20"), 0);
    ASSERT_EQ(frame->InterpretCommand("GO"), 0);  // run control is free for the next run
    ASSERT_EQ(frame->InterpretCommand("WAITFORSTOP 10"), 0);
    // The halted run left pc at 0, so the second scan starts there and reaches 0x20.
    EXPECT_EQ(PC(), 0x20u);
    EXPECT_EQ(errorText, "");
}

}  // namespace
