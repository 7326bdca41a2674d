#pragma once
#include <cstdint>
#include <string>

// The target's data conventions and the user's number-entry rules.
// Radix, leading-digit rule and the S2 form persist in the profile section "Settings": loaded by the
// constructor, stored by the destructor.
class DDataInfo {
public:
    DDataInfo(bool msbFirst, const char* framePointer, bool s2Linear);
    ~DDataInfo();
    DDataInfo(const DDataInfo&) = default;
    DDataInfo& operator=(const DDataInfo&) = default;

    // Sizes in bytes, set by the data-layout commands.
    int pointerSize = 2;
    int smallPointerSize = 2;
    int largePointerSize = 2;
    int intSize = 2;
    int shortSize = 2;
    int longSize = 4;
    // An expression giving a function's frame address (FRAMEPOINTER).
    std::string framePointer;
    // The data page that holds the stack: an address taken from a register other than the program
    // counter and page registers (SP, a frame pointer made with DEFREG, an index register) lies there,
    // and so do locals and parameters kept relative to one. -1: the page of the execution address,
    // for targets whose stack shares the code's address space.
    int stackPage = -1;
    // Paged pointers: one byte, the low byte of an address in the memory of page `pagedPage`, whose
    // high byte is the byte at `pageByte` when the pointer is used (an 8051's MOVX @Ri takes it from
    // P2). pagedPage -1: the target has no paged memory, and a paged pointer points into its own.
    int pagedPage = -1;
    uint32_t pageBytePage = 0;
    uint32_t pageByteAddress = 0;

    // 10 or 16. SetRadix refuses any other value with -27 and keeps the old one.
    int Radix() const { return m_radix; }
    int SetRadix(int radix);
    bool LeadingDigitRequired() const { return m_leadingDigitRequired; }
    void SetLeadingDigitRequired(bool required) { m_leadingDigitRequired = required; }
    bool MsbFirst() const { return m_msbFirst; }
    void SetMsbFirst(bool msbFirst) { m_msbFirst = msbFirst; }
    // True: S2 addresses are linear; false: banked.
    bool MotorolaS2Format() const { return m_s2Linear; }
    void SetMotorolaS2Format(bool linear) { m_s2Linear = linear; }

    // Target integers of 2, 3 or 4 bytes in the target's byte order.
    void GetTargetU16(uint32_t* out, const uint8_t* bytes) const { *out = GetTarget(bytes, 2); }
    void GetTargetU24(uint32_t* out, const uint8_t* bytes) const { *out = GetTarget(bytes, 3); }
    void GetTargetU32(uint32_t* out, const uint8_t* bytes) const { *out = GetTarget(bytes, 4); }
    void PutTargetU16(uint8_t* bytes, uint32_t value) const { PutTarget(bytes, value, 2); }
    void PutTargetU24(uint8_t* bytes, uint32_t value) const { PutTarget(bytes, value, 3); }
    void PutTargetU32(uint8_t* bytes, uint32_t value) const { PutTarget(bytes, value, 4); }

    // Number texts that read back in either radix: "255." in radix 10, "0xFF" in radix 16.
    std::string UnsignedIntString(uint32_t value) const;
    std::string SignedIntString(int32_t value) const;

protected:
    // Loads (false) or stores (true) the profile values.
    void UserPreferences(bool store);

private:
    uint32_t GetTarget(const uint8_t* bytes, int byteCount) const;
    void PutTarget(uint8_t* bytes, uint32_t value, int byteCount) const;

    int m_radix = 16;
    bool m_leadingDigitRequired = false;
    bool m_msbFirst;
    bool m_s2Linear;
};
