#pragma once
#include <memory>
#include <vector>

#include "debugger/core/DTargetInfo.h"
#include "front51/DSim51Settings.h"
#include "front51/DSim51Simulator.h"
#include "front51/DSimComm.h"

namespace platform {
class Clock;
}

// The default interface of the 8051 debugger: the simulated 8051 with its UART on the serial
// port's SFRs. Pages of its addresses: 0 internal RAM, b bits, c code, d external data, f direct
// bytes (internal RAM below 0x80, SFRs from 0x80).
class DSim51Comm : public DSimComm {
public:
    static constexpr int kProcessorType = kProcessor8051;
    static constexpr int kTargetBufferSize = 128;
    static constexpr const char* kTargetName = "Simulated 8051";

    // The clock serves the pause after the worker starts.
    explicit DSim51Comm(int processorType);
    DSim51Comm(int processorType, platform::Clock& clock);
    ~DSim51Comm() override;

    // Loads the settings of the profile, then opens the simulator with them.
    int Open(FrameUi& ui) override;
    int Close() override;
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override;
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override;
    // Processor type 4, the one-byte breakpoint 0xA5, 128-byte transfers, the address window of the
    // memory model, its memory spaces when they are apart, "Simulated 8051".
    int GetTargetStatus(DTargetInfo& info) override;
    // The pages of the 8051's memories with their sizes and names, as they are with multiple
    // address spaces: internal RAM, the bits and the direct addresses have 256 each.
    static std::vector<DMemorySpace> MemorySpaces();
    // The direct byte at the port's address (an SFR from 0x80).
    int ReadPort(unsigned port, uint8_t* value) override;
    int WritePort(unsigned port, uint8_t value) override;

    // Loads (false) or stores (true) the settings in the profile section "Target\DComSim51".
    virtual void RegistryData(bool store);

    const DSim51Settings& Settings() const { return m_settings; }
    // The settings take effect at the next Open.
    void SetSettings(const DSim51Settings& settings) { m_settings = settings; }
    DSim51Simulator& Simulator() { return m_simulator; }

protected:
    DSimCore& Core() override { return m_simulator.Core(); }
    int StartSimulator() override;
    int StopSimulator() override;

private:
    DSim51Settings m_settings;
    DSim51Simulator m_simulator{CoreClient()};
};
