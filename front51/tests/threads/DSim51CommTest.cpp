// The simulated 8051 through the debugger's communications interface: open and close, memory by
// page, the register block, runs, steps and stops reported through the frame's message queue, the
// UART's output through the TTY ring, and the settings in the profile.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "front51/DSim51Comm.h"
#include "front51/DSim51SettingsPage.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrRegistryManager.h"
#include "platform/Clock.h"

namespace {

// Drives the simulated 8051 through DSim51Comm with small hand-assembled programs written to code
// memory, then checks memory, registers, stops and output. The SimulatedTarget fixture owns an
// in-memory profile, a headless frame, a clock that never sleeps and the interface under test. A
// typical test calls OpenTarget, writes a program, starts it with RunTarget or StepOneInstruction,
// and pumps the frame's messages until RecordingCallback counts a stop. That callback calls
// FinishRunTarget, which fills the register block the test examines and ends the running state.
// Registers and runs are refused until GetTargetStatus has been called, so OpenTarget asks for it.
constexpr unsigned kPageData = 0x0;
// On this page the address is a bit address and each byte transferred stands for one bit, 0 or 1
// when read.
constexpr unsigned kPageBit = 0xB;
constexpr unsigned kPageCode = 0xC;
constexpr unsigned kPageXdata = 0xD;
constexpr unsigned kPageDirect = 0xF;
// The offsets below run from 0 to 18, hence 19 bytes. A block one byte shorter is refused with
// WrongTargetType.
constexpr int kBlockSize = 19;
// The one opcode the 8051 instruction set leaves undefined, so no real instruction is mistaken for
// a breakpoint.
constexpr uint8_t kBreak = 0xA5;

// Register block offsets.
constexpr int kState = 0, kPg = 1, kPsw = 2, kDpl = 3, kDph = 4, kIe = 5, kA = 6, kB = 7, kR0 = 8, kPcLow = 16,
              kPcHigh = 17, kSp = 18;

// Sleeps are recorded and pass at once.
class RecordingClock : public platform::Clock {
public:
    uint64_t TickMs() override { return m_now; }
    void SleepMs(uint32_t delayMs) override
    {
        // The list lets a test check the length of a pause without waiting for it. Only m_now
        // moves on.
        sleeps.push_back(delayMs);
        m_now += delayMs;
    }
    std::vector<uint32_t> sleeps;

private:
    uint64_t m_now = 0;
};

// A run's callback as the run control would be: at the stop it reads the registers, which ends the
// running state.
class RecordingCallback : public DCommCallback {
public:
    // A zero byte marks the end of a batch instead of being output, so a program under test must
    // not print NUL. The bytes 'O', 'K', 0 leave "OK" in `output` and "OK|" in `shown`.
    void ShowTTY_Byte(char c) override
    {
        if (c == 0) {
            ++batchEnds;
            shown += '|';
        } else {
            output += c;
            shown += c;
        }
    }
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm& comm) override
    {
        ++stops;
        // Cleared at each stop, so that registers left from an earlier step cannot satisfy a later
        // check.
        block.assign(kBlockSize, 0);
        finishResult = comm.FinishRunTarget(block.data(), kBlockSize);
        return 0;
    }
    void EndRun(int) override {}

    int stops = 0;
    // Starts as non-zero: a test that expects 0 fails unless FinishRunTarget was really called and
    // succeeded.
    int finishResult = 1;
    int batchEnds = 0;
    std::string output;
    // The bytes with each end of a batch as '|'.
    std::string shown;
    // Empty until the first stop, so index it only after `stops` has been seen to rise.
    std::vector<uint8_t> block;
};

