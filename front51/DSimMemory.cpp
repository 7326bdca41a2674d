/*
 * Serves byte transfers on a paged memory image, sending each byte either to a 64 KB block or to
 * the peripheral hooked on it. A transfer first reduces the requested page to an effective one,
 * then looks for a hook byte by byte and falls back to the block. Changing the window moves
 * neither blocks nor hooks already in place, so it has to be settled before either exists.
 */
#include "front51/DSimMemory.h"

#include "front51/DSimPeripheral.h"

void DSimMemory::SetWindow(unsigned low, unsigned high)
{
    m_windowLow = low;
    m_windowHigh = high;
}

unsigned DSimMemory::EffectivePage(unsigned page, unsigned address) const
{
    // Both window ends are inclusive. With a window of 0x8000 to 0xFFFF, page 2 address 0x9000
    // stays on page 2, while page 2 address 0x1000 falls to the shared page 0.
    if (m_windowHigh == 0 || address < m_windowLow || address > m_windowHigh)
        return 0;
    return page;
}

unsigned char* DSimMemory::Block(unsigned page, unsigned address)
{
    const unsigned effective = EffectivePage(page, address);
    // The lookup inserts an empty slot for a new page, which the test below fills. Each block is a
    // separate heap object, so adding pages later never moves bytes a caller already points to.
    std::unique_ptr<PageBlock>& block = m_blocks[effective];
    if (!block) {
        block = std::make_unique<PageBlock>();
        block->page = effective;
    }
    return block->bytes.data();
}

DSimMemory::HookPair* DSimMemory::FindHook(unsigned page, unsigned address)
{
    if (m_hooks.empty())
        return nullptr;
    auto it = m_hooks.find(HookKey(page, address));
    return it == m_hooks.end() ? nullptr : &it->second;
}

void DSimMemory::Read(unsigned page, unsigned address, unsigned char* dst, int count)
{
    // The page is chosen once, from the first byte, and holds for the whole transfer.
    const unsigned effective = EffectivePage(page, address);
    unsigned char* bytes = Block(page, address);
    for (int i = 0; i < count; ++i) {
        // Two bytes from 0xFFFF are taken at 0xFFFF and then at 0x0000 of the same block.
        const unsigned a = (address + i) & 0xFFFF;
        if (HookPair* hook = FindHook(effective, a); hook && hook->read)
            dst[i] = static_cast<unsigned char>(hook->read->ReadHook(effective, a));
        else
            dst[i] = bytes[a];
    }
}

void DSimMemory::Peek(unsigned page, unsigned address, unsigned char* dst, int count)
{
    const unsigned effective = EffectivePage(page, address);
    unsigned char* bytes = Block(page, address);
    for (int i = 0; i < count; ++i) {
        const unsigned a = (address + i) & 0xFFFF;
        if (HookPair* hook = FindHook(effective, a); hook && hook->read)
            dst[i] = static_cast<unsigned char>(hook->read->PeekHook(effective, a));
        else
            dst[i] = bytes[a];
    }
}

void DSimMemory::Write(unsigned page, unsigned address, const unsigned char* src, int count)
{
    const unsigned effective = EffectivePage(page, address);
    unsigned char* bytes = Block(page, address);
    for (int i = 0; i < count; ++i) {
        const unsigned a = (address + i) & 0xFFFF;
        // A hooked write never reaches the block, so the peripheral must keep the value itself if
        // it is to be read back. A byte with only a read hook is still stored here.
        if (HookPair* hook = FindHook(effective, a); hook && hook->write)
            hook->write->WriteHook(effective, a, src[i]);
        else
            bytes[a] = src[i];
    }
}

void DSimMemory::DropEmptyHook(unsigned page, unsigned address)
{
    auto it = m_hooks.find(HookKey(page, address));
    // Dropping the entry once both sides are null lets FindHook take its empty-table shortcut
    // again.
    if (it != m_hooks.end() && !it->second.read && !it->second.write)
        m_hooks.erase(it);
}

void DSimMemory::SetReadHook(unsigned page, unsigned address, DSimPeripheral* peripheral)
{
    // Transfers look hooks up by effective page, so `page` must be the effective one: 0 for an
    // address outside the window.
    m_hooks[HookKey(page, address)].read = peripheral;
    DropEmptyHook(page, address);
}

void DSimMemory::SetWriteHook(unsigned page, unsigned address, DSimPeripheral* peripheral)
{
    m_hooks[HookKey(page, address)].write = peripheral;
    DropEmptyHook(page, address);
}

void DSimMemory::Clear()
{
    // Hooks are borrowed pointers, so the peripherals themselves are not deleted here.
    m_hooks.clear();
    m_blocks.clear();
}
