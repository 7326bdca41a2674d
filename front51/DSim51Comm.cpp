/*
 * Ties the simulated 8051 to the debugger's communication interface: it opens and closes the
 * simulator, moves its settings between the profile and the settings page, and describes the
 * target. m_settings is the shared state. RegistryData fills it from the profile before an open
 * and before a page is made, StartSimulator passes it on, and EndSettingsPage replaces and stores
 * it once the page's values are accepted. Status and port calls go through Validate first and hand
 * back its nonzero code.
 */
#include "front51/DSim51Comm.h"

#include "debugger/core/DTargetInfo.h"
#include "front51/DSim51SettingsPage.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"
#include "platform/Clock.h"

DSim51Comm::DSim51Comm(int processorType) : DSim51Comm(processorType, platform::TheSystemClock()) {}

DSim51Comm::DSim51Comm(int processorType, platform::Clock& clock) : DSimComm(processorType, clock) {}

DSim51Comm::~DSim51Comm()
{
    // Closed here while m_simulator still exists: by the time the base destructor runs, this
    // class's members and overrides are gone.
    DSim51Comm::Close();
}

int DSim51Comm::Open(FrameUi& ui)
{
    // Must come before the base Open, since StartSimulator opens the simulator with whatever
    // m_settings holds.
    RegistryData(false);
    return DSimComm::Open(ui);
}

int DSim51Comm::Close()
{
    return DSimComm::Close();
}

int DSim51Comm::StartSimulator()
{
    return m_simulator.Open(m_settings);
}

int DSim51Comm::StopSimulator()
{
    return m_simulator.Close();
}

void DSim51Comm::RegistryData(bool store)
{
    GrRegistryManager profile(kDSim51SettingsSection, store);
    for (const DSim51SettingRow& row : kDSim51SettingRows) {
        if (row.boolean) {
            profile.Boolean(row.key, m_settings.*row.boolean);
        } else {
            // The profile works on an int while the field is unsigned, so the value makes a round
            // trip through a local; on a store the field gets its own value back.
            int value = static_cast<int>(m_settings.*row.integer);
            profile.Integer(row.key, value);
            m_settings.*row.integer = static_cast<unsigned>(value);
        }
    }
}

std::unique_ptr<DCommSettingsPage> DSim51Comm::CreateSettingsPage()
{
    RegistryData(false);
    return DSim51SettingsPage::Make(m_settings);
}

int DSim51Comm::EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status)
{
    if (status == 1 && page) {
        // Store fills a copy, so a refused field leaves m_settings and the profile as they were.
        DSim51Settings settings = m_settings;
        if (int rc = DSim51SettingsPage::Store(*page, settings); rc < 0)
            return rc;   // the page stays open on the refused field
        m_settings = settings;
        RegistryData(true);
    }
    page.reset();
    return status;
}

int DSim51Comm::GetTargetStatus(DTargetInfo& info)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    m_targetType = kProcessorType;
    m_breakLength = 1;
    m_targetBufferSize = kTargetBufferSize;
    const uint8_t breakpoint = DSim51Cpu::kBreakpointOpcode;
    info.SetProcessorType(kProcessorType);
    info.SetBreakInstruction(&breakpoint, 1);
    info.SetTargetBufferSize(kTargetBufferSize);
    const bool apart = m_simulator.Settings().useMultipleAddressSpaces;
    info.SetMappedWindow(0, apart ? 0xFFFF : 0);
    info.SetMemorySpaces(apart ? MemorySpaces() : std::vector<DMemorySpace>{});
    info.SetTargetName(kTargetName);
    return 0;
}

std::vector<DMemorySpace> DSim51Comm::MemorySpaces()
{
    const uint32_t bytes256 = DSim51Cpu::kInternalRamTop + 1;
    return {
        {DSim51Cpu::kPageData, bytes256, "internal RAM"},
        {DSim51Cpu::kPageBit, bytes256, "bit addresses"},
        {DSim51Cpu::kPageCode, 0x10000, "code"},
        {DSim51Cpu::kPageXdata, 0x10000, "external data"},
        {DSim51Cpu::kPageDirect, bytes256, "direct addresses"},
    };
}

int DSim51Comm::ReadPort(unsigned port, uint8_t* value)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    return Core().ReadPort(port, value);
}

int DSim51Comm::WritePort(unsigned port, uint8_t value)
{
    if (int rc = Validate(false); rc != 0)
        return rc;
    return Core().WritePort(port, value);
}