class SimulatedTarget : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so `profile` is ready when it becomes the
    // current store. Each test gets its own store and never sees settings kept by another.
    SimulatedTarget() { GrProfileStore::SetCurrent(&profile); }
    ~SimulatedTarget() override
    {
        // The interface goes while the store, the frame and the clock still exist. The global
        // pointer is cleared next, before `profile` itself is destroyed.
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    // A fatal assertion in a helper returns only from the helper, so the calling test goes on
    // after a failure here. Calling it again replaces the interface with a new one.
    void OpenTarget()
    {
        comm = std::make_unique<DSim51Comm>(kProcessor8051, clock);
        ASSERT_EQ(comm->Open(ui), 0);
        DTargetInfo info;
        ASSERT_EQ(comm->GetTargetStatus(info), 0);
    }
    void Write(unsigned page, unsigned address, std::vector<uint8_t> bytes)
    {
        ASSERT_EQ(comm->WriteMemory(MappedAddress(page, address), bytes.data(), static_cast<int>(bytes.size())), 0);
    }
    std::vector<uint8_t> Read(unsigned page, unsigned address, int count)
    {
        // The 0x5A filling exposes a read that reports success but leaves the buffer untouched,
        // above all where zeros are expected.
        std::vector<uint8_t> bytes(static_cast<size_t>(count), 0x5A);
        EXPECT_EQ(comm->ReadMemory(MappedAddress(page, address), bytes.data(), count), 0);
        return bytes;
    }
    // Usable only while the target is not running: during a run ReadRegisters answers
    // TargetRunning, whereas memory can still be read.
    std::vector<uint8_t> Registers()
    {
        std::vector<uint8_t> block(kBlockSize, 0);
        EXPECT_EQ(comm->ReadRegisters(block.data(), kBlockSize), 0);
        return block;
    }
    // Handles the posted messages until `done` holds; false when it never does.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // Measured on the real steady clock, not on `clock`: the simulator's worker is a real
        // thread and needs real time to get on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Pumped before the test of `done`, because callbacks run from here, on the test's own
            // thread. `done` may therefore read the callback's fields without a lock.
            ui.PumpPosted();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    GrMemoryProfileStore profile;
    std::string errorBoxes;
    HeadlessFrameUi ui{[](const std::string&) {}, [this](const std::string& text) { errorBoxes += text; }};
    RecordingClock clock;
    // Declared last, so that it would be destroyed before the frame and the clock it was given.
    std::unique_ptr<DSim51Comm> comm;
};

TEST_F(SimulatedTarget, OpenPausesOnItsClockAndCloseFreesTheMemory)
{
    OpenTarget();
    EXPECT_TRUE(comm->IsOpen());
    // One pause for one Open. It went to the recording clock, so the test did not wait for it.
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], DSimComm::kStartPauseMs);
    Write(kPageXdata, 0x1234, {0x11, 0x22});
    Write(kPageData, 0x40, {0x33});

    EXPECT_EQ(comm->Close(), 0);
    EXPECT_FALSE(comm->IsOpen());
    uint8_t byte = 0;
    // A closed interface refuses memory and status calls alike, instead of answering from the old
    // contents.
    EXPECT_EQ(comm->ReadMemory(MappedAddress(kPageXdata, 0x1234), &byte, 1), GrError::CannotInitComms);
    EXPECT_EQ(comm->WriteMemory(MappedAddress(kPageXdata, 0x1234), &byte, 1), GrError::CannotInitComms);
    DTargetInfo info;
    EXPECT_EQ(comm->GetTargetStatus(info), GrError::CannotInitComms);

    // The same object can be opened again, and the bytes written before Close now read as zero.
    ASSERT_EQ(comm->Open(ui), 0);
    EXPECT_EQ(Read(kPageXdata, 0x1234, 2), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(Read(kPageData, 0x40, 1), (std::vector<uint8_t>{0}));
    // Opening an open interface closes it first: memory starts afresh.
    Write(kPageCode, 0x10, {0x77});
    ASSERT_EQ(comm->Open(ui), 0);
    EXPECT_EQ(Read(kPageCode, 0x10, 1), (std::vector<uint8_t>{0}));
}

TEST_F(SimulatedTarget, TargetStatusDescribesTheSimulated8051)
{
    OpenTarget();
    DTargetInfo info;
    ASSERT_EQ(comm->GetTargetStatus(info), 0);
    EXPECT_EQ(info.ProcessorType(), kProcessor8051);
    ASSERT_EQ(info.BreakLength(), 1);
    EXPECT_EQ(info.BreakBytes()[0], kBreak);
    EXPECT_EQ(info.TargetBufferSize(), 128);
    EXPECT_EQ(info.MappedLow(), 0u);
    // The full 64 KB range is reported as mapped because the pages have separate spaces by
    // default. With one address space the high end is 0 instead.
    EXPECT_EQ(info.MappedHigh(), 0xFFFFu);
    EXPECT_EQ(info.TargetName(), "Simulated 8051");
}

