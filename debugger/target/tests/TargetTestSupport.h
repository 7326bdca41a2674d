#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "debugger/target/DComm.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"

// An interface over 256 bytes of memory whose faults a test chooses: a failing read at one address,
// a write that does not stick at another, and an own breakpoint writer that hands the work back.
class TestComm : public DComm {
public:
    explicit TestComm(int type = 4) : DComm(type) { m_open = true; }

    std::vector<uint8_t> memory = std::vector<uint8_t>(256, 0);
    int failReadAt = -1;      // reads touching this address fail with -13
    int ignoreWriteAt = -1;   // writes to this address are lost
    int ownBreakWrites = 0;   // calls of the own SetTargetBytes

    void OwnBreakBytes(bool on) { m_targetSetsBreakBytes = on; }
    bool OwnsBreakBytes() const { return m_targetSetsBreakBytes; }
    void SetBreakLength(int length) { m_breakLength = length; }
    void SetTalkWhileRunning(bool on) { m_hasTalkWhileRunning = on; }
    void SetOpen(bool open) { m_open = open; }
    // The protected operations, for tests.
    using DComm::ShowDirection;
    using DComm::ShowHex;
    using DComm::ShowString;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override
    {
        page.reset();
        return status;
    }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const size_t at = (address.Address() + i) & 0xFF;
            if (static_cast<int>(at) == failReadAt)
                return -13;
            destination[i] = memory[at];
        }
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const size_t at = (address.Address() + i) & 0xFF;
            if (static_cast<int>(at) != ignoreWriteAt)
                memory[at] = source[i];
        }
        return 0;
    }
    int ReadRegisters(uint8_t*, int) override { return 0; }
    int WriteRegisters(const uint8_t*, int) override { return 0; }
    int ReadPort(unsigned, uint8_t* value) override
    {
        *value = 0;
        return 0;
    }
    int WritePort(unsigned, uint8_t) override { return 0; }

protected:
    int SetTargetBytes(BreakPointTableEntry*, int, bool) override
    {
        ++ownBreakWrites;
        return -136;
    }
};

// Records every call of the interface's callback.
class RecordingCallback : public DCommCallback {
public:
    std::string ttyBytes;     // every byte, the batch ends as '|'
    std::vector<unsigned> runTimes;
    int stops = 0;

    void ShowTTY_Byte(char c) override { ttyBytes += c == 0 ? '|' : c; }
    void ShowRunTime(unsigned ms) override { runTimes.push_back(ms); }
    int TargetStopped(DComm& comm) override
    {
        ++stops;
        comm.SetNotRunning();
        return 0;
    }
    void EndRun(int) override {}
};
