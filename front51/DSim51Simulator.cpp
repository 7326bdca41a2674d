/*
 * Builds a simulated 8051 session and tears it down again. Open validates the UART addresses,
 * prepares memory and SFRs, hooks the UART in and starts the core last, because from then on the
 * worker thread may use all of it. Close runs in the opposite direction, core first.
 */
#include "front51/DSim51Simulator.h"

#include <memory>

#include "front51/DSimUart.h"

namespace {

constexpr int kIllegalValue = -27;

bool IsSfrAddress(unsigned address)
{
    return address >= 0x80 && address <= 0xFF;
}

}  // namespace

DSim51Simulator::DSim51Simulator(DSimCoreClient& client) : m_cpu(m_memory), m_core(m_memory, m_cpu, client) {}

DSim51Simulator::~DSim51Simulator()
{
    Close();
}

int DSim51Simulator::Open(const DSim51Settings& settings)
{
    // Closing precedes the address check, so a refused Open still ends the previous session, while
    // m_settings keeps its old values.
    Close();
    if (settings.useSimUart) {
        for (unsigned address : {settings.rxStatusAddress, settings.rxDataAddress, settings.txStatusAddress,
                                 settings.txDataAddress}) {
            if (!IsSfrAddress(address))
                return kIllegalValue;
        }
    }
    m_settings = settings;
    m_memory.SetWindow(0, settings.useMultipleAddressSpaces ? 0xFFFF : 0);
    // Must follow SetWindow: the CPU's direct pointers depend on the window.
    m_cpu.BindMemory();
    m_cpu.ClearSfrs();
    if (settings.useSimUart) {
        auto uart = std::make_unique<DSimUart>(m_core, 0, settings.rxStatusAddress, settings.rxStatusMask,
                                               settings.rxDataAddress, settings.txStatusAddress,
                                               settings.txStatusMask, settings.txDataAddress);
        // AddPeripheral takes ownership, so the hooks keep this plain pointer.
        DSimUart* hooked = uart.get();
        m_core.AddPeripheral(std::move(uart));
        // Addresses may repeat: by default 0x98 and 0x99 each occur twice, and the same hook is
        // simply set again.
        for (unsigned address : {settings.rxStatusAddress, settings.txStatusAddress, settings.rxDataAddress,
                                 settings.txDataAddress}) {
            m_cpu.SetSfrReadHook(address, hooked);
            m_cpu.SetSfrWriteHook(address, hooked);
        }
    }
    return m_core.Start();
}

int DSim51Simulator::Close()
{
    const int rc = m_core.Close();
    m_cpu.ClearSfrs();   // the hooks point at peripherals that Close deleted
    m_cpu.UnbindMemory();
    return rc;
}