TEST_F(SimulatedTarget, EachPageReachesItsOwnSpace)
{
    OpenTarget();
    // Each case writes through one page and reads through another, or the same one, to show
    // whether the two share storage.
    struct PageCase {
        const char* name;
        unsigned writePage, writeAddress;
        std::vector<uint8_t> written;
        unsigned readPage, readAddress;
        std::vector<uint8_t> expected;
    };
    // The cases share one open target and leave their bytes behind, so a new case must not expect
    // zeros where an earlier one wrote. Bit addresses below 0x80 count through RAM from 0x20: 0x0F
    // is byte 0x20 + 1, bit 7, giving 0x80. From 0x80 up they lie in the SFR at the address with
    // its low three bits cleared: 0xF1 is bit 1 of 0xF0. Writing 0x40 to a bit sets it just as 1
    // does, since any non-zero value counts.
    const PageCase cases[] = {
        {"internal RAM as direct bytes below 0x80", kPageData, 0x30, {0x12, 0x34}, kPageDirect, 0x30, {0x12, 0x34}},
        {"upper internal RAM is not the SFRs", kPageData, 0xE0, {0x99}, kPageDirect, 0xE0, {0x00}},
        {"an SFR written as a direct byte", kPageDirect, 0x8C, {0x5B}, kPageDirect, 0x8C, {0x5B}},
        {"bit 0x03 is bit 3 of RAM 0x20", kPageData, 0x20, {0x08}, kPageBit, 0x02, {0, 1, 0}},
        {"bit 0x0F is bit 7 of RAM 0x21", kPageBit, 0x0F, {0x40}, kPageData, 0x21, {0x80}},
        {"bit 0xF1 is bit 1 of B", kPageBit, 0xF1, {1}, kPageDirect, 0xF0, {0x02}},
        {"code is apart from external data", kPageCode, 0x100, {0xC0, 0xDE}, kPageXdata, 0x100, {0, 0}},
        {"external data is apart from internal RAM", kPageXdata, 0x50, {0xEE}, kPageData, 0x50, {0}},
        {"code reads back", kPageCode, 0xFFFF, {0xAB}, kPageCode, 0xFFFF, {0xAB}},
        {"a page the 8051 lacks takes writes and succeeds", 0x5, 0x10, {0x42}, kPageCode, 0x10, {0}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.writePage, c.writeAddress, c.written);
        EXPECT_EQ(Read(c.readPage, c.readAddress, static_cast<int>(c.expected.size())), c.expected);
    }
    // B written through the bit space shows in the register block.
    EXPECT_EQ(Registers()[kB], 0x02);
}

TEST_F(SimulatedTarget, OneAddressSpaceWhenTheProfileSaysSo)
{
    // Constructed with true the manager stores the values passed to it, with false it loads them.
    // The setting must be stored before OpenTarget, because Open reads the profile.
    GrRegistryManager store(kDSim51SettingsSection, true);
    bool multiple = false;
    store.Boolean("Use Multiple Address Spaces", multiple);
    OpenTarget();
    // One byte written as code must appear at the same address through the external and internal
    // data pages.
    Write(kPageCode, 0x40, {0x66});
    EXPECT_EQ(Read(kPageXdata, 0x40, 1), (std::vector<uint8_t>{0x66}));
    EXPECT_EQ(Read(kPageData, 0x40, 1), (std::vector<uint8_t>{0x66}));
    DTargetInfo info;
    ASSERT_EQ(comm->GetTargetStatus(info), 0);
    EXPECT_EQ(info.MappedHigh(), 0u);
    // With a single space the block's page is 0 instead of the code page.
    EXPECT_EQ(Registers()[kPg], 0);
}

