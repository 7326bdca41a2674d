#pragma once
#include <cstdint>
#include <string>

// A target address: a page and an address, each cut to program-wide widths.
// Pages are the memory spaces of a processor; inside the optional banked ("mapped") window the page
// is significant, outside it every page reads as 0.
class MappedAddress {
public:
    MappedAddress() = default;
    // Masked, as Set.
    MappedAddress(uint32_t page, uint32_t address) { Set(page, address); }

    void Set(uint32_t page, uint32_t address)
    {
        SetPage(page);
        SetAddress(address);
    }
    void SetPage(uint32_t page) { m_page = page & s_pageMask; }
    void SetAddress(uint32_t address) { m_address = address & s_addressMask; }
    uint32_t Page() const { return m_page; }
    uint32_t Address() const { return m_address; }

    // Moves the address part only; the page stays.
    MappedAddress& operator+=(int n);
    uint32_t MaskedSum(int n) const { return (m_address + static_cast<uint32_t>(n)) & s_addressMask; }
    uint32_t MaskedDifference(int n) const { return (m_address - static_cast<uint32_t>(n)) & s_addressMask; }

    // All ones in both widths: the marker of an unset or invalid address.
    void SetDumbAddress()
    {
        m_page = s_pageMask;
        m_address = s_addressMask;
    }
    bool IsDumb() const { return m_page == s_pageMask && m_address == s_addressMask; }
    // Outside the window the page becomes 0.
    void Normalize();
    bool IsMapped() const { return UsingMapping() && m_address >= s_windowLow && m_address <= s_windowHigh; }

    // -1, 0 or 1; pages count only for mapped addresses.
    int Compare(const MappedAddress& other) const;
    bool operator==(const MappedAddress& other) const { return Compare(other) == 0; }
    bool operator!=(const MappedAddress& other) const { return Compare(other) != 0; }

    // "PP:" for a mapped address, then FormatHexNumber of the address; pad left-justifies to FormatWidth.
    std::string String(bool pad) const;

    static bool UsingMapping() { return s_windowHigh != 0; }
    static void SetMappedRange(uint32_t low, uint32_t high)
    {
        s_windowLow = low;
        s_windowHigh = high;
    }
    static uint32_t MappedLow() { return s_windowLow; }
    static uint32_t MappedHigh() { return s_windowHigh; }
    static void SetAddressMasks(uint32_t pageMask, uint32_t addressMask)
    {
        s_pageMask = pageMask;
        s_addressMask = addressMask;
    }
    static uint32_t Mask() { return s_addressMask; }
    static uint32_t Mask(uint32_t value) { return value & s_addressMask; }
    static uint32_t DumbAddress() { return s_addressMask; }
    static uint32_t PageMask() { return s_pageMask; }
    static uint32_t DumbPage() { return s_pageMask; }
    // Characters of a padded address text.
    static int FormatWidth();
    // FormatWidth blanks, for columns that have no address.
    static std::string Spaces() { return std::string(static_cast<size_t>(FormatWidth()), ' '); }

private:
    uint32_t m_page = 0;
    uint32_t m_address = 0;

    static uint32_t s_pageMask;
    static uint32_t s_addressMask;
    static uint32_t s_windowLow;
    static uint32_t s_windowHigh;
};

// Upper-case hex with at least four digits, always beginning with a decimal digit (0ABC, 0A000),
// so that the number reader takes it back as a number, never as a name.
std::string FormatHexNumber(uint32_t value);
