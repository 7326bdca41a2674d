/*
 * Checks the 8051 opcode and name tables for agreement with the simulated CPU and with each other.
 * The first test compares all 256 opcodes with DSim51Cpu, the second counts names and ties bits to
 * their registers, and the last runs the lookups in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "front51/DSim51Cpu.h"
#include "front51/OpcodeTable51.h"

namespace {

TEST(OpcodeTable51, LengthsAndCyclesAgreeWithTheSimulatedCpu)
{
    // The counter is an int because a uint8_t would wrap to 0 and never reach 256.
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(op);
        const OpcodeRow51& row = OpcodeTable51[op];
        EXPECT_EQ(row.length, DSim51Cpu::InstructionLength(static_cast<uint8_t>(op)));
        EXPECT_EQ(row.cycles, DSim51Cpu::InstructionCycles(static_cast<uint8_t>(op)));
    }
}

TEST(OpcodeTable51, TheNameTablesHoldTheDataBookNames)
{
    int sfrCount = 0;
    int bitCount = 0;
    for (int i = 0; i < 128; ++i) {
        sfrCount += SfrNames51[i] != nullptr;
        bitCount += BitNames51[i] != nullptr;
    }
    EXPECT_EQ(sfrCount, 27);
    EXPECT_EQ(bitCount, 96);
    // Every bit name belongs to an SFR whose address is a multiple of 8.
    for (int i = 0; i < 128; ++i) {
        if (BitNames51[i] != nullptr) {
            // Clearing the low three bits finds the register that holds the bit.
            EXPECT_NE(SfrNames51[i & ~7], nullptr) << BitNames51[i];
        }
    }
}

TEST(OpcodeTable51, NamesAndAddressesLookEachOtherUp)
{
    // Here -1 means not found. ACC.7 is 0xE0 + 7 = 0xE7, while SP.1 fails because 0x81 is not a
    // multiple of 8, and ACC.8 because bits end at 7.
    const struct {
        const char* name;
        int sfr;
        int bit;
    } cases[] = {
        {"ACC", 0xE0, -1},  {"acc", 0xE0, -1},    {"SP", 0x81, -1},     {"B", 0xF0, -1},
        {"RCAP2H", 0xCB, -1}, {"EA", -1, 0xAF},   {"ti", -1, 0x99},     {"CY", -1, 0xD7},
        {"ACC.7", -1, 0xE7}, {"P3.0", -1, 0xB0},  {"PSW.3", -1, 0xD3},  {"IE.6", -1, 0xAE},
        {"SP.1", -1, -1},   {"ACC.8", -1, -1},    {"C", -1, -1},        {"XYZ", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SfrAddress51(c.name), c.sfr);
        EXPECT_EQ(BitAddress51(c.name), c.bit);
    }
    EXPECT_STREQ(SfrName51(0x99), "SBUF");
    EXPECT_EQ(SfrName51(0x84), nullptr);
    EXPECT_EQ(SfrName51(0x30), nullptr);
    EXPECT_STREQ(BitName51(0xD0), "P");
    EXPECT_EQ(BitName51(0xC0), nullptr);
}

}  // namespace
