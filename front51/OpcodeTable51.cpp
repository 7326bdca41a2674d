/*
 * Translates between 8051 direct or bit addresses and their symbolic names, using two parallel
 * arrays that cover 0x80 to 0xFF. Address to name is a plain index; name to address is a linear
 * search over the same array, so both directions agree. Bit lookup falls back on the SFR lookup
 * for names written as register, dot and bit number.
 */
#include "front51/OpcodeTable51.h"

#include <cstring>
#include <string>

#include "grlib/GrAscii.h"

// Index: direct address - 0x80.
const char* const SfrNames51[128] = {
    "P0", "SP", "DPL", "DPH", nullptr, nullptr, nullptr, "PCON",                           // 80
    "TCON", "TMOD", "TL0", "TL1", "TH0", "TH1", nullptr, nullptr,                          // 88
    "P1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                   // 90
    "SCON", "SBUF", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                  // 98
    "P2", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                   // A0
    "IE", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                   // A8
    "P3", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                   // B0
    "IP", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                   // B8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // C0
    "T2CON", "T2MOD", "RCAP2L", "RCAP2H", "TL2", "TH2", nullptr, nullptr,                  // C8
    "PSW", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                  // D0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // D8
    "ACC", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                  // E0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // E8
    "B", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                    // F0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // F8
};

// Index: bit address - 0x80; bits 0 to 7 of the bit-addressable SFR at each multiple of 8.
const char* const BitNames51[128] = {
    "P0.0", "P0.1", "P0.2", "P0.3", "P0.4", "P0.5", "P0.6", "P0.7",                        // 80
    "IT0", "IE0", "IT1", "IE1", "TR0", "TF0", "TR1", "TF1",                                // 88
    "P1.0", "P1.1", "P1.2", "P1.3", "P1.4", "P1.5", "P1.6", "P1.7",                        // 90
    "RI", "TI", "RB8", "TB8", "REN", "SM2", "SM1", "SM0",                                  // 98
    "P2.0", "P2.1", "P2.2", "P2.3", "P2.4", "P2.5", "P2.6", "P2.7",                        // A0
    "EX0", "ET0", "EX1", "ET1", "ES", "ET2", "IE.6", "EA",                                 // A8
    "P3.0", "P3.1", "P3.2", "P3.3", "P3.4", "P3.5", "P3.6", "P3.7",                        // B0
    "PX0", "PT0", "PX1", "PT1", "PS", "PT2", "IP.6", "IP.7",                               // B8
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // C0
    "CPRL2", "CT2", "TR2", "EXEN2", "TCLK", "RCLK", "EXF2", "TF2",                          // C8
    "P", "PSW.1", "OV", "RS0", "RS1", "F0", "AC", "CY",                                    // D0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // D8
    "ACC.0", "ACC.1", "ACC.2", "ACC.3", "ACC.4", "ACC.5", "ACC.6", "ACC.7",                // E0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // E8
    "B.0", "B.1", "B.2", "B.3", "B.4", "B.5", "B.6", "B.7",                                // F0
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                // F8
};

// The range test keeps the index within 0 to 127. 0x81 gives index 1, "SP"; 0xC0 is in range too
// but its entry is null, so callers must expect null for both reasons.
const char* SfrName51(unsigned address)
{
    return address >= 0x80 && address <= 0xFF ? SfrNames51[address - 0x80] : nullptr;
}

const char* BitName51(unsigned address)
{
    return address >= 0x80 && address <= 0xFF ? BitNames51[address - 0x80] : nullptr;
}

// Null entries are skipped before the comparison. "psw" matches index 0x50 and returns 0xD0; a hit
// is at least 0x80, so -1 cannot be mistaken for one.
int SfrAddress51(const char* name)
{
    for (unsigned i = 0; i < 128; ++i)
        if (SfrNames51[i] != nullptr && GrEqualNoCase(name, SfrNames51[i]))
            return static_cast<int>(0x80 + i);
    return -1;
}

// The table goes first, so "ACC.3" is found directly as 0xE3, while "TCON.4" needs the fallback:
// 0x88 + 4 = 0x8C, the address also named TR0.
int BitAddress51(const char* name)
{
    for (unsigned i = 0; i < 128; ++i)
        if (BitNames51[i] != nullptr && GrEqualNoCase(name, BitNames51[i]))
            return static_cast<int>(0x80 + i);
    // "PSW.3": a bit of an SFR whose address is a multiple of 8 (those are the bit-addressable ones).
    const char* dot = std::strrchr(name, '.');
    // The order of tests matters: for "PSW." the terminator is below '0', so dot[2] is not read
    // past the end. "P1.8" and "P1.12" are refused as well.
    if (dot == nullptr || dot[1] < '0' || dot[1] > '7' || dot[2] != '\0')
        return -1;
    // SfrAddress51 expects a terminated string, so the part before the dot is copied out.
    const std::string sfr(name, static_cast<size_t>(dot - name));
    const int address = SfrAddress51(sfr.c_str());
    // "SP.1" ends here, since 0x81 has low bits set.
    if (address < 0 || (address & 7) != 0)
        return -1;
    return address + (dot[1] - '0');
}
