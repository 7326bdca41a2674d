/*
 * Lets the 8051 tests run the application's target model without hardware. Front51Model builds
 * that model and puts PagedMemoryComm behind it, which answers memory and register requests from
 * vectors that a test can also fill and inspect directly. The model, interface and profile store
 * are set globally, so two Front51Model objects must not be alive at once.
 */
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace front51test {

// An interface over 64 KB of memory per page (page 0 holds code and internal RAM alike here).
class PagedMemoryComm : public DComm {
public:
    // Marks the interface open from the start, with no connection step.
    PagedMemoryComm() : DComm(kProcessor8051) { m_open = true; }

    // A page is created on first use as 64 KB of zeros, so untouched memory reads as 0. The
    // reference stays valid when other pages are added, because std::map does not move its
    // elements.
    std::vector<uint8_t>& Page(uint32_t page)
    {
        std::vector<uint8_t>& memory = m_pages[page];
        if (memory.empty())
            memory.assign(0x10000, 0);
        return memory;
    }
    // Stores directly, without touching written or writeCalls, so a test can prepare memory before
    // it counts writes. Addresses wrap from 0xFFFF to 0.
    void Put(uint32_t page, uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            Page(page)[address++ & 0xFFFF] = b;
    }
    std::vector<uint8_t> Get(uint32_t page, uint32_t address, int count)
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(Page(page)[(address + static_cast<uint32_t>(i)) & 0xFFFF]);
        return bytes;
    }
    // Every byte written, as (page, address) before wrapping: a stack write past 0xFF shows as 0x100.
    std::vector<std::pair<uint32_t, uint32_t>> written;
    // Counts WriteMemory calls, not bytes; register writes are not included.
    int writeCalls = 0;

    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>&, int status) override { return status; }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override
    {
        std::vector<uint8_t>& memory = Page(address.Page());
        for (int i = 0; i < count; ++i)
            destination[i] = memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF];
        return 0;
    }
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        ++writeCalls;
        std::vector<uint8_t>& memory = Page(address.Page());
        for (int i = 0; i < count; ++i) {
            written.emplace_back(address.Page(), address.Address() + static_cast<uint32_t>(i));
            memory[(address.Address() + static_cast<uint32_t>(i)) & 0xFFFF] = source[i];
        }
        return 0;
    }
    // Copies no more than the vector holds; if it is shorter than size, the rest of the block is
    // left as it was.
    int ReadRegisters(uint8_t* block, int size) override
    {
        for (int i = 0; i < size && i < static_cast<int>(registers.size()); ++i)
            block[i] = registers[static_cast<size_t>(i)];
        return 0;
    }
    int WriteRegisters(const uint8_t* block, int size) override
    {
        // Replaces the whole vector, so its length becomes size; tests that index up to 18 need a
        // full 19-byte write.
        registers.assign(block, block + size);
        return 0;
    }
    int ReadPort(unsigned, uint8_t* value) override
    {
        *value = 0;
        return 0;
    }
    int WritePort(unsigned, uint8_t) override { return 0; }

    std::vector<uint8_t> registers = std::vector<uint8_t>(19, 0);

private:
    std::map<uint32_t, std::vector<uint8_t>> m_pages;
};

// The 8051 target model as the application builds it, over PagedMemoryComm, with an in-memory profile.
class Front51Model {
public:
    Front51Model()
    {
        GrProfileStore::SetCurrent(&profile);
        app.MakeTargetModel();
        DModel::SetCommInterface(&comm);
    }
    ~Front51Model()
    {
        // Withdraws the globals in the reverse order of the constructor, while the members they
        // refer to still exist.
        DModel::SetCommInterface(nullptr);
        DModel::Kill();
        GrProfileStore::SetCurrent(nullptr);
    }
    // A copy's destructor would clear the globals while the first object was still in use.
    Front51Model(const Front51Model&) = delete;
    Front51Model& operator=(const Front51Model&) = delete;

    GrMemoryProfileStore profile;
    PagedMemoryComm comm;
    CDebrix51App app;
};

}  // namespace front51test
