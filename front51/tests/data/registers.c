/* Locals that sdcc keeps in registers, for the watch tests: a byte and an int in main, a long in
   spread, each live across a call. The lines marked "stop" are where the tests stop. */
#include "console.h"

unsigned char table[6] = {3, 1, 4, 1, 5, 9};
unsigned int result;
unsigned long wide;

static unsigned char pick(unsigned char k)
{
    return table[k] + k;
}

static void mark(void)
{
}

static unsigned long spread(void)
{
    unsigned long mixed = 0x10203;
    mark();
    mixed ^= table[2]; /* stop */
    mark();
    return mixed;
}

void main(void)
{
    unsigned char k;
    unsigned int total = 0x1200;
    consoleInit();
    for (k = 0; k < 6; ++k)
        total += pick(k); /* stop */
    result = total;
    wide = spread();
    finish();
}
