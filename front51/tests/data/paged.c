/* The medium model: globals live in paged external RAM, reached by MOVX @Ri with the page in P2.
   Built with --xram-loc 0x0400, so that the page is not 0. */
#include "console.h"

unsigned char counts[8] = {9, 8, 7, 6, 5, 4, 3, 2};
unsigned int sums[4];
struct Pair {
    unsigned char low;
    unsigned char high;
} pairs[3];

void main(void)
{
    unsigned char i;
    consoleInit();
    for (i = 0; i < 8; ++i)
        counts[i] = counts[i] * 3 + i;
    for (i = 0; i < 4; ++i)
        sums[i] = counts[2 * i] + counts[2 * i + 1] * 256u;
    for (i = 0; i < 3; ++i) {
        pairs[i].low = (unsigned char)sums[i];
        pairs[i].high = sums[i] >> 8;
    }
    print("pdata ");
    printHex(sums[3], 4);
    putchar(' ');
    printHex(pairs[2].high, 2);
    print("\r\n");
    finish();
}
