/*
 * Converts integers to and from the target's byte order, formats numbers in the chosen radix and
 * keeps the entry preferences in the profile. One routine both loads and stores those, so the
 * destructor writes back whatever the setters left; byte order is not among them.
 */
#include "debugger/core/DDataInfo.h"

#include <cstdio>

#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"

DDataInfo::DDataInfo(bool msbFirst, const char* framePointer, bool s2Linear)
    : framePointer(framePointer ? framePointer : ""), m_msbFirst(msbFirst), m_s2Linear(s2Linear)
{
    UserPreferences(false);
}

DDataInfo::~DDataInfo()
{
    UserPreferences(true);
}

int DDataInfo::SetRadix(int radix)
{
    if (radix != 10 && radix != 16)
        return GrError::IllegalValue;
    m_radix = radix;
    return 0;
}

void DDataInfo::UserPreferences(bool store)
{
    GrRegistryManager settings("Settings", store);
    settings.Integer("Radix", m_radix);
    settings.Boolean("Leading Digit Required", m_leadingDigitRequired);
    // A loaded value bypasses SetRadix, so its range is enforced here.
    if (m_radix != 10 && m_radix != 16)
        m_radix = 16;
    settings.Boolean("S2 Format Linear", m_s2Linear);
}

uint32_t DDataInfo::GetTarget(const uint8_t* bytes, int byteCount) const
{
    uint32_t value = 0;
    for (int i = 0; i < byteCount; ++i) {
        // Visits the most significant byte first: bytes 12 34 give 0x1234 with m_msbFirst, 0x3412
        // without.
        const int index = m_msbFirst ? i : byteCount - 1 - i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

void DDataInfo::PutTarget(uint8_t* bytes, uint32_t value, int byteCount) const
{
    for (int i = 0; i < byteCount; ++i) {
        // Here i counts from the least significant byte; higher bits are dropped, so 0x12345 in
        // two bytes becomes 23 45 with m_msbFirst.
        const int index = m_msbFirst ? byteCount - 1 - i : i;
        bytes[index] = static_cast<uint8_t>(value >> (8 * i));
    }
}

std::string DDataInfo::UnsignedIntString(uint32_t value) const
{
    char text[24];
    if (m_radix == 10)
        std::snprintf(text, sizeof text, "%lu.", static_cast<unsigned long>(value));
    else
        std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    return text;
}

std::string DDataInfo::SignedIntString(int32_t value) const
{
    char text[24];
    if (m_radix == 10) {
        std::snprintf(text, sizeof text, "%li.", static_cast<long>(value));
    } else {
        // The magnitude of INT32_MIN does not fit an int32_t; take it unsigned.
        const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        // The sign is written separately: -255 gives "-0xFF", not a two's complement pattern.
        std::snprintf(text, sizeof text, value < 0 ? "-0x%lX" : "0x%lX", static_cast<unsigned long>(magnitude));
    }
    return text;
}
