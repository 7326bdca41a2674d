#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

class DSimPeripheral;

// The simulator's paged memory image: one 64 KB block per page, created zero-filled on first use,
// and a table of peripheral hooks that take over single bytes of a page.
// Not thread-safe: the simulator's lock guards it.
class DSimMemory {
public:
    static constexpr unsigned kBlockSize = 65536;

    // [low, high] is the address window inside which pages are kept apart; high 0 means no window:
    // every page then shares page 0.
    void SetWindow(unsigned low, unsigned high);
    unsigned WindowLow() const { return m_windowLow; }
    unsigned WindowHigh() const { return m_windowHigh; }

    // The page whose block holds `address` of `page` under the current window.
    unsigned EffectivePage(unsigned page, unsigned address) const;

    // The 64 KB block of the effective page of (page, address), created on first use. The pointer stays
    // valid until Clear(); a CPU may keep it as its fast path to a whole address space.
    unsigned char* Block(unsigned page, unsigned address = 0);

    // Byte transfers; addresses wrap at 64 KB. A byte that carries a hook goes to the peripheral instead.
    void Read(unsigned page, unsigned address, unsigned char* dst, int count);
    // As Read, but a hooked byte is peeked: the peripheral's state stays as it was.
    void Peek(unsigned page, unsigned address, unsigned char* dst, int count);
    void Write(unsigned page, unsigned address, const unsigned char* src, int count);

    // Install one side of the hook pair of (page, address), keeping the other side; null removes it.
    void SetReadHook(unsigned page, unsigned address, DSimPeripheral* peripheral);
    void SetWriteHook(unsigned page, unsigned address, DSimPeripheral* peripheral);

    // Removes every hook and frees every block.
    void Clear();

    std::size_t BlockCount() const { return m_blocks.size(); }

private:
    struct HookPair {
        DSimPeripheral* read = nullptr;
        DSimPeripheral* write = nullptr;
    };
    struct PageBlock {
        unsigned page = 0;
        std::array<unsigned char, kBlockSize> bytes{};
    };

    static std::uint32_t HookKey(unsigned page, unsigned address) { return (page << 24) ^ address; }
    HookPair* FindHook(unsigned page, unsigned address);
    void DropEmptyHook(unsigned page, unsigned address);

    unsigned m_windowLow = 0;
    unsigned m_windowHigh = 0;
    std::map<unsigned, std::unique_ptr<PageBlock>> m_blocks;
    std::unordered_map<std::uint32_t, HookPair> m_hooks;
};
