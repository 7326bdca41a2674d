/* CRC-32 (reflected, polynomial 0xEDB88320) over 2 KB of generated data, several rounds: a compute load. */
#include "console.h"

#ifndef ROUNDS
#define ROUNDS 2
#endif

/* Too large for the 8051's internal RAM, so it lives in external memory. */
__xdata unsigned char buffer[2048];
unsigned long crc;

static void fill(void)
{
    unsigned int i;
    unsigned char seed = 0x5A;
    for (i = 0; i < sizeof buffer; ++i) {
        /* Only the low byte is kept: 0x5A * 29 + 7 is 0xA39, so buffer[0] becomes 0x39. */
        seed = seed * 29 + 7;
        buffer[i] = seed;
    }
}

static unsigned long crc32(void)
{
    unsigned long value = 0xFFFFFFFFUL;
    unsigned int i;
    unsigned char bit;
    for (i = 0; i < sizeof buffer; ++i) {
        value ^= buffer[i];
        for (bit = 0; bit < 8; ++bit) {
            if (value & 1)
                value = (value >> 1) ^ 0xEDB88320UL;
            else
                value >>= 1;
        }
    }
    return ~value;
}

void main(void)
{
    unsigned char round;
    consoleInit();
    fill();
    /* Every round yields the same CRC; ROUNDS must stay within 1 to 255 because the counter is an
       unsigned char. */
    for (round = 0; round < ROUNDS; ++round)
        crc = crc32();
    print("crc32 ");
    printHex(crc, 8);
    print("\r\n");
    finish();
}