TEST_F(SimulatedTarget, RegisterBlockRoundTripAndBankSwitch)
{
    OpenTarget();
    std::vector<uint8_t> reset = Registers();
    EXPECT_EQ(reset[kState], 1);
    // The same number as kPageCode: the program counter is reported as an address on the code
    // page.
    EXPECT_EQ(reset[kPg], 0x0C);
    EXPECT_EQ(reset[kSp], 0x07);
    // The shift binds tighter than the OR, so this is low byte | (high byte << 8).
    EXPECT_EQ(reset[kPcLow] | reset[kPcHigh] << 8, 0);

    std::vector<uint8_t> block(kBlockSize, 0);
    block[kPsw] = 0x00;
    block[kDpl] = 0x34;
    block[kDph] = 0x12;
    block[kIe] = 0x81;
    block[kA] = 0x07;   // odd parity: P set
    block[kB] = 0x42;
    for (int r = 0; r < 8; ++r)
        block[static_cast<size_t>(kR0 + r)] = static_cast<uint8_t>(0x10 + r);
    block[kPcLow] = 0xCD;
    block[kPcHigh] = 0xAB;
    block[kSp] = 0x60;
    ASSERT_EQ(comm->WriteRegisters(block.data(), kBlockSize), 0);
    std::vector<uint8_t> back = Registers();
    EXPECT_EQ(back[kDpl], 0x34);
    EXPECT_EQ(back[kDph], 0x12);
    EXPECT_EQ(back[kIe], 0x81);
    EXPECT_EQ(back[kA], 0x07);
    // PSW was written as 0x00 but reads 0x01: bit 0 is parity, which follows A, and 0x07 has three
    // bits set.
    EXPECT_EQ(back[kPsw], 0x01);
    EXPECT_EQ(back[kB], 0x42);
    EXPECT_EQ(back[kPcLow] | back[kPcHigh] << 8, 0xABCD);
    EXPECT_EQ(back[kSp], 0x60);
    // Bank 0 is selected, so R0 to R7 are the first eight bytes of internal RAM.
    EXPECT_EQ(Read(kPageData, 0, 8), (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));

    // Switching to bank 1 shows that bank's registers, internal RAM 0x08-0x0F.
    Write(kPageData, 0x08, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7});
    // 0x08 sets the lower bank select bit of PSW, which selects bank 1. The R0 to R7 entries in
    // `back` still hold 0x10 to 0x17 from bank 0.
    back[kPsw] = 0x08;
    ASSERT_EQ(comm->WriteRegisters(back.data(), kBlockSize), 0);
    // WriteRegisters has changed the caller's block: on a bank switch the register entries are
    // reloaded from the new bank, not written over it. Otherwise changing PSW would put bank 0's
    // values into bank 1.
    EXPECT_EQ(back[kR0], 0xA0);
    EXPECT_EQ(back[kR0 + 7], 0xA7);
    EXPECT_EQ(Registers()[kR0 + 3], 0xA3);

    EXPECT_EQ(comm->ReadRegisters(block.data(), kBlockSize - 1), GrError::WrongTargetType);
    EXPECT_EQ(comm->WriteRegisters(block.data(), kBlockSize - 1), GrError::WrongTargetType);
}

TEST_F(SimulatedTarget, RegistersWaitForTheTargetStatus)
{
    comm = std::make_unique<DSim51Comm>(kProcessor8051, clock);
    ASSERT_EQ(comm->Open(ui), 0);
    std::vector<uint8_t> block(kBlockSize, 0);
    // Open alone is not enough: until GetTargetStatus has told the interface which processor it
    // has, the register layout is not accepted.
    EXPECT_EQ(comm->ReadRegisters(block.data(), kBlockSize), GrError::WrongTargetType);
    RecordingCallback callback;
    EXPECT_EQ(comm->RunTarget(callback), GrError::WrongTargetType);
    // The refused run must not leave the interface in the running state, where later calls would
    // answer TargetRunning.
    EXPECT_FALSE(comm->IsRunning());

    // An interface made for another processor is told so by the target.
    auto other = std::make_unique<DSim51Comm>(7, clock);
    ASSERT_EQ(other->Open(ui), 0);
    DTargetInfo info;
    ASSERT_EQ(other->GetTargetStatus(info), 0);
    EXPECT_EQ(info.ProcessorType(), kProcessor8051);
    // Here the status has been read, but the processor found differs from the 7 the interface was
    // made for, so the refusal stays.
    EXPECT_EQ(other->ReadRegisters(block.data(), kBlockSize), GrError::WrongTargetType);
}

TEST_F(SimulatedTarget, RunStopsAtTheBreakpointByteThroughTheMessageQueue)
{
    OpenTarget();
    // MOV 30h,#5Ah; MOV A,#3; INC A; breakpoint
    Write(kPageCode, 0, {0x75, 0x30, 0x5A, 0x74, 0x03, 0x04, kBreak});
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    EXPECT_TRUE(comm->IsRunning());
    // The callback is held for the length of the run and dropped once FinishRunTarget has ended
    // it.
    EXPECT_EQ(comm->CurrentCallback(), &callback);
    // The stop arrives only when the frame handles its messages, never inside a call.
    EXPECT_EQ(callback.stops, 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    EXPECT_EQ(callback.stops, 1);
    EXPECT_EQ(callback.finishResult, 0);
    EXPECT_FALSE(comm->IsRunning());
    EXPECT_EQ(comm->CurrentCallback(), nullptr);
    // The three instructions take 3 + 2 + 1 bytes, so PC stays at 6, on the breakpoint byte and
    // not behind it. A was loaded with 3 and incremented to 4.
    EXPECT_EQ(callback.block[kPcLow], 6);
    EXPECT_EQ(callback.block[kA], 4);
    EXPECT_EQ(Read(kPageData, 0x30, 1), (std::vector<uint8_t>{0x5A}));
}

TEST_F(SimulatedTarget, StepExecutesOneInstructionAndReportsLikeARun)
{
    OpenTarget();
    Write(kPageCode, 0, {0x04, 0x04, kBreak});   // INC A; INC A
    RecordingCallback callback;
    ASSERT_EQ(comm->StepOneInstruction(callback), 0);
    // Even a single step reports through the queue, so the callback has not been entered when the
    // call returns.
    EXPECT_EQ(callback.stops, 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    EXPECT_EQ(callback.block[kA], 1);
    EXPECT_EQ(callback.block[kPcLow], 1);
    EXPECT_FALSE(comm->IsRunning());

    // Goes on from PC 1 without any registers being written in between. The count of stops is
    // cumulative, hence the wait for more than one.
    ASSERT_EQ(comm->StepOneInstruction(callback), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 1; }));
    EXPECT_EQ(callback.block[kA], 2);
    EXPECT_EQ(callback.block[kPcLow], 2);
    // The worker reported nothing of its own: each step gave one stop.
    EXPECT_EQ(callback.stops, 2);
}

