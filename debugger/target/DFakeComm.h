#pragma once
#include <memory>
#include <string>

#include "debugger/target/DComm.h"

// The interface that needs no target: 65536 bytes of simulated memory, registers kept by the
// register set's own block, and every run refused with an explanation.
class DFakeComm : public DComm {
public:
    static constexpr int kMemorySize = 65536;
    static constexpr const char* kProfileSection = "Target\\DFakeComm";
    // The fields of its settings page: the paged region's bounds as hexadecimal texts, hidden.
    enum PageField { kLowBoundField, kHighBoundField };

    explicit DFakeComm(int processorType);
    ~DFakeComm() override;

    int Open(FrameUi& ui) override;
    int Close() override;
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override;
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override;
    int GetTargetStatus(DTargetInfo& info) override;
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override;
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override;
    int ReadRegisters(uint8_t* block, int size) override;
    int WriteRegisters(const uint8_t* block, int size) override;
    int ReadPort(unsigned port, uint8_t* value) override;
    int WritePort(unsigned port, uint8_t value) override;
    int RunTarget(DCommCallback& callback) override;

    int LowMapped() const { return m_lowMapped; }
    int HighMapped() const { return m_highMapped; }

protected:
    // Breakpoints are set and removed without touching the simulated memory.
    int SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert) override;

private:
    void Settings(bool store);
    // Index into the simulated memory of byte `offset` after `address`; the page plays no part.
    static size_t MemoryIndex(const MappedAddress& address, int offset);

    std::unique_ptr<uint8_t[]> m_memory;
    int m_lowMapped = 0;
    // 0: no mapped window.
    int m_highMapped = 0;
};
