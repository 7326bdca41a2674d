#pragma once
#include "front51/DSim51Cpu.h"
#include "front51/DSim51Settings.h"
#include "front51/DSimCore.h"
#include "front51/DSimMemory.h"

// The simulated 8051 without the communications interface around it: memory image, CPU, UART and the
// worker thread. The 8051's communications interface forwards its operations to one of these.
class DSim51Simulator {
public:
    explicit DSim51Simulator(DSimCoreClient& client);
    ~DSim51Simulator();
    DSim51Simulator(const DSim51Simulator&) = delete;
    DSim51Simulator& operator=(const DSim51Simulator&) = delete;

    // Closes first when open; sets the memory model, clears the SFRs and their hooks, creates the UART on
    // its SFRs when enabled, resets the CPU and starts the worker. -27 when a UART address is not an SFR
    // (0x80..0xFF): one below 0x80 would hook the SFR 0x80 above it, such as P3.
    int Open(const DSim51Settings& settings);
    int Close();
    bool IsOpen() const { return m_core.IsOpen(); }

    DSimCore& Core() { return m_core; }
    // Direct CPU access for callers that hold the lock (DSimCore::WithLock) or before the worker runs.
    DSim51Cpu& Cpu() { return m_cpu; }
    DSimMemory& Memory() { return m_memory; }
    const DSim51Settings& Settings() const { return m_settings; }

private:
    DSimMemory m_memory;
    DSim51Cpu m_cpu;
    DSimCore m_core;
    DSim51Settings m_settings;
};