TEST_F(SimulatedTarget, StepOfAClosedOrRunningSimulatorIsRefused)
{
    RecordingCallback callback;
    comm = std::make_unique<DSim51Comm>(kProcessor8051, clock);
    // This interface was constructed but never opened, and that is reported ahead of the missing
    // target status.
    EXPECT_EQ(comm->StepOneInstruction(callback), GrError::CannotInitComms);
    EXPECT_EQ(comm->RunTarget(callback), GrError::CannotInitComms);
    EXPECT_FALSE(comm->IsRunning());

    OpenTarget();
    Write(kPageCode, 0, {0x80, 0xFE});   // SJMP $
    // The program jumps to itself and never ends by itself, so the calls below surely meet a
    // running target.
    ASSERT_EQ(comm->RunTarget(callback), 0);
    EXPECT_EQ(comm->StepOneInstruction(callback), GrError::TargetRunning);
    EXPECT_EQ(comm->RunTarget(callback), GrError::TargetRunning);
    std::vector<uint8_t> block(kBlockSize, 0);
    EXPECT_EQ(comm->ReadRegisters(block.data(), kBlockSize), GrError::TargetRunning);
    ASSERT_EQ(comm->StopTarget(), 0);
    // The running state ends only when the posted stop is handled, so it is pumped through before
    // Close.
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));

    ASSERT_EQ(comm->Close(), 0);
    EXPECT_EQ(comm->StepOneInstruction(callback), GrError::CannotInitComms);
    EXPECT_EQ(comm->StopTarget(), GrError::CannotInitComms);
    EXPECT_FALSE(comm->IsRunning());
}

TEST_F(SimulatedTarget, StopWhileRunningEndsTheRunOnce)
{
    OpenTarget();
    // INC takes 0x200-0x201 and SJMP 0x202-0x203. The displacement 0xFC is -4, counted from 0x204,
    // which leads back to 0x200.
    Write(kPageCode, 0x200, {0x05, 0x40, 0x80, 0xFC});   // INC 40h; SJMP back
    std::vector<uint8_t> block = Registers();
    block[kPcLow] = 0x00;
    block[kPcHigh] = 0x02;
    ASSERT_EQ(comm->WriteRegisters(block.data(), kBlockSize), 0);
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    EXPECT_TRUE(comm->IsExecuting());
    // The loop runs: the counter moves while the target runs, read through the interface.
    const uint8_t first = Read(kPageData, 0x40, 1)[0];
    // The counter is one byte and wraps, so the test waits for a different value, not a greater
    // one.
    ASSERT_TRUE(PumpUntil([&] { return Read(kPageData, 0x40, 1)[0] != first; }));
    ASSERT_EQ(comm->StopTarget(), 0);
    // StopTarget ends execution before it returns, but the stop still has to be pumped through the
    // queue to reach the callback.
    EXPECT_FALSE(comm->IsExecuting());
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    const unsigned pc = callback.block[kPcLow] | callback.block[kPcHigh] << 8;
    // A stop falls between instructions, so PC is at one of the loop's two instruction starts,
    // never inside one.
    EXPECT_TRUE(pc == 0x200 || pc == 0x202) << pc;
    // Later passes of the worker report nothing more.
    ASSERT_EQ(comm->StepOneInstruction(callback), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 1; }));
    // One more pass over the queue gives a surplus stop message the chance to show up in the
    // count.
    ui.PumpPosted();
    EXPECT_EQ(callback.stops, 2);
}

TEST_F(SimulatedTarget, ResetPutsTheCpuBackAndEndsExecution)
{
    OpenTarget();
    CLibraryApp services;
    // ResetTarget takes the main frame as its argument; the test needs it for nothing else.
    CMainFrame frame(ui, services, clock);
    Write(kPageCode, 0x10, {0x80, 0xFE});   // SJMP $
    Write(kPageData, 0x50, {0x77});
    std::vector<uint8_t> block = Registers();
    block[kPcLow] = 0x10;
    block[kA] = 0x55;
    block[kSp] = 0x30;
    ASSERT_EQ(comm->WriteRegisters(block.data(), kBlockSize), 0);
    // P1 is set to 0x00 so that the 0xFF found after the reset can only come from the reset.
    Write(kPageDirect, 0x90, {0x00});   // P1
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // RESET while running ends the running state first, as the RESET command does.
    comm->SetNotRunning();
    ASSERT_EQ(comm->ResetTarget(frame), 0);
    EXPECT_FALSE(comm->IsExecuting());
    block = Registers();
    // PC, A, SP and the port return to their reset values, while the RAM byte at 0x50 keeps 0x77:
    // a reset does not clear memory.
    EXPECT_EQ(block[kPcLow] | block[kPcHigh] << 8, 0);
    EXPECT_EQ(block[kA], 0);
    EXPECT_EQ(block[kSp], 7);
    EXPECT_EQ(Read(kPageDirect, 0x90, 1), (std::vector<uint8_t>{0xFF}));
    EXPECT_EQ(Read(kPageData, 0x50, 1), (std::vector<uint8_t>{0x77}));
    // A step after the reset runs one instruction and no more.
    Write(kPageCode, 0, {0x04, 0x04, 0x04, kBreak});
    ASSERT_EQ(comm->StepOneInstruction(callback), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    // Had execution gone on after the reset, PC would have moved past 1 towards the breakpoint at
    // 3.
    EXPECT_EQ(callback.block[kPcLow], 1);
}

TEST_F(SimulatedTarget, PortsAreDirectBytes)
{
    OpenTarget();
    ASSERT_EQ(comm->WritePort(0x90, 0x3C), 0);
    EXPECT_EQ(Read(kPageDirect, 0x90, 1), (std::vector<uint8_t>{0x3C}));
    uint8_t value = 0;
    ASSERT_EQ(comm->ReadPort(0xB0, &value), 0);
    EXPECT_EQ(value, 0xFF);   // P3 after reset
}

// The program writes SBUF and waits for TI, like a console's putchar.
std::vector<uint8_t> PutcharLoop(const std::vector<uint8_t>& text, uint8_t endOpcode)
{
    std::vector<uint8_t> code;
    // Eight bytes for each character. The JNB displacement 0xFD is -3, the length of that
    // instruction, so it repeats itself until TI is set.
    for (uint8_t c : text)
        code.insert(code.end(), {0x75, 0x99, c, 0x30, 0x99, 0xFD, 0xC2, 0x99});   // MOV SBUF,#c; JNB TI,$; CLR TI
    code.push_back(endOpcode);
    // SJMP needs a displacement byte and gets one that makes it loop on itself. Other end opcodes
    // are taken as complete in one byte.
    if (endOpcode == 0x80)
        code.push_back(0xFE);   // SJMP $
    return code;
}

TEST_F(SimulatedTarget, APromptWithoutNewlineShowsWhileTheProgramWaits)
{
    OpenTarget();
    Write(kPageCode, 0, PutcharLoop({'O', 'K', '\r', '\n', '>', ' '}, 0x80));
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // The trailing '|' shows that the batch was closed although no newline followed the prompt.
    // The comparison of `output` comes first, so `shown` is not empty when back() is called.
    ASSERT_TRUE(PumpUntil([&] { return callback.output == "OK\r\n> " && callback.shown.back() == '|'; }))
        << callback.shown;
    EXPECT_TRUE(comm->IsRunning());
    ASSERT_EQ(comm->StopTarget(), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
}

TEST_F(SimulatedTarget, OutputBeyondTheRingIsNotLost)
{
    OpenTarget();
    // A = 20h; R7 = 80 { R6 = 250 { SBUF = A; wait for TI; clear it; A = ((A + 1) & 7Fh) | 20h } }: 20000
    // printable bytes (a NUL would read as the end of a batch), then stop.
    Write(kPageCode, 0, {0x74, 0x20, 0x7F, 80, 0x7E, 250, 0xF5, 0x99, 0x30, 0x99, 0xFD, 0xC2, 0x99, 0x04, 0x54, 0x7F,
                         0x44, 0x20, 0xDE, 0xF2, 0xDF, 0xEE, kBreak});
    std::string expected;
    // Repeats the program's arithmetic: 0x3F is followed by 0x40 | 0x20 = 0x60, and 0x7F by 0x00 |
    // 0x20 = 0x20. The sequence therefore has a period of 64 and never contains zero.
    for (unsigned a = 0x20; expected.size() < 20000; a = ((a + 1) & 0x7F) | 0x20)
        expected += static_cast<char>(a);
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // Nobody empties the ring for now: the simulator must hold the rest back and wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This loop deliberately does not pump, since pumping would empty the ring and the held-back
    // state might never be seen.
    while (comm->Simulator().Core().HeldOutputCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(comm->Simulator().Core().HeldOutputCount(), 0u);
    EXPECT_TRUE(comm->IsRunning());
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    // Collects output that is still queued behind the stop message.
    ui.PumpPosted();
    EXPECT_EQ(callback.output.size(), expected.size());
    // Compared inside EXPECT_TRUE, so that a failure does not print 20000 characters twice.
    EXPECT_TRUE(callback.output == expected);
}

TEST_F(SimulatedTarget, KeysReachTheProgramThroughTheUart)
{
    OpenTarget();
    // wait: JNB RI,wait; MOV A,SBUF; breakpoint
    Write(kPageCode, 0, {0x30, 0x98, 0xFD, 0xE5, 0x99, kBreak});
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // Sent after the run has started. The program polls RI, so it does not matter how far it has
    // got when the key arrives.
    EXPECT_EQ(comm->SendKeyHit('q'), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    EXPECT_EQ(callback.block[kA], 'q');
}

TEST_F(SimulatedTarget, UiCallsInterleaveWithTheRunningWorker)
{
    OpenTarget();
    // Endless: MOVX @DPTR,A; INC DPTR; INC A; SJMP back (external data fills while it runs).
    Write(kPageCode, 0, {0xF0, 0xA3, 0x04, 0x80, 0xFB});
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // A and DPTR both start at 0, so address n receives the low byte of n. A 1 at address 1 proves
    // that the second pass has been made.
    ASSERT_TRUE(PumpUntil([&] { return Read(kPageXdata, 1, 1)[0] == 1; }));
    DTargetInfo info;
    // The addresses move by 7 a round while the worker writes to the same space. The writes go to
    // 0x60 and P1, which the program does not use.
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes = Read(kPageXdata, static_cast<unsigned>(round * 7) & 0xFFFF, 16);
        Write(kPageData, 0x60, {static_cast<uint8_t>(round), static_cast<uint8_t>(round >> 8)});
        Write(kPageDirect, 0x90, {static_cast<uint8_t>(round)});
        ASSERT_EQ(comm->GetTargetStatus(info), 0);
        ui.PumpPosted();
    }
    // The last round is 1999 = 0x07CF, so the bytes are 0xCF and 0x07.
    EXPECT_EQ(Read(kPageData, 0x60, 2), (std::vector<uint8_t>{static_cast<uint8_t>(1999), static_cast<uint8_t>(1999 >> 8)}));
    ASSERT_EQ(comm->StopTarget(), 0);
    ASSERT_TRUE(PumpUntil([&] { return callback.stops > 0; }));
    EXPECT_EQ(callback.finishResult, 0);
    // External data holds the counting pattern the program wrote.
    const std::vector<uint8_t> filled = Read(kPageXdata, 0, 4);
    // Holds however long the loop ran: 65536 is a multiple of 256, so when DPTR wraps to 0, A is 0
    // again too.
    EXPECT_EQ(filled, (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(SimulatedTarget, CloseWhileRunningEndsTheRun)
{
    OpenTarget();
    Write(kPageCode, 0, {0x80, 0xFE});
    RecordingCallback callback;
    ASSERT_EQ(comm->RunTarget(callback), 0);
    // Close without StopTarget: it has to end the run itself.
    ASSERT_EQ(comm->Close(), 0);
    EXPECT_FALSE(comm->IsRunning());
    ui.PumpPosted();
    // The callback hears nothing of a run ended by Close, even after the queue has been pumped.
    EXPECT_EQ(callback.stops, 0);
    ASSERT_EQ(comm->Open(ui), 0);
    DTargetInfo info;
    ASSERT_EQ(comm->GetTargetStatus(info), 0);
    EXPECT_EQ(Registers()[kSp], 7);
}

TEST_F(SimulatedTarget, SettingsRoundTripThroughTheProfile)
{
    DSim51Settings changed;
    changed.useSimUart = false;
    changed.txStatusAddress = 0xC0;
    changed.txStatusMask = 0x10;
    changed.txDataAddress = 0xC1;
    changed.rxStatusAddress = 0xC2;
    changed.rxStatusMask = 0x20;
    changed.rxDataAddress = 0xC3;
    changed.useMultipleAddressSpaces = false;
    {
        DSim51Comm writer(kProcessor8051, clock);
        writer.SetSettings(changed);
        // True stores the settings in the profile and false loads them, as with GrRegistryManager.
        writer.RegistryData(true);
    }
    int txStatus = 0;
    // Reads the stored entry directly, so the check does not depend on DSim51Comm's own loading.
    GrRegistryManager(kDSim51SettingsSection, false).Integer("Tx Status Address", txStatus);
    EXPECT_EQ(txStatus, 0xC0);

    DSim51Comm reader(kProcessor8051, clock);
    // A new interface holds the defaults until RegistryData or Open loads the profile.
    EXPECT_EQ(reader.Settings(), DSim51Settings{});
    reader.RegistryData(false);
    EXPECT_EQ(reader.Settings(), changed);
    // Open loads them: without the UART, SBUF is a plain byte and nothing reaches the ring.
    ASSERT_EQ(reader.Open(ui), 0);
    DTargetInfo info;
    ASSERT_EQ(reader.GetTargetStatus(info), 0);
    EXPECT_EQ(info.MappedHigh(), 0u);
    const uint8_t letter = 'A';
    ASSERT_EQ(reader.WriteMemory(MappedAddress(kPageDirect, 0x99), &letter, 1), 0);
    uint8_t back = 0;
    ASSERT_EQ(reader.ReadMemory(MappedAddress(kPageDirect, 0x99), &back, 1), 0);
    // The byte written to 0x99 reads back, as from any plain SFR. With the UART in place a read
    // there would give the received byte instead.
    EXPECT_EQ(back, 'A');
}

TEST_F(SimulatedTarget, SettingsPageShowsStoresAndDiscards)
{
    DSim51Comm target(kProcessor8051, clock);
    {
        GrRegistryManager store(kDSim51SettingsSection, true);
        int address = 0x98;
        store.Integer("Tx Status Address", address);
    }
    std::unique_ptr<DCommSettingsPage> page = target.CreateSettingsPage();
    ASSERT_NE(page, nullptr);
    // Addresses are shown in hexadecimal without a prefix: the stored 0x98 appears as "98".
    EXPECT_EQ(page->Field(DSim51SettingsPage::kTxStatusAddress).Text(), "98");
    EXPECT_TRUE(page->IsEnabled(DSim51SettingsPage::kTxStatusAddress));

    // Cancel keeps what is stored.
    page->Field(DSim51SettingsPage::kTxDataAddress).SetText("C8");
    // EndSettingsPage returns the button's code when the page may close, and it releases the page
    // by clearing the caller's pointer.
    EXPECT_EQ(target.EndSettingsPage(page, 2), 2);
    EXPECT_EQ(page, nullptr);
    int txData = -1;
    GrRegistryManager(kDSim51SettingsSection, false).Integer("Tx Data Address", txData);
    // Loading an entry that does not exist leaves the variable alone, so the -1 survives.
    EXPECT_EQ(txData, -1);   // never stored

    // OK stores; a cleared mask stores 0.
    page = target.CreateSettingsPage();
    page->Field(DSim51SettingsPage::kTxDataAddress).SetText("C8");
    page->Field(DSim51SettingsPage::kRxStatusMask).SetText("");
    EXPECT_EQ(target.EndSettingsPage(page, 1), 1);
    EXPECT_EQ(page, nullptr);
    // A second interface reads the profile, which shows that the values were stored and not just
    // kept in `target`.
    DSim51Comm later(kProcessor8051, clock);
    later.RegistryData(false);
    EXPECT_EQ(later.Settings().txDataAddress, 0xC8u);
    EXPECT_EQ(later.Settings().rxStatusMask, 0u);

    // An address below the SFRs is refused while the UART is used; the page stays.
    page = target.CreateSettingsPage();
    // An empty field counts as 0, which lies below 0x80, where the SFRs begin.
    page->Field(DSim51SettingsPage::kRxDataAddress).SetText("");
    EXPECT_EQ(target.EndSettingsPage(page, 1), GrError::IllegalValue);
    // On a refusal the pointer is kept, and FailingField names the field to correct, so the same
    // page can be ended again.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FailingField(), DSim51SettingsPage::kRxDataAddress);
    // Without the UART the addresses do not matter.
    page->Field(DSim51SettingsPage::kUseSimUart).SetValue(0);
    EXPECT_EQ(target.EndSettingsPage(page, 1), 1);
    later.RegistryData(false);
    EXPECT_FALSE(later.Settings().useSimUart);
    // The value refused before is stored now: the address check applies only while the UART is in
    // use.
    EXPECT_EQ(later.Settings().rxDataAddress, 0u);
}

}  // namespace
